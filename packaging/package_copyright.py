#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Writes the copyright file of a package from packaging/copyright and the link map of the
program the package ships: the paragraphs of the project's own files, and of the toolchains' files
only those that the program holds, each with the licences its paragraphs name.

The map names every object the linker loaded and every archive member it took in; the project's
own objects (CMake's, below CMakeFiles/, and the temporary objects of link-time optimisation) are
passed over. Each other piece is named by the Debian package that owns it: a piece of a sysroot
that the release unpacked into the cache by the record the sysroot keeps of its packages' files,
a piece of this machine's own toolchain by dpkg. The last toolchain paragraph whose Packages
field names the owner is the one that names the piece; the package's version fills in the
paragraph's @VERSION@ and @PACKAGES@, and its Files field lists the pieces themselves, so that
the file says what this program holds from whichever toolchain built it. A piece whose owner
cannot be known, or whose owner no paragraph names, stops the build, as the release's toolchains
are all named there; with --others-listed, in a build against this machine's own toolchain,
which may lie anywhere and come from any distribution, such pieces are listed in a paragraph of
their own, which sends the reader to that toolchain's packages. A map in which no piece of a
toolchain is found stops the build too: every program holds its C library's start-up files or
its system's import library, so such a map is one this writer cannot read.

Usage: package_copyright.py [--others-listed] [--cache=CACHE] COPYRIGHT MAP LINK_FOLDER OUTPUT
LINK_FOLDER is the folder the link ran in, against which the map's relative paths are read;
CACHE is the folder of the release's Debian sysroots (TARVELIN_DEBIAN_CACHE)."""
import fnmatch
import os
import re
import shutil
import subprocess
import sys
import textwrap

# The objects that link-time optimisation writes for the project's own code: GCC's
# (NAME.ltransN.ltrans.o, NAME.debug.temp.o), GNU ld's through LLVM's plugin (lto-llvm-HEX.o),
# lld 14's (lto.tmp) and lld 19's (OUTPUT.lto.o, OUTPUT.lto.N.o when split).
LTO_TEMPORARIES = re.compile(r"(\.ltrans[0-9]*\.ltrans\.o|\.debug\.temp\.o|/lto-llvm-[0-9a-f]+\.o"
                             r"|/lto\.tmp|\.lto(\.[0-9]+)?\.o)$")
# lld's map is a table: VMA, LMA, size and alignment, then the output section, the input section
# "path(member):(section)" or "path:(section)", or a symbol, each indented further.
LLD_ROW = re.compile(r"^ +[0-9a-f]+ +[0-9a-f]+ +[0-9a-f]+ +[0-9]+ +(.*)$")
LLD_INPUT = re.compile(r"^(.+\.(?:o|obj|a))(\([^()]*\))?:\([^()]*\)$")
# GNU ld's map lists, first, each archive member it took, "archive(member)" at the start of a
# line (the file that needed it after it or on the next line), and then in its memory map each
# file it loaded, "LOAD path". Its headings are in the builder's language; the links run in the
# C locale, and these patterns read the lines without their words.
GNU_MEMBER = re.compile(r"\.a\([^()]+\)(?=\s|$)")
GNU_LOAD = "LOAD "
RELEASE_SYSROOT = re.compile(r"^(.*)/sysroots/([^/]+)/(.*)$")
# The folder below which the build keeps its copies of this machine's own files (the stripped
# musl pieces of a default build), as debian_sysroot.cmake names it.
SYSTEM_SYSROOT = "system"
OWNERS = ".owners"
# The width packaging/copyright wraps its comments to.
COMMENT_WIDTH = 78


def mapped_files(map_text, link_folder):
    """Every input file the map names, as written in it."""
    loading = False
    for line in map_text.splitlines():
        row = LLD_ROW.match(line)
        if row:
            found = LLD_INPUT.match(row.group(1).strip())
            if found:
                yield found.group(1)
        elif line.startswith(GNU_LOAD):
            loading = True
            if line.endswith(".o"):
                yield line[len(GNU_LOAD):]
        elif not loading and line[:1] not in ("", " ", "\t"):
            # Not every such line is a member's: GNU ld 2.44 also writes "Removed property … to
            # merge … libc.a(member)" here, whose words name no archive on disk.
            archive = gnu_member_archive(line, link_folder)
            if archive:
                yield archive


def gnu_member_archive(line, link_folder):
    """The archive of a member line, "archive(member)": of the ends of ".a(member)" in the line,
    the one after an archive that exists, so that a blank or parenthesis in a folder's name, or
    the file that needed the member on the same line, cannot mislead."""
    for found in reversed(list(GNU_MEMBER.finditer(line))):
        archive = line[:found.start() + 2]
        if os.path.isfile(os.path.join(link_folder, archive)):
            return archive
    return None


def toolchain_pieces(map_text, link_folder):
    """The absolute path of each piece of a toolchain that the link took in."""
    link_folder = os.path.abspath(link_folder)
    pieces = set()
    for file in mapped_files(map_text, link_folder):
        path = os.path.normpath(os.path.join(link_folder, file))
        if "/CMakeFiles/" in path or LTO_TEMPORARIES.search(path):
            continue
        pieces.add(path)
    if not pieces:
        raise SystemExit("package_copyright: the link map names no piece of a toolchain; it is not in a "
                         "format this writer reads (lld's, or GNU ld's in the C locale)")
    return pieces


class Owner:
    def __init__(self, package, version):
        self.package, self.version = package, version

    def upstream_version(self):
        """The version without Debian's epoch and revision: 2.31 of 2.31-13+deb11u11."""
        return re.sub(r"^[0-9]+:", "", self.version).rsplit("-", 1)[0]


class Owners:
    """Who owns each piece: the record of a release sysroot, or this machine's dpkg."""

    def __init__(self, cache):
        self.cache = cache
        self.records = {}

    def sysroot_record(self, name):
        if name not in self.records:
            record = {}
            path = os.path.join(self.cache or "", "sysroots", name, OWNERS)
            if self.cache and os.path.exists(path):
                with open(path, encoding="utf-8") as lines:
                    for line in lines:
                        package, version, file = line.rstrip("\n").split(" ", 2)
                        record[file] = Owner(package, version)
            self.records[name] = record
        return self.records[name]

    def of_sysroot_file(self, name, file):
        record = self.sysroot_record(name)
        root = os.path.join(self.cache or "", "sysroots", name)
        real = os.path.relpath(os.path.realpath(os.path.join(root, file)), os.path.realpath(root))
        return record.get(file) or record.get(real)

    def of_machine_files(self, paths):
        """This machine's dpkg's word on each path, where there is a dpkg that keeps packages."""
        query = shutil.which("dpkg-query")
        if not query or not paths:
            return {}
        candidates = {path: [path, os.path.realpath(path)] for path in paths}
        asked = sorted({candidate for both in candidates.values() for candidate in both})
        listing = subprocess.run([query, "--search", *asked], capture_output=True, text=True, env=c_locale())
        packages = {}
        for line in listing.stdout.splitlines():
            names, separator, file = line.partition(": /")
            if separator and not line.startswith("diversion "):
                packages["/" + file] = names.split(", ")[0].split(":")[0]
        versions = {}
        for package in set(packages.values()):
            shown = subprocess.run([query, "--show", "--showformat=${Version}", package], capture_output=True,
                                   text=True, env=c_locale())
            versions[package] = shown.stdout.strip()
        owners = {}
        for path, both in candidates.items():
            package = next((packages[candidate] for candidate in both if candidate in packages), None)
            if package and versions[package]:
                owners[path] = Owner(package, versions[package])
        return owners


def c_locale():
    environment = dict(os.environ, LC_ALL="C")
    environment.pop("LANGUAGE", None)
    return environment


def named_pieces(pieces, owners):
    """Each piece as its toolchain keeps it (below its sysroot, or below / for this machine's
    own), with its owner where it is known."""
    named, machine = {}, []
    for path in pieces:
        found = RELEASE_SYSROOT.match(path)
        if found and found.group(2) != SYSTEM_SYSROOT:
            named[found.group(3)] = owners.of_sysroot_file(found.group(2), found.group(3))
        else:
            machine.append("/" + found.group(3) if found else path)
    for path, owner in {**dict.fromkeys(machine), **owners.of_machine_files(machine)}.items():
        named[path.lstrip("/")] = owner
    return named


def paragraphs(copyright_text):
    return [block for block in re.split(r"\n\n+", copyright_text.strip("\n")) if block]


def field(paragraph, name):
    """The first line of the field: the patterns of Files, the name of a licence."""
    match = re.search(rf"^{name}: *(.*)$", paragraph, re.MULTILINE)
    return match.group(1).strip() if match else None


def is_toolchain(paragraph):
    return paragraph.startswith("Files:") and field(paragraph, "Packages") is not None


def naming_paragraph(owner, blocks):
    named = [block for block in blocks if owner and is_toolchain(block)
             and any(fnmatch.fnmatchcase(owner.package, pattern) for pattern in field(block, "Packages").split())]
    return named[-1] if named else None


def filled(block, pieces, owners):
    """The paragraph as this program holds it: its pieces, its packages and their versions."""
    versions = " and ".join(sorted({owner.upstream_version() for owner in owners}))
    packages = " and ".join(sorted({f"{owner.package} {owner.version}" for owner in owners}))
    lines = [line for line in block.split("\n") if not line.startswith("Packages:")]
    lines[0] = "Files: " + " ".join(sorted(pieces))
    text = "\n".join(lines).replace("@VERSION@", versions).replace("@PACKAGES@", packages)
    # The comment wrapped again, as the names filled in have lengths of their own.
    head, _, comment = text.partition("\nComment: ")
    if not comment:
        return text
    words = " ".join(line.strip() for line in comment.split("\n"))
    wrapped = textwrap.wrap(words, COMMENT_WIDTH, initial_indent="Comment: ", subsequent_indent=" ",
                            break_on_hyphens=False, break_long_words=False)
    return head + "\n" + "\n".join(wrapped)


def others_paragraph(pieces):
    """The paragraph of the pieces of this machine's own toolchain that no paragraph names."""
    return (f"Files: {' '.join(pieces)}\nCopyright: The authors of this machine's toolchain\n"
            "License: other\n The pieces' own licences, which the packages of this machine's toolchain\n"
            " that hold them name.")


def package_copyright(copyright_text, named, others_listed=False):
    blocks = paragraphs(copyright_text)
    held = {piece: naming_paragraph(owner, blocks) for piece, owner in named.items()}
    unnamed = sorted(piece for piece, block in held.items() if block is None)
    if unnamed and not others_listed:
        raise SystemExit("package_copyright: the program holds pieces that no paragraph of packaging/copyright "
                         "names by their package: " + ", ".join(
                             f"{piece} ({named[piece].package if named[piece] else 'owner unknown'})"
                             for piece in unnamed))
    kept = []
    for block in blocks:
        if not is_toolchain(block):
            kept.append(block)
        elif block in held.values():
            pieces = [piece for piece, naming in held.items() if naming is block]
            kept.append(filled(block, pieces, [named[piece] for piece in pieces]))
    # A stand-alone licence paragraph stays when a kept Files paragraph names its licence.
    licences = {field(block, "License") for block in kept if block.startswith("Files:")}
    kept = [block for block in kept if not block.startswith("License:") or field(block, "License") in licences]
    if unnamed:
        kept.insert(next((i for i, block in enumerate(kept) if block.startswith("License:")), len(kept)),
                    others_paragraph(unnamed))
    return "\n\n".join(kept) + "\n"


def main():
    arguments = sys.argv[1:]
    others_listed = "--others-listed" in arguments
    caches = [argument.split("=", 1)[1] for argument in arguments if argument.startswith("--cache=")]
    files = [argument for argument in arguments if not argument.startswith("--")]
    if len(files) != 4:
        sys.exit(__doc__)
    copyright_path, map_path, link_folder, output = files
    with open(copyright_path, encoding="utf-8") as source, open(map_path, encoding="utf-8", errors="surrogateescape") as link_map:
        copyright_text, map_text = source.read(), link_map.read()
    owners = Owners(os.path.abspath(caches[-1]) if caches else None)
    named = named_pieces(toolchain_pieces(map_text, link_folder), owners)
    text = package_copyright(copyright_text, named, others_listed)
    with open(output, "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
