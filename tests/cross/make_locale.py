#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Makes the C.UTF-8 locale for another Linux machine's tests, in that machine's byte order: the
emulator hands the machine's C library this machine's locale files, which a C library of the
other byte order cannot read (s390x).

Usage: make_locale.py PROGRAM FOLDER
The byte order is the program's own, from its ELF header; the locale lands in FOLDER/C.utf8.
"""
import subprocess
import sys
from pathlib import Path

# The ELF header's data byte: 1 for little-endian, 2 for big-endian.
ELF_DATA = 5
BYTE_ORDER = {1: "--little-endian", 2: "--big-endian"}


def main():
    program, folder = Path(sys.argv[1]), Path(sys.argv[2])
    header = program.read_bytes()[:ELF_DATA + 1]
    if header[:4] != b"\x7fELF" or header[ELF_DATA] not in BYTE_ORDER:
        sys.exit(f"{program} is no ELF program of a known byte order")
    folder.mkdir(parents=True, exist_ok=True)
    return subprocess.run(["localedef", BYTE_ORDER[header[ELF_DATA]], "-i", "C", "-f", "UTF-8",
                           str(folder / "C.utf8")]).returncode


if __name__ == "__main__":
    sys.exit(main())
