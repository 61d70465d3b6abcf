#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The Windows zip of one machine as the packaging step makes it: named for the version and the
machine, one folder holding exactly the members the build declares (packaging/windows_zip.cmake
writes them, with the file each is made from, to zip_members.txt in the machine's folder), each
with that file's bytes.

Usage: package_test.py CPACK_CONFIG MEMBERS_FILE ZIP_NAME"""

import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import support  # noqa: E402


def main():
    config, members, name = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    declared = [line.split("\t") for line in members.read_text().splitlines()]
    want = {f"{name}/{member}": Path(file).read_bytes() for member, file in declared}
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["cpack", "--config", str(config), "-G", "ZIP", "-B", scratch],
                       cwd=scratch, check=True, stdout=subprocess.DEVNULL)
        package = Path(scratch) / f"{name}.zip"
        if not package.exists():
            made = sorted(p.name for p in Path(scratch).iterdir())
            return support.finish("windows package", [(f"{name}.zip made", [f"CPack made {made}"])])
        with zipfile.ZipFile(package) as archive:
            got = {member: archive.read(member) for member in archive.namelist() if not member.endswith("/")}
    problems = [] if want else ["the build declares no member"]
    problems += [f"{member} missing" for member in want if member not in got]
    problems += [f"{member} should not be there" for member in got if member not in want]
    problems += [f"{member} differs from the build" for member in want if member in got and got[member] != want[member]]
    held = ", ".join(sorted(m.split("/")[1] for m in got))
    return support.finish("windows package", [(f"{name}.zip holds the declared members: {held}", problems)])


if __name__ == "__main__":
    sys.exit(main())
