#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What a Windows program's image asks of the Windows that loads it, read from its PE headers:
a subsystem version that Windows XP (5.1) loads, and imports from kernel32 alone, each of them
named below, so that a new import is a decision and not an accident. A 32-bit image asks no more
of the processor than the Pentium, XP's own floor, has: every executable section is disassembled
with the machine's objdump and no instruction of a later processor may appear in it.

Usage: image_test.py PROGRAM OBJDUMP
"""
import re
import struct
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402
from pe_image import IMPORTS, PE32, Image  # noqa: E402

# Windows XP is 5.1; a loader refuses an image that asks for a later subsystem than its own.
OLDEST_WINDOWS = (5, 1)
# Every function the program may import, all in kernel32 since Windows 2000.
ALLOWED_IMPORTS = {
    "kernel32.dll": {
        "CloseHandle", "CreateFileW", "ExitProcess", "GetCommandLineW", "GetConsoleScreenBufferInfo",
        "GetFileType", "GetLastError", "GetProcessHeap", "GetStdHandle", "HeapAlloc", "HeapFree",
        "SetConsoleCtrlHandler", "SetConsoleTextAttribute", "Sleep", "WriteFile",
    },
}


# What the Pentium lacks, as objdump writes it: the Pentium Pro's conditional moves and
# comparisons into the flags and its long no-ops (NOP with an operand, 0F 1F); the Pentium II's
# fast system calls and its saving of the floating-point and SSE state; MMX and SSE and their
# registers, fences, prefetches and cache control; and the later integer instructions.
LATER_THAN_PENTIUM = re.compile(
    r"\b(?:f?cmov[a-z]+|fu?comip?|rdpmc|sysenter|sysexit|fxsave|fxrstor|emms|ldmxcsr|stmxcsr|[lms]fence"
    r"|prefetch\w*|clflush\w*|movnti|popcnt|lzcnt|tzcnt|movbe|crc32\w*)\b|%[xyz]?mm\d|\bnop[wl]?\s+\S")


def later_instructions(program, objdump, sections):
    """Each instruction of the executable sections that the Pentium cannot run, with its address."""
    found = []
    for section in sections:
        listing = subprocess.run([objdump, "--disassemble-all", "--section", section, "--no-show-raw-insn", str(program)],
                                 check=True, capture_output=True, text=True).stdout
        for line in listing.splitlines():
            address, _, instruction = line.partition(":\t")
            if instruction and LATER_THAN_PENTIUM.search(instruction):
                found.append(f"{address.strip()} {' '.join(instruction.split())}")
    return found


def imports(image):
    """{library: [function names]}; an import by ordinal is named #N."""
    ordinal_flag = 1 << (8 * image.thunk_size - 1)
    found = {}
    descriptor = image.offset(image.directory(IMPORTS)[0])
    while True:
        lookup, _, _, name, first = struct.unpack_from("<IIIII", image.data, descriptor)
        if name == 0:
            return found
        functions = found.setdefault(image.text(name).lower(), [])
        thunk = image.offset(lookup or first)
        while (entry := int.from_bytes(image.data[thunk:thunk + image.thunk_size], "little")) != 0:
            functions.append(f"#{entry & 0xFFFF}" if entry & ordinal_flag else image.text(entry + 2))
            thunk += image.thunk_size
        descriptor += 20


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    program, objdump = Path(sys.argv[1]), sys.argv[2]
    image = Image(program.read_bytes())
    results = []
    version = image.subsystem_version
    results.append((f"{program.name} asks for subsystem {version[0]}.{version[1]:02}, which Windows XP loads",
                    [f"asks for subsystem {version[0]}.{version[1]:02}, which Windows XP refuses"]
                    if version > OLDEST_WINDOWS else []))
    imported = imports(image)
    problems = []
    for library, functions in sorted(imported.items()):
        allowed = ALLOWED_IMPORTS.get(library)
        if allowed is None:
            problems.append(f"imports from {library}")
            continue
        problems += [f"imports {function} from {library}, which is not on the list" for function in functions
                     if function not in allowed]
    count = sum(len(functions) for functions in imported.values())
    results.append((f"{program.name} imports {count} functions from {', '.join(sorted(imported))}, each of the list",
                    problems))
    if image.magic == PE32:
        later = later_instructions(program, objdump, image.executable_sections)
        results.append((f"{program.name}'s sections {', '.join(image.executable_sections)} run on the Pentium",
                        [f"{len(later)} instructions the Pentium lacks, such as: {'; '.join(later[:10])}"] if later else []))
    return support.finish("image", results)


if __name__ == "__main__":
    sys.exit(main())
