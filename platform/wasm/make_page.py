#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Makes tarvelin.html: the page with its script, the program's version and the module, base64,
in one file. The page's policy allows exactly its own script and style, by their hashes. The
script's code page 437 table is read from the program's own C++ header, so that it is written
once."""

import argparse
import base64
import hashlib
import json
import re
import sys
from pathlib import Path


UPPER_HALF_SIZE = 128
TABLE = re.compile(r"kCodePage437UpperHalf\[(\d*)\]\s*=\s*\{(.*?)\};", re.S)
ENTRY = re.compile(r"u'\\u([0-9A-Fa-f]{4})'")


def upper_half(header):
    """The characters of code page 437 from 80h on, as the header's table lists them. Anything in
    the table but its entries, its commas and its comments, or a count other than 128, stops the
    build: a table read wrongly would turn the page's names into other names."""
    table = TABLE.search(header)
    if not table:
        sys.exit("make_page: no kCodePage437UpperHalf table in the code page header")
    body = re.sub(r"//[^\n]*", "", table.group(2))
    entries = ENTRY.findall(body)
    rest = re.sub(r"[\s,]", "", ENTRY.sub("", body))
    if rest or len(entries) != UPPER_HALF_SIZE or table.group(1) not in ("", str(UPPER_HALF_SIZE)):
        sys.exit(f"make_page: read {len(entries)} entries of the code page 437 table, want {UPPER_HALF_SIZE}"
                 + (f", and cannot read {rest[:40]!r}" if rest else ""))
    return "".join(chr(int(code, 16)) for code in entries)


def csp_hash(text):
    return "sha256-" + base64.b64encode(hashlib.sha256(text.encode()).digest()).decode()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("template", "script", "code_page_header", "module", "version", "output"):
        parser.add_argument(name)
    options = parser.parse_args()
    page = Path(options.template).read_text(encoding="utf-8")
    script = "\n" + Path(options.script).read_text(encoding="utf-8")
    table = upper_half(Path(options.code_page_header).read_text(encoding="utf-8"))
    script = script.replace('"@UPPER_HALF@"', json.dumps(table))
    module = base64.b64encode(Path(options.module).read_bytes()).decode()
    page = page.replace("<script>\n@SCRIPT@\n</script>", "<script>" + script + "</script>")
    page = page.replace("@MODULE@", module).replace("@VERSION@", options.version)
    style = re.search(r"<style>(.*?)</style>", page, re.S).group(1)
    page = page.replace("@STYLE_HASH@", csp_hash(style)).replace("@SCRIPT_HASH@", csp_hash(script))
    left = re.findall(r"@[A-Z_]+@", page)
    if left:
        sys.exit(f"make_page: placeholders left in the page: {left}")
    Path(options.output).write_bytes(page.encode("utf-8"))


if __name__ == "__main__":
    main()
