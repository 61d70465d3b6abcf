#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Holds the page's build step to the one code page 437 table: the page's script gets the C++
header's table, character for character (against Python's own code page 437 codec), and a table
it cannot read whole, one entry short, one too many or one spelt another way, stops the build
instead of making a page that converts some characters wrongly."""

import json
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = HERE.parent.parent
MAKE_PAGE = SOURCE / "platform" / "wasm" / "make_page.py"
HEADER = (SOURCE / "platform" / "code_page_437.h").read_text(encoding="utf-8")
sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

FIRST_ENTRY = "u'\\u00C7', "
LAST_ENTRY = "u'\\u00A0',"

# (name, how the header is changed, a text the refusal must hold or None for a page that is made)
CASES = [
    ("the program's own table", lambda text: text, None),
    ("an entry short", lambda text: text.replace(FIRST_ENTRY, "", 1), "read 127 entries"),
    ("an entry too many", lambda text: text.replace(LAST_ENTRY, LAST_ENTRY + " u'\\u00A0',", 1), "read 129 entries"),
    ("an entry spelt another way", lambda text: text.replace(FIRST_ENTRY, "0x00C7, ", 1), "cannot read '0x00C7'"),
    ("no table", lambda text: text.replace("kCodePage437UpperHalf", "kOtherTable"), "no kCodePage437UpperHalf"),
]


def made(header, scratch):
    """Runs the build step with this header; returns its status, what it said, and the page."""
    paths = {name: Path(scratch) / name for name in ("code_page_437.h", "module.wasm", "page.html")}
    paths["code_page_437.h"].write_text(header, encoding="utf-8")
    paths["module.wasm"].write_bytes(b"\0asm\1\0\0\0")
    paths["page.html"].unlink(missing_ok=True)
    run = subprocess.run([sys.executable, str(MAKE_PAGE), str(MAKE_PAGE.with_name("page.html")),
                          str(MAKE_PAGE.with_name("page.js")), str(paths["code_page_437.h"]),
                          str(paths["module.wasm"]), "1", str(paths["page.html"])],
                         capture_output=True, text=True, check=False)
    page = paths["page.html"].read_text(encoding="utf-8") if paths["page.html"].exists() else None
    return run.returncode, run.stderr, page


def problems_of(change, refusal, scratch):
    header = change(HEADER)
    if header == HEADER and refusal is not None:
        return ["the case did not change the header"]
    status, said, page = made(header, scratch)
    if refusal is not None:
        if status == 0 or page is not None or refusal not in said:
            return [f"status {status}, page made: {page is not None}, said {said!r}; want a refusal saying {refusal!r}"]
        return []
    if status != 0 or page is None:
        return [f"no page made (status {status}): {said}"]
    table = re.search(r'const UPPER_HALF = ("[^"]*");', page)
    want = bytes(range(0x80, 0x100)).decode("cp437")
    if not table or json.loads(table.group(1)) != want:
        return [f"the page's table is {table and table.group(1)[:80]!r}, not code page 437's upper half"]
    return []


def main():
    with tempfile.TemporaryDirectory() as scratch:
        results = [(name, problems_of(change, refusal, scratch)) for name, change, refusal in CASES]
    return support.finish("web_page_table", results)


if __name__ == "__main__":
    sys.exit(main())
