#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Writes the copyright file of a package from packaging/copyright and the link map of the
program the package ships: the paragraphs of the project's own files, and of the toolchains'
files only those that the program holds, each with the licences its paragraphs name.

The map names every object the linker loaded and every archive member it took in; the project's
own objects (CMake's, below CMakeFiles/, and the temporary objects of link-time optimisation)
are passed over, and each other piece is named by where its toolchain keeps it: its path below
the root of its Debian sysroot, or below / for this machine's own toolchain. As in every
copyright file of this format, the last paragraph whose Files pattern matches a piece is the
one that names it. A piece that no toolchain paragraph names stops the build, as the release's
toolchains are all named there; with --others-listed, in a build against this machine's own
toolchain, whose pieces may lie anywhere and come from any version, such pieces are listed in a
paragraph of their own, which sends the reader to that toolchain's packages.

Usage: package_copyright.py [--others-listed] COPYRIGHT MAP LINK_FOLDER OUTPUT
LINK_FOLDER is the folder the link ran in, against which the map's relative paths are read."""
import fnmatch
import os
import re
import sys

LTO_TEMPORARIES = re.compile(r"(\.ltrans[0-9]*\.ltrans|\.debug\.temp|/lto-llvm-[0-9a-f]+)\.o$")
# GNU ld lists the archive members it took, then each object it loaded; lld names the file of
# each input section in the fifth column of its table, "path(member):(section)" or "path:(section)".
GNU_MEMBER = re.compile(r"^(\S+?)\(([^()]+)\)$")
LLD_INPUT = re.compile(r"^(.+?\.(?:o|obj|a))(\([^()]*\))?:\(")


def mapped_files(map_text):
    members, lld = False, False
    for line in map_text.splitlines():
        if line.startswith("Archive member included"):
            members = True
        elif line.startswith(("Discarded input sections", "Memory Configuration")):
            members = False
        elif members and GNU_MEMBER.match(line):
            yield GNU_MEMBER.match(line).group(1)
        elif line.startswith("LOAD ") and line.endswith(".o"):
            yield line[len("LOAD "):]
        elif re.match(r"^ *VMA +LMA +Size +Align +Out +In +Symbol", line):
            lld = True
        elif lld:
            fields = line.split()
            if len(fields) >= 5 and LLD_INPUT.match(fields[4]):
                yield LLD_INPUT.match(fields[4]).group(1)


def toolchain_pieces(map_text, link_folder):
    """Where the toolchain keeps each piece of it that the link took in."""
    pieces = set()
    for file in mapped_files(map_text):
        path = os.path.normpath(os.path.join(os.path.abspath(link_folder), file))
        if "/CMakeFiles/" in path or LTO_TEMPORARIES.search(path):
            continue
        pieces.add(re.sub(r"^.*/sysroots/[^/]+/|^/", "", path))
    return pieces


def paragraphs(copyright_text):
    return [block for block in re.split(r"\n\n+", copyright_text.strip("\n")) if block]


def field(paragraph, name):
    """The first line of the field: the patterns of Files, the name of a licence."""
    match = re.search(rf"^{name}: *(.*)$", paragraph, re.MULTILINE)
    return match.group(1).strip() if match else None


def is_toolchain(paragraph):
    return paragraph.startswith("Files:") and field(paragraph, "Files").startswith("usr/")


def naming_paragraph(piece, blocks):
    named = [block for block in blocks if is_toolchain(block)
             and any(fnmatch.fnmatchcase(piece, pattern) for pattern in field(block, "Files").split())]
    return named[-1] if named else None


def others_paragraph(pieces):
    """The paragraph of the pieces of this machine's own toolchain that no paragraph names."""
    return (f"Files: {' '.join(pieces)}\nCopyright: The authors of this machine's toolchain\n"
            "License: other\n The pieces' own licences, which the packages of this machine's toolchain\n"
            " that hold them name.")


def package_copyright(copyright_text, pieces, others_listed=False):
    blocks = paragraphs(copyright_text)
    held = {piece: naming_paragraph(piece, blocks) for piece in pieces}
    unnamed = sorted(piece for piece, block in held.items() if block is None)
    if unnamed and not others_listed:
        raise SystemExit("the program holds pieces that no paragraph of packaging/copyright names: "
                         + ", ".join(unnamed))
    kept = [block for block in blocks if not is_toolchain(block) or block in held.values()]
    # A stand-alone licence paragraph stays when a kept Files paragraph names its licence.
    licences = {field(block, "License") for block in kept if block.startswith("Files:")}
    kept = [block for block in kept if not block.startswith("License:") or field(block, "License") in licences]
    if unnamed:
        kept.insert(next((i for i, block in enumerate(kept) if block.startswith("License:")), len(kept)),
                    others_paragraph(unnamed))
    return "\n\n".join(kept) + "\n"


def main():
    arguments = sys.argv[1:]
    others_listed = arguments[:1] == ["--others-listed"]
    copyright_path, map_path, link_folder, output = arguments[others_listed:]
    with open(copyright_path, encoding="utf-8") as source, open(map_path, encoding="utf-8", errors="replace") as link_map:
        text = package_copyright(source.read(), toolchain_pieces(link_map.read(), link_folder), others_listed)
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
