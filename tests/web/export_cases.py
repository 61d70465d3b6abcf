#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Exports the end-to-end case table as JSON for the page's test: every case that the page's two
fields or its command-line field can express (as the DOS program answers it: the page takes a
command line as DOS does), with the text to type and everything the page must show for it,
counts drawn at random, and the page's own cases for turning typed text into code page 437. The expected
bytes come from the table's own oracle, so the table is never copied."""

import base64
import json
import os
import random
import sys

sys.dont_write_bytecode = True  # nothing the exporter imports is left compiled in the source tree
import support  # noqa: E402
from cases import CASES, Case, Routes, on_dos  # noqa: E402
from support.differential import SEED  # noqa: E402

# What the page converts typed text into; Python's codec is an independent copy of the table.
CODE_PAGE = "cp437"
STAND_IN = b"\xfe"
# The letters of code page 437's upper half that upper-casing changes.
UPPER_CASE_PAIRS = {0x84: 0x8E, 0x94: 0x99, 0x81: 0x9A, 0x82: 0x90, 0xA4: 0xA5, 0x86: 0x8F, 0x87: 0x80}
UPPER_HALF = bytes(range(0x80, 0x100))

# Typed interface names and the bytes the route list must name, for the page's conversion.
CONVERSIONS = [
    ("a character code page 437 lacks is the stand-in", "\u20acuro", STAND_IN + b"URO"),
    ("no best-fit look-alike for a letter", "\u0100b", STAND_IN + b"B"),
    ("no best-fit look-alike for a full-width letter", "x\uff21", b"X" + STAND_IN),
    ("a character beyond U+FFFF is one stand-in", "x\U0001F642y", b"X" + STAND_IN + b"Y"),
    ("a combining accent is not merged into its letter", "e\u0301", b"E" + STAND_IN),
    ("the stand-in itself is typed as it is", "\u25a0", STAND_IN),
    ("every character of the upper half", UPPER_HALF.decode(CODE_PAGE),
     bytes(UPPER_CASE_PAIRS.get(b, b) for b in UPPER_HALF)),
]

# Counts drawn at random, each with a name drawn too, as the differential runs draw theirs
# (TARVELIN_DIFF_SEED picks others): every count's list has its own bytes to download.
RANDOM_COUNTS = 4
NAME_LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789"

# An <input> drops line breaks from what is typed into it.
NOT_TYPEABLE = set("\r\n")


def write_sizes(output):
    """The write requests a run makes for this output: the line, unless empty, then CR LF."""
    lines = output.split(b"\r\n")[:-1]
    return [size for line in lines for size in ((len(line), 2) if line else (2,))]


def expectation(case):
    output = support.expected_bytes(case.stdout)
    return {
        "status": case.status,
        "output": base64.b64encode(output).decode(),
        "lines": [line.decode(CODE_PAGE) for line in output.split(b"\r\n")[:-1]],
        "report": case.report,
        "writes": write_sizes(output),
    }


def fields_for(args):
    """The interface and number fields that make the same command tail, if two fields can."""
    if len(args) > 2:
        return None
    if len(args) == 2:
        return {"interface": args[0], "number": args[1]}
    if len(args) == 1 and args[0][:1].isdigit():
        return {"interface": "", "number": args[0]}
    return {"interface": args[0] if args else "", "number": ""}


def entries():
    result = []
    # The page takes a command line as the DOS program does.
    for case in on_dos(CASES):
        if case.output not in ("pipe", "file") or case.locale != "C":
            continue
        args = [a.decode(CODE_PAGE) for a in case.args]
        if NOT_TYPEABLE & set("".join(args)):
            continue
        expect = expectation(case)
        result.append({"name": case.name, "commandline": " ".join(args), **expect})
        fields = fields_for(args)
        if fields is not None:
            result.append({"name": case.name + " (fields)", "fields": fields, **expect})
    draw = random.Random(int(os.environ.get("TARVELIN_DIFF_SEED", SEED)))
    for _ in range(RANDOM_COUNTS):
        count = draw.randint(1, 1000)
        name = draw.choice("abcdefghijklmnopqrstuvwxyz") + "".join(draw.choices(NAME_LETTERS, k=draw.randint(0, 7)))
        expect = expectation(Case(f"random count {count} through {name}", (), Routes(count, name.upper().encode())))
        result.append({"name": f"random count {count} through {name}", "commandline": f"{count} {name}", **expect})
        result.append({"name": f"random count {count} through {name} (fields)",
                       "fields": {"interface": name, "number": str(count)}, **expect})
    for name, typed, interface in CONVERSIONS:
        case = Case(name, (), Routes(1, interface))
        result.append({"name": name, "fields": {"interface": typed, "number": "1"}, **expectation(case)})
    return result


def main():
    json.dump({"cases": entries()}, sys.stdout, ensure_ascii=True, indent=1)


if __name__ == "__main__":
    main()
