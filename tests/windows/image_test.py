#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What a Windows program's image asks of the Windows that loads it, read from its PE headers:
a subsystem version that Windows XP (5.1) loads, and imports from kernel32 alone, each of them
named below, so that a new import is a decision and not an accident.

Usage: image_test.py PROGRAM
"""
import struct
import sys
from pathlib import Path

from pe_image import IMPORTS, Image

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
    program = Path(sys.argv[1])
    image = Image(program.read_bytes())
    problems = []
    version = image.subsystem_version
    if version > OLDEST_WINDOWS:
        problems.append(f"asks for subsystem {version[0]}.{version[1]:02}, which Windows XP refuses")
    imported = imports(image)
    for library, functions in sorted(imported.items()):
        allowed = ALLOWED_IMPORTS.get(library)
        if allowed is None:
            problems.append(f"imports from {library}")
            continue
        problems += [f"imports {function} from {library}, which is not on the list" for function in functions
                     if function not in allowed]
    for problem in problems:
        print(f"FAIL {program.name}: {problem}")
    if not problems:
        count = sum(len(functions) for functions in imported.values())
        print(f"image: {program.name} asks for subsystem {version[0]}.{version[1]:02} and imports "
              f"{count} functions of the list from {', '.join(sorted(imported))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
