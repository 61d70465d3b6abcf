#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The static programs stand alone: no program interpreter and no shared library, read from their
ELF headers, so that a Linux without any C library, or with another one, runs them as they are.

Usage: static_programs.py PROGRAM...
"""

import re
import subprocess
import sys


def faults_of(program):
    headers = subprocess.run(["readelf", "--wide", "--program-headers", "--dynamic", program], check=True,
                             capture_output=True, text=True).stdout
    faults = []
    if re.search(r"^\s*INTERP\s", headers, re.MULTILINE):
        faults.append("it names a program interpreter")
    if re.search(r"^\s*DYNAMIC\s", headers, re.MULTILINE):
        needed = re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", headers)
        faults.append(f"it has a dynamic section (needed: {', '.join(needed) or 'nothing'})")
    return faults


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    failed = False
    for program in sys.argv[1:]:
        faults = faults_of(program)
        print(f"{program}: {'; '.join(faults) if faults else 'no interpreter, no shared library'}")
        failed = failed or bool(faults)
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
