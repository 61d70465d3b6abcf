#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""A build folder of a machine the record no longer has is removed at the next configure, and
nothing else (cmake/removed_machines.cmake): on a fixture build folder, the removal is run with a
record of two machines, and each folder must be gone or stay as the table says, its files with it.

Usage: removed_machines_test.py SOURCE_DIR CMAKE
"""

import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

RECORD = ("linux-kept", "dos-i386")
# (folder, what its CMakeCache.txt says of TARVELIN_MACHINE or None for no cache, whether it goes)
FOLDERS = (
    ("linux-gone", "TARVELIN_MACHINE:UNINITIALIZED=linux-gone", True),
    # The DOS machine's folder before its machine took its new name.
    ("dos", "TARVELIN_MACHINE:UNINITIALIZED=dos", True),
    ("linux-kept", "TARVELIN_MACHINE:UNINITIALIZED=linux-kept", False),
    ("dos-i386", "TARVELIN_MACHINE:STRING=dos-i386", False),
    # The build's own folders of other things, with and without a cache of their own.
    ("debian", None, False),
    ("npm", None, False),
    ("release", None, False),
    ("obj-x86_64-linux-gnu", "CMAKE_BUILD_TYPE:STRING=Release", False),
    # A cache for another machine than its folder's name is no nested build of this one.
    ("scratch", "TARVELIN_MACHINE:UNINITIALIZED=linux-gone", False),
)
# A machine taken away that this build left out: no folder, only its facts and its build's stamps.
LEFT_OUT = "linux-left-out"
# What a machine's nested build also keeps under the build's CMakeFiles, and its facts.
STATE = ("CMakeFiles/nested/{}/src", "CMakeFiles/machines/{}.cmake")


def machines():
    """Every machine of the fixture, of the record or taken away, each with its state."""
    return [folder for folder, _, goes in FOLDERS if goes or folder in RECORD] + [LEFT_OUT]


def fixture(build):
    for folder, cache, _ in FOLDERS:
        (build / folder / "sub").mkdir(parents=True)
        (build / folder / "sub" / "file").write_text("kept?\n")
        if cache:
            (build / folder / "CMakeCache.txt").write_text(f"# a cache\nCMAKE_X:STRING=1\n{cache}\n")
    for machine in machines():
        for state in STATE:
            path = build / state.format(machine)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("state\n")
    (build / "CMakeCache.txt").write_text("TARVELIN_MACHINE:UNINITIALIZED=\n")


def problems_after(build):
    problems = []
    for folder, _, goes in FOLDERS:
        if goes and (build / folder).exists():
            problems.append(f"{folder}/ left behind")
        if not goes and not (build / folder / "sub" / "file").exists():
            problems.append(f"{folder}/ removed, or its files, though it is no build of a machine taken away")
    for machine in machines():
        for state in (state.format(machine) for state in STATE):
            if machine in RECORD and not (build / state).exists():
                problems.append(f"{state} removed, though the record has {machine}")
            if machine not in RECORD and (build / state).exists():
                problems.append(f"{state} left behind")
    if not (build / "CMakeCache.txt").exists():
        problems.append("the build folder's own cache is removed")
    return problems


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, cmake = Path(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as scratch:
        build = Path(scratch) / "build"
        fixture(build)
        script = Path(scratch) / "remove.cmake"
        script.write_text(f'cmake_minimum_required(VERSION 3.25)\n'
                          f'include("{source / "cmake" / "removed_machines.cmake"}")\n'
                          f'tarvelin_remove_builds_of_removed_machines("{build}" {" ".join(RECORD)})\n')
        run = subprocess.run([cmake, "-P", script], capture_output=True, text=True)
        problems = [f"the removal failed: {run.stderr}"] if run.returncode else problems_after(build)
        said = [line for line in run.stdout.splitlines() if "removed" in line]
        if not run.returncode and len(said) != sum(goes for _, _, goes in FOLDERS):
            problems.append(f"it said {said}, not one line for each folder removed")
    return support.finish("removed_machines", [("the builds of removed machines removed, and nothing else", problems)])


if __name__ == "__main__":
    sys.exit(main())
