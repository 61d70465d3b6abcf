#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The Windows zip of one machine as the packaging step makes it: named for the version and the
machine, holding exactly the members the build declares (packaging/windows_zip/windows_zip.cmake
writes them, with the file each is made from, to zip_members.txt in the machine's folder), each with
that file's bytes; its text files the source's with every line ending in CR LF, as the editors of
older Windows need; and laid out as the README's row for the zip says to run it: in the folder
the row names with `cd FOLDER`, or else at the top of the zip, "in that folder" it is unpacked
into.

Usage: package_test.py CPACK_CONFIG MEMBERS_FILE ZIP_NAME"""

import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

SOURCE = Path(__file__).resolve().parents[2]
# The zip's text files, and the source file each is, where it is one.
TEXTS = {"README.md": SOURCE / "README.md", "LICENSE": SOURCE / "LICENSE", "COPYRIGHT": None, "tarvelin.txt": None}


def text_problems(got):
    problems = []
    for name, source in TEXTS.items():
        text = next((data for member, data in got.items() if member.split("/")[-1] == name), None)
        if text is None:
            continue
        if re.search(rb"(?<!\r)\n", text) or not text.endswith(b"\r\n"):
            problems.append(f"{name} has lines that do not end in CR LF")
        if source and text != source.read_bytes().replace(b"\n", b"\r\n"):
            problems.append(f"{name} is not the source's {source.name} with CR LF")
    return problems


def layout_problems(name, members):
    """The zip as the README's row for it says to run the program."""
    rows = [line for line in (SOURCE / "README.md").read_text(encoding="utf-8").splitlines()
            if line.startswith("|") and f"`{name}.zip`" in line]
    if len(rows) != 1:
        return [f"the README has {len(rows)} rows for {name}.zip"]
    folder = re.search(r"`cd ([^`]+)`", rows[0])
    if folder:
        return [f"{member} is not in {folder.group(1)}, the folder the README says to go into"
                for member in members if not member.startswith(folder.group(1) + "/")]
    problems = [f"{member} is in a folder, where the README runs the program in the folder the zip is unpacked into"
                for member in members if "/" in member.rstrip("/")]
    if "in that folder" not in rows[0]:
        problems.append(f"the README's row for {name}.zip says neither `cd FOLDER` nor \"in that folder\"")
    return problems


def main():
    config, members, name = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3]
    declared = [line.split("\t") for line in members.read_text().splitlines()]
    want = {member: Path(file).read_bytes() for member, file in declared}
    with tempfile.TemporaryDirectory() as scratch:
        subprocess.run(["cpack", "--config", str(config), "-G", "ZIP", "-B", scratch],
                       cwd=scratch, check=True, stdout=subprocess.DEVNULL)
        package = Path(scratch) / f"{name}.zip"
        if not package.exists():
            made = sorted(p.name for p in Path(scratch).iterdir())
            return support.finish("windows package", [(f"{name}.zip made", [f"CPack made {made}"])])
        with zipfile.ZipFile(package) as archive:
            names = archive.namelist()
            got = {member: archive.read(member) for member in names if not member.endswith("/")}
    problems = [] if want else ["the build declares no member"]
    problems += [f"{member} missing" for member in want if member not in got]
    problems += [f"{member} should not be there" for member in got if member not in want]
    problems += [f"{member} differs from the build" for member in want if member in got and got[member] != want[member]]
    held = ", ".join(sorted(got))
    return support.finish("windows package", [(f"{name}.zip holds the declared members: {held}", problems),
                                              (f"{name}.zip: its text files end lines in CR LF", text_problems(got)),
                                              (f"{name}.zip is laid out as the README says", layout_problems(name, names))])


if __name__ == "__main__":
    sys.exit(main())
