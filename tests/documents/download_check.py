#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The command that the README and the manual page give for checking a download against
SHA256SUMS works with GNU's sha256sum and with BusyBox's (routers, Alpine), which has no
--ignore-missing: run by sh in a folder that holds SHA256SUMS and the one file downloaded of the
several it lists, it says OK and exits 0 with each; with that file changed, or without it, it
exits non-zero with each.

Usage: download_check.py README MANUAL_PAGE
"""

import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

# The tools the command may use, each taken from BusyBox for its run.
BUSYBOX_TOOLS = ("sha256sum", "grep", "cat", "cut", "awk", "sed", "head", "tr")


def readme_command(readme):
    commands = [c for c in re.findall(r"`([^`]+)`", Path(readme).read_text()) if "SHA256SUMS" in c and "sha256sum" in c]
    if len(commands) != 1:
        sys.exit(f"{readme} gives {len(commands)} commands with sha256sum over SHA256SUMS, not one")
    return commands[0]


def manual_command(page):
    """The manual page's command, its roff undone (quotes, hyphens): the one line that names
    SHA256SUMS and sha256sum, shown as an example."""
    lines = [line for line in Path(page).read_text().splitlines() if "SHA256SUMS" in line and "sha256sum" in line]
    if len(lines) != 1 or lines[0].startswith("."):
        sys.exit(f"{page} gives no one command with sha256sum over SHA256SUMS on a line of its own: {lines}")
    return lines[0].replace("\\(aq", "'").replace("\\-", "-").replace("\\e", "\\")


def run(command, folder, path):
    done = subprocess.run(["sh", "-c", command], cwd=folder, capture_output=True, text=True,
                          env=dict(os.environ, PATH=path))
    return done.returncode, done.stdout + done.stderr


def check(command, path, downloaded):
    """What is wrong with the command under the tools on path."""
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        listed = {downloaded: b"the download\n", "tarvelin-other-file.zip": b"not downloaded\n"}
        (folder / "SHA256SUMS").write_text("".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n"
                                                   for name, data in sorted(listed.items())))
        (folder / downloaded).write_bytes(listed[downloaded])
        status, said = run(command, folder, path)
        if status != 0 or f"{downloaded}: OK" not in said:
            faults.append(f"with the download intact it exits with {status}: {said.strip()}")
        (folder / downloaded).write_bytes(b"changed on its way\n")
        status, said = run(command, folder, path)
        if status == 0:
            faults.append(f"with the download changed it exits with 0: {said.strip()}")
        (folder / downloaded).unlink()
        status, said = run(command, folder, path)
        if status == 0:
            faults.append(f"without the download it exits with 0: {said.strip()}")
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    if missing := support.missing_tool("busybox"):
        return support.skip(missing)
    with tempfile.TemporaryDirectory() as tools:
        for tool in BUSYBOX_TOOLS:
            os.symlink(shutil.which("busybox"), Path(tools) / tool)
        results = []
        for where, command in (("README", readme_command(sys.argv[1])), ("manual page", manual_command(sys.argv[2]))):
            names = re.findall(r"tarvelin[\w.-]*\.(?:tar\.gz|zip|deb|rpm)", command)
            downloaded = names[0] if names else "tarvelin-download.tar.gz"
            for tools_name, path in (("GNU", os.environ["PATH"]), ("BusyBox", f"{tools}:{os.environ['PATH']}")):
                results.append((f"the {where}'s {command!r} with {tools_name}'s tools",
                                check(command, path, downloaded)))
        return support.finish("download check", results)


if __name__ == "__main__":
    sys.exit(main())
