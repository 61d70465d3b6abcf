#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The static programs stand alone: no program interpreter and no shared library, read from their
ELF headers, so that a Linux without any C library, or with another one, runs them as they are.
And the download guide's rows that offer their tarballs name each machine as its program's
headers describe it, and no other:
- a MIPS program by its byte order (mipsel and mips64el little-endian, as Debian names them, since
  `uname -m` prints mips and mips64 on big-endian machines too), its note saying the byte order
  and the instruction set's release its headers name; with no big-endian MIPS program, a row
  says that big-endian MIPS has none;
- an ARM program's note the oldest architecture its attributes allow ("ARMv5 or later").

Usage: static_programs.py GUIDE (NAME PROGRAM)...
"""

import re
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

EM_MIPS, EM_ARM = 8, 40
LITTLE_ENDIAN = 1
# The instruction set of a MIPS program, the top four bits of its ELF flags: the release of each.
MIPS_RELEASES = {0x5: 1, 0x6: 1, 0x7: 2, 0x8: 2, 0x9: 6, 0xA: 6}
# The cell of a row that offers a tarball for any Linux.
TARBALL = re.compile(r"`tarvelin-[^`]+-linux-[^`]+\.tar\.gz`")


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


def guide_notes(guide):
    """{machine: its note}, from the guide's rows of the tarballs for any Linux: | `machine` |
    `the tarball` | the note |."""
    notes = {}
    for line in Path(guide).read_text().splitlines():
        cells = [cell.strip() for cell in line.strip("|").split("|")] if line.startswith("|") else []
        if len(cells) == 3 and TARBALL.fullmatch(cells[1]):
            notes[cells[0].strip("`")] = cells[2]
    if not notes:
        sys.exit(f"{guide} has no row that offers a tarball for any Linux")
    return notes


def elf_header(program):
    data = Path(program).read_bytes()[:52]
    order = "little" if data[5] == LITTLE_ENDIAN else "big"
    flags_at = 48 if data[4] == 2 else 36
    return data[5], int.from_bytes(data[18:20], order), int.from_bytes(data[flags_at:flags_at + 4], order)


def arm_architecture(program):
    """The ARM architecture the attributes allow, such as "5" for v5TE."""
    attributes = subprocess.run(["readelf", "-A", program], check=True, capture_output=True, text=True).stdout
    match = re.search(r"Tag_CPU_arch: v(\d+)", attributes)
    return match[1] if match else None


def claim_faults(name, program, note):
    """What the guide's note on the machine says that its program's headers do not."""
    byte_order, machine, flags = elf_header(program)
    faults = []
    if machine == EM_MIPS:
        little = byte_order == LITTLE_ENDIAN
        if name.endswith("el") != little:
            faults.append(f"the program is {'little' if little else 'big'}-endian, and its name {name} says otherwise")
        if little and "little-endian" not in note:
            faults.append(f"the guide's note does not say little-endian: ({note})")
        release = MIPS_RELEASES.get(flags >> 28)
        if f"release {release} or later" not in note:
            faults.append(f"the program is for MIPS release {release}, and the guide's note says: ({note})")
    if machine == EM_ARM:
        architecture = arm_architecture(program)
        if f"ARMv{architecture} or later" not in note:
            faults.append(f"the program is for ARMv{architecture}, and the guide's note says: ({note})")
    return faults


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2:
        sys.exit(__doc__)
    notes = guide_notes(sys.argv[1])
    machines = dict(zip(sys.argv[2::2], sys.argv[3::2]))
    results = []
    for name, program in machines.items():
        faults = faults_of(program)
        if name not in notes:
            faults.append("the guide has no row for it")
        else:
            faults += claim_faults(name, program, notes[name])
        results.append((f"{name}: no interpreter, no shared library, named as it is", faults))
    mips = [elf_header(program)[0] for program in machines.values() if elf_header(program)[1] == EM_MIPS]
    if mips and all(order == LITTLE_ENDIAN for order in mips):
        said = "big-endian MIPS" in " ".join(notes.values())
        results.append(("the guide says that big-endian MIPS has no program",
                        [] if said else ["there is no big-endian MIPS program, and the guide does not say so"]))
    return support.finish("static_programs", results)


if __name__ == "__main__":
    sys.exit(main())
