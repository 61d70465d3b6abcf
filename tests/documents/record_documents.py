#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The documents' lists of the record's machines, held to the record, and every pin read.

The README, the build guide and the download guide list the Linux machines by their names and
architectures, each list written by hand; a machine added to the record or taken out of it leaves
them false unless something reads them against it. Each list is found by the words it follows or
by its table's heading, and must name every machine of the record and no other: each finding
names the document, the list and the machine or architecture it lacks or names too many. A
sentence outside these lists (one about a machine the record lacks, such as big-endian MIPS) is
the documents' own and is not read, and so are the guide for contributors' lists of the machines
whose `long double` is not the x86 one or whose compiler has no 128-bit integer: those are the
compilers' facts, which the record does not state, and the unit tests name what they leave out.
A list that is no longer where the test looks for it is a finding too, so that a rewritten
document cannot pass by hiding its lists.

The pins: every sysroot of cmake/debian_packages.txt (its first column) is one a machine of the
record names (its toolchain file's glibc and musl sysroots, or this machine's own), so that no pin
lies there unread, fetched by nothing and updated for nothing.

The record's facts come from the test's declaration (tests/documents/record_documents.cmake):
  --linux MACHINE:DEBIAN:RPM:PROCESSOR:TRIPLE:KERNEL_RELEASE:KERNEL_FLAVOUR:GNU_LD
      one Linux machine, any field empty where the record states none, GNU_LD 1 where it links
      with GNU ld and 0 where with lld; MACHINE is empty for this machine's own, which has no
      toolchain file and no folder of its own
  --windows MACHINE   one Windows machine
  --pins FILE --sysroot NAME...   the pins, and each sysroot a machine names

Usage: record_documents.py SOURCE_DIR [--linux FACTS]... [--windows MACHINE]...
                           [--pins FILE --sysroot NAME...]
"""

import argparse
import re
import sys
from dataclasses import dataclass
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

README, BUILDING, DOWNLOADS = "README.md", "doc/BUILDING.md", "doc/DOWNLOADS.md"
BACKTICKED = re.compile(r"`([^`]+)`")
# In a list of what `uname -m` says, "`mipsel` where it says `mips`": the word after "says" is
# the system's, not an entry of the list.
SAYS = "says "


@dataclass
class Linux:
    machine: str
    debian: str
    rpm: str
    processor: str
    triple: str
    kernel_release: str
    kernel_flavour: str
    gnu_ld: str

    def linker(self):
        return "GNU ld" if self.gnu_ld == "1" else "lld"


def linux_facts(text):
    fields = text.split(":")
    if len(fields) != 8:
        raise argparse.ArgumentTypeError(
            f"not MACHINE:DEBIAN:RPM:PROCESSOR:TRIPLE:KERNEL_RELEASE:KERNEL_FLAVOUR:GNU_LD: {text}")
    return Linux(*fields)


def one_line(text):
    return " ".join(text.split())


def prose_list(document, text, words, name):
    """The entries of the parenthesised list that follows the words, and the problem if it is not
    there."""
    found = re.search(re.escape(words) + r" \(([^)]*)\)", one_line(text))
    if not found:
        return None, [f"{document}: {name} is not found after \"{words} (\""]
    return found[1], []


def table(document, text, heading, name):
    """The rows of the table whose heading line begins as given, each as its cells; the problem if
    there is no such table."""
    lines = text.splitlines()
    start = next((n for n, line in enumerate(lines) if line.startswith(heading)), None)
    if start is None:
        return [], [f"{document}: {name}, the table headed \"{heading}\", is not found"]
    rows = []
    for line in lines[start + 2:]:
        if not line.startswith("|"):
            break
        rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
    return rows, []


def compared(document, name, listed, wanted, what):
    """What the list names beyond the record, and what of the record it leaves out, as problems.
    wanted maps each entry to the machine it is of."""
    problems = [f"{document}, {name}: lacks {what} {entry}" + (f" (of {wanted[entry]})" if wanted[entry] != entry else "")
                for entry in sorted(set(wanted) - set(listed))]
    problems += [f"{document}, {name}: names {what} {entry}, which no machine of the record has"
                 for entry in sorted(set(listed) - set(wanted))]
    problems += [f"{document}, {name}: names {what} {entry} twice"
                 for entry in sorted(set(listed)) if listed.count(entry) > 1]
    return problems


def entries(listed):
    """The backticked entries of a list, but what the system says."""
    return [found[1] for found in BACKTICKED.finditer(listed) if not listed[:found.start()].endswith(SAYS)]


def owner(machine):
    return machine.machine or "this machine"


def by(machines, fact):
    """{the fact's value: the machines that have it}, for the machines that state it."""
    owners = {}
    for machine in machines:
        if getattr(machine, fact):
            owners.setdefault(getattr(machine, fact), []).append(owner(machine))
    return {value: " and ".join(names) for value, names in owners.items()}


def readme_problems(text, linux):
    problems = []
    for words, fact, name in (("`dpkg --print-architecture` says for the `.deb`", "debian", "the .deb's ARCH list"),
                              ("what `uname -m` says for the `.rpm`", "rpm", "the .rpm's ARCH list"),
                              ("and the tarball", "processor", "the tarball's ARCH list")):
        listed, missing = prose_list(README, text, words, name)
        problems += missing or compared(README, name, entries(listed), by(linux, fact), "architecture")
    return problems


def building_problems(text, linux, windows):
    others = [machine for machine in linux if machine.machine]
    problems = []
    name = "the architectures that have an RPM"
    listed, missing = prose_list(BUILDING, text, "an RPM where the RPM distributions ship that architecture", name)
    if listed is not None:
        missing = compared(BUILDING, name, [entry for entry in re.split(r",\s*|\s+and\s+", listed) if entry],
                           by(others, "rpm"), "architecture")
    problems += missing
    name = "the machine table"
    rows, missing = table(BUILDING, text, "| folder | Debian | `uname -m` | triple |", name)
    cells = [[cell.strip("`") for cell in row] for row in rows]
    problems += missing or compared(BUILDING, name, [row[0] for row in cells],
                                    {machine.machine: machine.machine for machine in others}, "machine")
    for row in cells:
        machine = next((machine for machine in others if machine.machine == row[0]), None)
        # Its `uname -m` is what the system says, which on MIPS is not the processor's name.
        if machine and (row[1], row[3], row[4:5]) != (machine.debian, machine.triple, [machine.linker()]):
            problems.append(f"{BUILDING}, {name}: the row of {machine.machine} says {', '.join(row[1:2] + row[3:5])}; "
                            f"the record says {machine.debian}, {machine.triple}, {machine.linker()}")
    problems += gnu_ld_problems(text, others)
    name = "the Windows row of what the build makes"
    rows, missing = table(BUILDING, text, "| machine | packages its build needs |", "what the build makes")
    row = next((row for row in rows if row[0] == "Windows"), None)
    if not missing and row is None:
        missing = [f"{BUILDING}: {name} is not found"]
    problems += missing or compared(BUILDING, name, re.findall(r"`([\w.-]+)/tarvelin\.exe`", row[-1]),
                                    {machine: machine for machine in windows}, "machine")
    return problems


def gnu_ld_problems(text, others):
    """The sentence of why some machines link with GNU ld names them all and no other, MIPS for
    both of its: "lld 14 refuses what the C library's objects hold on MIPS and riscv64 and does not
    know s390x, so those link with their own GNU ld"."""
    name = "the machines that link with GNU ld"
    found = re.search(r"lld 14 refuses what the C library's objects hold on (.*?), so those link with their own GNU ld",
                      one_line(text))
    if not found:
        return [f"{BUILDING}: {name} is not found before \", so those link with their own GNU ld\""]
    listed = [word for word in re.findall(r"\w+", found[1]) if word not in ("and", "does", "not", "know")]
    gnu_ld = [machine for machine in others if machine.linker() == "GNU ld"]
    wanted = {}
    for machine in gnu_ld:
        family = "MIPS" if machine.debian.startswith("mips") else machine.debian
        wanted[family] = " and ".join(filter(None, [wanted.get(family), machine.machine]))
    return compared(BUILDING, name, listed, wanted, "architecture")


def downloads_problems(text, linux):
    problems = []
    for heading, fact, name in (("| `dpkg --print-architecture` | file |", "debian", "the Debian packages' table"),
                                ("| `uname -m` | file |", "rpm", "the RPMs' table"),
                                ("| `ARCH` | file |", "processor", "the tarballs' table")):
        rows, missing = table(DOWNLOADS, text, heading, name)
        problems += missing or compared(DOWNLOADS, name, [row[0].strip("`") for row in rows], by(linux, fact),
                                        "architecture")
    name = "the static programs' system calls"
    rows, missing = table(DOWNLOADS, text, "| the static program for |", name)
    problems += missing or compared(DOWNLOADS, name, [entry for row in rows for entry in BACKTICKED.findall(row[0])],
                                    by(linux, "processor"), "architecture")
    booted = [machine for machine in linux if machine.kernel_flavour]
    return problems + glibc_problems(text, linux) + kernel_problems(text, booted)


def glibc_problems(text, linux):
    """The sentence of the newest glibc each program needs names every Debian architecture once,
    each after its version: "at the newest `GLIBC_2.14` on amd64, `2.17` on arm64 and ppc64el, ..."."""
    name = "the newest glibc each program needs"
    found = re.search(r"reads what each program needs: (at the newest .*?)\.(\s|$)", one_line(text))
    if not found:
        return [f"{DOWNLOADS}: {name} is not found after \"reads what each program needs:\""]
    words = re.findall(r"[\w.]+", BACKTICKED.sub(" ", found[1]))
    listed = [word for word in words if word not in ("at", "the", "newest", "on", "and")]
    return compared(DOWNLOADS, name, listed, by(linux, "debian"), "architecture")


def kernel_problems(text, booted):
    """"Where the Linux programs have run": a row for each machine the record boots, by its
    tarball's and its package's architecture, naming the kernel the record boots it on."""
    name = "the kernels the Linux programs have run on"
    rows, missing = table(DOWNLOADS, text, "| tarball | package | kernel", name)
    if missing:
        return missing
    cells = [[cell.strip("`") for cell in row] for row in rows]
    problems = compared(DOWNLOADS, f"{name}, its tarballs", [row[0] for row in cells], by(booted, "processor"),
                        "architecture")
    problems += compared(DOWNLOADS, f"{name}, its packages", [row[1] for row in cells], by(booted, "debian"),
                         "architecture")
    for machine in booted:
        row = next((row for row in rows if row[0].strip("`") == machine.processor), None)
        kernel = f"Debian {machine.kernel_release} `linux-image-{machine.kernel_flavour}`"
        if row and not row[2].startswith(kernel):
            problems.append(f"{DOWNLOADS}, {name}: the row of {machine.processor} says {row[2]}; "
                            f"the record boots {owner(machine)} on {kernel}")
    return problems


def pin_problems(pins, sysroots):
    """Every sysroot pinned is one a machine names."""
    pinned = []
    for line in Path(pins).read_text(encoding="utf-8").splitlines():
        if line.split() and not line.startswith("#") and line.split()[0] not in pinned:
            pinned.append(line.split()[0])
    problems = [f"{pins} pins {sysroot}, which no machine of the record names as its glibc or musl sysroot"
                for sysroot in pinned if sysroot not in sysroots]
    return problems + ([] if pinned else [f"{pins} pins nothing"])


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--linux", type=linux_facts, action="append", default=[])
    parser.add_argument("--windows", action="append", default=[])
    parser.add_argument("--pins")
    parser.add_argument("--sysroot", action="append", default=[])
    arguments = parser.parse_args()
    if not arguments.linux:
        sys.exit("FAIL record_documents: the record handed over no Linux machine")
    read = {name: (arguments.source / name).read_text(encoding="utf-8") for name in (README, BUILDING, DOWNLOADS)}
    results = [(f"{README}'s lists of the Linux machines", readme_problems(read[README], arguments.linux)),
               (f"{BUILDING}'s lists of the machines",
                building_problems(read[BUILDING], arguments.linux, arguments.windows)),
               (f"{DOWNLOADS}'s tables of the Linux machines", downloads_problems(read[DOWNLOADS], arguments.linux))]
    notes = []
    if arguments.pins:
        results.append(("every pin read by a machine", pin_problems(arguments.pins, arguments.sysroot)))
    else:
        notes.append("the pins are held to the machines' sysroots where the build reads them (TARVELIN_PINNED_SYSROOTS)")
    return support.finish("record_documents", results, notes)


if __name__ == "__main__":
    sys.exit(main())
