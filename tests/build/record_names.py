#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""No build file outside the machine record names a machine, a product file or a package.

A machine is declared once, by its toolchain file, and everything else reads the record
(tarvelin_machine(), tarvelin_offered_files()): a name written by hand elsewhere is a second
record, which the next machine or the next rename leaves wrong. The names looked for are the
record's own, handed over by the test's declaration: every toolchain file's machine (and the
target <machine>_build and the test names made from it), the Debian, RPM and Windows
architectures of every machine and of this one, and every file the record names (each program a
build makes, each package, the source tarball).

Read: every CMake file (CMakeLists.txt, *.cmake) and every packaging script (the *.py files in
packaging/ and its formats' folders), the test declarations among them. Their code is read, not
their comments: a comment that says what the code does for, say, the DOS program is
documentation.
Out of reach:
- the record itself: cmake/toolchains/, cmake/machines.cmake, cmake/machine_facts.cmake and
  cmake/product_names.cmake;
- the documents (README.md, doc/, the manual page), which name every machine and package for
  users, and which their own tests (record_documents, static_programs, glibc_versions, the package
  tests) hold to the record and to what the build makes;
- the files that must name a product because they make it or look into it: the platform layers
  (platform/), whose targets make each product (the page under the name the record gives it),
  and the test programs and runners (tests/ apart from the declarations), which take each
  product's path from their declaration or put it on a DOS disk under its DOS name;
- what the build fetches or generates (node_modules, and every build folder: one that holds a
  CMakeCache.txt, wherever it lies).
A platform's name (a folder of platform/: STREQUAL "wasm", PLATFORM dos) is not looked for: a
build file may choose by platform, never by machine, and no machine may share a name with a
platform, or the one could pass for the other. Nor is the project's own name, which is the name of
its Linux program and of its Debian and RPM packages on every machine alike.

Each finding is printed as FILE:LINE: the name and what it is; the test fails on any.

Usage: record_names.py SOURCE_DIR --project NAME --machines NAME... --architectures NAME...
                       --files NAME...
"""

import argparse
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

# The record's own files, and the trees out of reach (see above).
RECORD = ("cmake/toolchains/", "cmake/machines.cmake", "cmake/machine_facts.cmake", "cmake/product_names.cmake")
OUT_OF_REACH = ("platform/", "build/", ".git/")
# A name stands alone: no letter, digit or underscore beside it, and no dot or hyphen that would
# make it part of a longer name.
BEFORE = r"(?<![\w.-])"
AFTER = r"(?![\w-]|\.\w)"


def build_files(source):
    """The CMake files and packaging scripts the check reads, outside the record."""
    files = sorted(source.rglob("CMakeLists.txt")) + sorted(source.rglob("*.cmake"))
    files += sorted((source / "packaging").rglob("*.py"))
    for file in files:
        relative = file.relative_to(source).as_posix()
        if relative.startswith(RECORD + OUT_OF_REACH) or "/node_modules/" in relative or in_a_build(source, file):
            continue
        yield relative, file


def in_a_build(source, file):
    """Whether the file lies in a build folder inside the sources (a distribution's obj-<triple>/,
    any -B folder), which CMake fills with files that name every product."""
    return any((folder / "CMakeCache.txt").exists()
               for folder in file.parents if folder != source and source in folder.parents)


def code_of(line):
    """The line without its comment (CMake's and Python's both begin with #, outside a string)."""
    quoted = False
    for index, character in enumerate(line):
        if character == '"':
            quoted = not quoted
        elif character == "#" and not quoted:
            return line[:index]
    return line


def code_lines(text, relative):
    """Each line's number and its code: comments, and Python's docstrings, left out."""
    in_docstring = False
    for number, line in enumerate(text.splitlines(), 1):
        if relative.endswith(".py"):
            quotes = line.count('"""')
            if in_docstring or quotes:
                if quotes % 2:
                    in_docstring = not in_docstring
                continue
        yield number, code_of(line)


def patterns_of(options):
    """Each name's pattern, the name and what it is."""
    patterns = []

    def add(name, what, after=AFTER):
        patterns.append((re.compile(BEFORE + re.escape(name) + after), name, what))
    for machine in options.machines:
        add(machine, "a machine")
        add(machine + "_build", "a machine's build target")
        if "-" in machine:
            # The start of a test's or a target's name made from the machine's
            # (linux_armhf_package).
            add(machine.replace("-", "_"), "a machine, in a name made from it", r"(?![A-Za-z0-9-])")
    for architecture in sorted(set(options.architectures) - set(options.machines)):
        add(architecture, "a package architecture")
    for file in sorted(set(options.files) - {options.project}):
        add(file, "a product file or package")
    return patterns


def names_in(code, patterns):
    """Each name the line of code holds, with what it is, once for every time it stands there."""
    return [(name, what) for pattern, name, what in patterns for _ in pattern.finditer(code)]


def findings_of(source, patterns):
    for relative, file in build_files(source):
        for number, code in code_lines(file.read_text(encoding="utf-8"), relative):
            for name, what in names_in(code, patterns):
                yield f"{relative}:{number}: names {name}, {what}: {code.strip()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--project", required=True, help="the project's name")
    parser.add_argument("--machines", nargs="+", required=True)
    parser.add_argument("--architectures", nargs="*", default=[])
    parser.add_argument("--files", nargs="+", required=True)
    options = parser.parse_args()
    platforms = sorted(folder.name for folder in (options.source / "platform").iterdir() if folder.is_dir())
    shared = sorted(set(platforms) & set(options.machines))
    results = [("no machine shares its name with a platform, which a test of the platform would let through",
                [f"machines named as platforms: {shared}"] if shared else [])]
    patterns = patterns_of(options)
    # A check that finds nothing proves nothing: a line naming the record's first machine and
    # first file, and a test of a machine by its name, must be found, or the names never arrived;
    # a test of a platform by its name must not be.
    machine, file = options.machines[0], next(name for name in options.files if name != options.project)
    planted = {f"install(FILES ${{CMAKE_BINARY_DIR}}/{machine}/{file} DESTINATION .)": {machine, file},
               f'if(machine STREQUAL "{machine}")': {machine}}
    planted.update((f'if(machine_platform STREQUAL "{platform}")', set()) for platform in platforms)
    misread = [f"the check finds {sorted(found)}, not {sorted(names)}, in: {line}"
               for line, names in planted.items()
               for found in [{name for name, what in names_in(line, patterns)}] if found != names]
    results.append(("the check finds the record's names, and a machine's test by its name, in lines planted "
                    "with them, and lets a platform's test by its name through", misread))
    if not misread:
        findings = list(findings_of(options.source, patterns))
        if findings:
            findings.append(f"{len(findings)} names outside the machine record: take them from tarvelin_machine() "
                            "or tarvelin_offered_files()")
        results.append((f"no build file outside the machine record names any of its {len(options.machines)} machines, "
                        f"{len(options.architectures)} architectures or {len(options.files)} files", findings))
    return support.finish("record_names", results)


if __name__ == "__main__":
    sys.exit(main())
