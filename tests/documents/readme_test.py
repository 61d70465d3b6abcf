#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The README as a user reads it in a minute, and true to the programs it offers:
- its size: at most 160 lines, no paragraph over 80 words, no table row over 160 characters;
- its first 40 lines hold the download table and an example whose output is the program's own,
  byte for byte but for the line ends;
- the glibc versions it says the packages need are the floors the shipped programs are held to
  (glibc_versions.py's oldest supported, and each --floor a machine's record states), and each
  distribution it names shipped at least that glibc;
- with --files (the release's files, as the build names them): every file its download table and
  the download guide name is one of them, and the guide names every one.

Usage: readme_test.py README GUIDE PROGRAM [--floor MACHINE=VERSION]... [--files FILE...]
"""

import re
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

MOST_LINES, MOST_WORDS, MOST_ROW, FIRST_SCREEN = 160, 80, 160, 40
DOWNLOAD_TABLE = "| on | download |"
# The files the documents offer, in backticks; ARCH stands for each machine's name.
OFFERED = re.compile(r"`((?:tarvelin|TARVELIN)[\w.-]*\.(?:deb|rpm|tar\.gz|zip|ZIP|COM|html))`")
# The glibc each distribution's first release the README may name shipped (its own release notes).
DISTRIBUTION_GLIBC = {
    "Debian 8": (2, 19), "Ubuntu 14.04": (2, 19), "RHEL 7": (2, 17), "CentOS 7": (2, 17),
    "Oracle Linux 7": (2, 17), "Amazon Linux 2": (2, 26), "Fedora 19": (2, 17), "openSUSE 13.1": (2, 18),
}
FLOORS = re.compile(r"glibc\s+(\d+(?:\.\d+)+)\s+or\s+later\s+\((\d+(?:\.\d+)+)\s+on\s+(\w+)\)")


def glibc_floors(stated):
    """{machine: the oldest glibc its program is held to}, for the machines whose record states a
    floor (MACHINE=VERSION), as glibc_versions.py holds them to it."""
    # The tests' folder is on every runner's import path (tests/support), so its folders are
    # packages of it.
    from programs import glibc_versions
    floors = {name: max(glibc_versions.OLDEST_SUPPORTED, version(first))
              for name, first in (pair.split("=", 1) for pair in stated)}
    return glibc_versions.OLDEST_SUPPORTED, floors


def version(text):
    return tuple(int(part) for part in text.split("."))


def text_of(version):
    return ".".join(str(part) for part in version)


def paragraphs(text):
    """The README's prose paragraphs: neither tables nor indented commands."""
    return [block for block in text.split("\n\n") if block.strip()
            and not block.lstrip("\n").startswith(("|", "    "))]


def size_problems(text):
    lines = text.splitlines()
    problems = [f"it has {len(lines)} lines"] if len(lines) > MOST_LINES else []
    problems += [f"a paragraph of {len(block.split())} words: {' '.join(block.split()[:8])} ..."
                 for block in paragraphs(text) if len(block.split()) > MOST_WORDS]
    problems += [f"line {number}, a table row of {len(line)} characters"
                 for number, line in enumerate(lines, 1) if line.startswith("|") and len(line) > MOST_ROW]
    return problems


def first_screen_problems(lines, program):
    screen = lines[:FIRST_SCREEN]
    problems = [] if any(line.startswith(DOWNLOAD_TABLE) for line in screen) else ["no download table"]
    start = next((n for n, line in enumerate(screen) if line.startswith("    $ tarvelin")), None)
    if start is None:
        return problems + ["no example, `    $ tarvelin ...`"]
    example = []
    for line in screen[start + 1:]:
        if not line.startswith("    "):
            break
        example.append(line[4:])
    words = screen[start].split()[2:]
    written = subprocess.run([program, *words], capture_output=True, check=True).stdout
    if written.decode("cp437").splitlines() != example:
        problems.append(f"the example's output is not what `tarvelin {' '.join(words)}` writes")
    return problems


def glibc_problems(text, stated):
    lowest, floors = glibc_floors(stated)
    said = FLOORS.search(text)
    if not said:
        return ["it does not say which glibc the packages need: glibc X or later (Y on MACHINE)"]
    floor, other, machine = version(said[1]), version(said[2]), said[3]
    problems = [] if floor == lowest else [f"it says glibc {said[1]}; the floor is {text_of(lowest)}"]
    if floors.get(machine) != other:
        problems.append(f"it says glibc {said[2]} on {machine}, whose floor is {text_of(floors.get(machine, ()))}")
    problems += [f"it does not name {name}'s floor, {text_of(floor_of)}" for name, floor_of in floors.items()
                 if floor_of != lowest and name != machine]
    end = re.compile(r"\.(\s|$)").search(text, said.end())
    sentence = text[said.start():end.start() if end else len(text)]
    # The distributions follow the colon, separated by commas and "and", up to "every later
    # release".
    listed = " ".join(sentence.split()).partition(": ")[2]
    named = [item for item in re.split(r",\s*(?:and\s+)?|\s+and\s+", listed) if item and not item.startswith("every")]
    if not named:
        problems.append(f"it names no distribution after the glibc it needs: {sentence}")
    problems += [f"it names {name}, whose first glibc the test does not know" for name in named
                 if name not in DISTRIBUTION_GLIBC]
    problems += [f"{name} shipped glibc {text_of(DISTRIBUTION_GLIBC[name])}, older than {text_of(floor)}"
                 for name in named if DISTRIBUTION_GLIBC.get(name, floor) < floor]
    return problems


def offered(text):
    return set(OFFERED.findall(text))


def file_problems(readme, guide, files):
    table = "\n".join(line for line in readme.splitlines() if line.startswith("|"))
    problems = []
    for name in sorted(offered(table) | {name for name in offered(readme) if "ARCH" not in name}):
        pattern = re.compile(re.escape(name).replace("ARCH", r"[a-z0-9_]+"))
        if not any(pattern.fullmatch(file) for file in files):
            problems.append(f"the README offers {name}, which the release lacks")
    in_guide = offered(guide)
    problems += [f"the download guide offers {name}, which the release lacks"
                 for name in sorted(in_guide - set(files)) if "ARCH" not in name]
    problems += [f"the download guide does not name {file}" for file in files if file not in in_guide]
    return problems


def main():
    arguments = sys.argv[1:]
    files = None
    if "--files" in arguments:
        files = arguments[arguments.index("--files") + 1:]
        arguments = arguments[:arguments.index("--files")]
    stated = []
    while "--floor" in arguments:
        at = arguments.index("--floor")
        stated.append(arguments[at + 1])
        del arguments[at:at + 2]
    if len(arguments) != 3 or not all(re.fullmatch(r"\w+=\d+(\.\d+)*", pair) for pair in stated):
        sys.exit(__doc__)
    readme, guide = (Path(name).read_text(encoding="utf-8") for name in arguments[:2])
    results = [("the README's size", size_problems(readme)),
               ("the README's first screen", first_screen_problems(readme.splitlines(), arguments[2])),
               ("the README's glibc and distributions", glibc_problems(readme, stated))]
    notes = []
    if files is None:
        notes.append("the download table is held to the release's files where the build makes the release")
    else:
        results.append((f"the documents' files against the release's {len(files)}", file_problems(readme, guide, files)))
    return support.finish("readme", results, notes)


if __name__ == "__main__":
    sys.exit(main())
