#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The copyright files' writer (packaging/package_copyright.py) against link maps that lld 14,
lld 19 and GNU ld wrote (tests/data/link-maps/, GNU ld's once in French, under LANGUAGE=fr), of a
program linked against a sysroot in a cache whose path holds a blank, a quote, parentheses, an
ampersand, a dollar, a backquote and a non-ASCII letter, with Debian 13's GCC 14 runtime beside it.
Each piece must be named by the paragraph of the package that owns it, the sysroot's record or
dpkg saying which, with that package's version filled in; a piece whose owner is unknown, or a
map in which no piece is found, stops the writer, or lists the piece apart where a build asks so.

Usage: package_copyright_test.py SOURCE_DIR"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

SOURCE = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[2]
MAPS = SOURCE / "tests" / "data" / "link-maps"
WRITER = SOURCE / "packaging" / "package_copyright.py"
COPYRIGHT = SOURCE / "packaging" / "copyright"
ODD = "cache two ü (1) & $x 'q' `b`"
GCC = "/usr/lib/gcc/x86_64-linux-gnu/14"
GLIBC_PIECES = ["usr/lib/x86_64-linux-gnu/Scrt1.o", "usr/lib/x86_64-linux-gnu/crti.o",
                "usr/lib/x86_64-linux-gnu/crtn.o", "usr/lib/x86_64-linux-gnu/libc_nonshared.a"]
GCC_PIECES = [f"{GCC}/crtbeginS.o"[1:], f"{GCC}/crtendS.o"[1:]]
GLIBC = ("libc6-dev", "2.31-13+deb11u11")
LIBGCC = ("libgcc-14-dev", "14.2.0-19")
# Answers as dpkg-query gives them, from the table in $FAKE_DPKG: the owner of each path asked
# for (--search), the version of a package (--show).
FAKE_DPKG_QUERY = """#!/usr/bin/env python3
import json, os, sys
table = json.load(open(os.environ["FAKE_DPKG"]))
if sys.argv[1] == "--search":
    found = [path for path in sys.argv[2:] if path in table["owners"]]
    for path in found:
        print(f"{table['owners'][path]}:amd64: {path}")
    sys.exit(0 if len(found) == len(sys.argv) - 2 else 1)
print(table["versions"].get(sys.argv[-1], ""), end="")
"""

# Each case's problems, by the case's name, in the order the cases ran.
problems = {}


def check(case, condition, what):
    problems.setdefault(case, [])
    if not condition:
        problems[case].append(what)


def paragraph_naming(text, piece):
    """The paragraph whose Files field lists the piece, its lines run together."""
    return next((" ".join(block.split()) for block in text.split("\n\n") if block.startswith("Files:")
                 and piece in block.split("\n", 1)[0].split()), None)


class Scratch:
    def __init__(self, root):
        self.cache = root / ODD
        self.link = root / "link folder (a)"
        self.sysroot = self.cache / "sysroots" / "glibc-amd64"
        self.bin = root / "bin"
        for folder in (self.link, self.sysroot, self.bin):
            folder.mkdir(parents=True)
        for piece in GLIBC_PIECES:
            (self.sysroot / piece).parent.mkdir(parents=True, exist_ok=True)
            (self.sysroot / piece).write_bytes(b"")
        (self.sysroot / ".owners").write_text("".join(f"{GLIBC[0]} {GLIBC[1]} {piece}\n" for piece in GLIBC_PIECES),
                                              encoding="utf-8")
        query = self.bin / "dpkg-query"
        query.write_text(FAKE_DPKG_QUERY, encoding="utf-8")
        query.chmod(0o755)
        self.table = root / "dpkg.json"
        self.owned(True)

    def owned(self, gcc_known):
        owners = {f"/{piece}": LIBGCC[0] for piece in GCC_PIECES} if gcc_known else {}
        self.table.write_text(json.dumps({"owners": owners, "versions": {LIBGCC[0]: LIBGCC[1]}}), encoding="utf-8")

    def write(self, map_name, *options, text=None):
        """The writer's status, message and output for the map, its paths those of this scratch."""
        if text is None:
            text = (MAPS / map_name).read_text(encoding="utf-8")
        text = text.replace("@CACHE@", str(self.cache)).replace("@LINK@", str(self.link)).replace("@GCC@", GCC)
        link_map = self.link / "program.map"
        link_map.write_text(text, encoding="utf-8")
        output = self.link / "copyright"
        output.unlink(missing_ok=True)
        env = dict(os.environ, PATH=f"{self.bin}:{os.environ['PATH']}", FAKE_DPKG=str(self.table))
        result = subprocess.run([sys.executable, WRITER, *options, f"--cache={self.cache}", COPYRIGHT, link_map,
                                 self.link, output], capture_output=True, text=True, env=env)
        return result.returncode, result.stderr, output.read_text(encoding="utf-8") if output.exists() else ""


def main():
    with tempfile.TemporaryDirectory() as temporary:
        scratch = Scratch(Path(temporary))
        for map_name in ("lld-14.map", "lld-19.map", "gnu-ld.map", "gnu-ld-fr.map"):
            status, errors, text = scratch.write(map_name)
            check(map_name, status == 0, f"{map_name}: the writer failed: {errors}")
            if status:
                continue
            for piece in GLIBC_PIECES:
                block = paragraph_naming(text, piece) or ""
                check(map_name, "License: LGPL-2.1+" in block and "The GNU C Library 2.31 (the Debian package libc6-dev "
                      "2.31-13+deb11u11)" in block, f"{map_name}: {piece} is not named as glibc's: {block!r}")
            for piece in GCC_PIECES:
                block = paragraph_naming(text, piece) or ""
                check(map_name, "License: GPL-3+ with GCC-exception-3.1" in block and "GCC 14.2.0's runtime" in block
                      and "libgcc-14-dev 14.2.0-19" in block, f"{map_name}: {piece} is not named as GCC 14's: {block!r}")
            for left_out in ("musl", "mingw", "Packages:", "@VERSION@", "@PACKAGES@", "lto", "ltrans", "CMakeFiles"):
                check(map_name, left_out not in text, f"{map_name}: the copyright file holds {left_out!r}")
            check(map_name, "\nLicense: LGPL-2.1+\n The GNU C Library is free software" in text,
                  f"{map_name}: the copyright file lacks the LGPL's text")

        # What the writer cannot name, it refuses to pass over.
        scratch.owned(False)
        status, errors, _ = scratch.write("lld-19.map")
        check("a piece of no known owner stops the writer", status != 0 and GCC_PIECES[0] in errors
              and "owner unknown" in errors,
              f"a piece of no known owner must stop the writer, naming it: {status} {errors}")
        status, _, text = scratch.write("lld-19.map", "--others-listed")
        block = paragraph_naming(text, GCC_PIECES[0]) or ""
        check("--others-listed lists an unowned piece apart", status == 0 and "License: other" in block,
              f"--others-listed must list an unowned piece apart: {block!r}")
        for name, text in (("an empty map", ""), ("a map of no known format", "Linker map\n\nsomething else\n")):
            status, errors, _ = scratch.write("", text=text)
            check(f"{name} stops the writer", status != 0 and "names no piece" in errors,
                  f"{name} must stop the writer: {status} {errors}")
    return support.finish("package_copyright", list(problems.items()))


if __name__ == "__main__":
    sys.exit(main())
