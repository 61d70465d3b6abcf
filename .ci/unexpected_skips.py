#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Fails, naming them, on the skips of a CTest run that CI does not mean: every test CTest
reports as skipped, and every part of a test that its output reports as skipped on a line
"SKIP <part>: <reason>" (the rows of build_anywhere; a runner's other notes of what it leaves out,
such as a case table's cases of another platform, are the test's own design, not skips of a
missing tool), unless .ci/deliberate_skips.tsv lists it for the preset. Read from the JUnit file CTest writes (the test presets' outputJUnitFile), so that a
test added anywhere is held to it without being named here.

Usage: unexpected_skips.py PRESET JUNIT_FILE"""

import re
import sys
import xml.etree.ElementTree as ElementTree
from pathlib import Path

DELIBERATE = Path(__file__).resolve().parent / "deliberate_skips.tsv"
SKIPPED_PART = re.compile(r"^SKIP (\S+): (.*)$", re.MULTILINE)
# What CTest writes in place of the output it cut, where a skipped part could hide.
CUT = "This part of the test output was removed"


def deliberate(preset):
    """The (name pattern, text) of each skip the preset means."""
    meant = []
    for line in DELIBERATE.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            listed_preset, name, text = line.split("\t")
            if listed_preset == preset:
                meant.append((re.compile(name), text))
    return meant


def skips(junit):
    """Each skipped test and part of a test: its name and the output that says why (a runner
    ends its output with its reason)."""
    found = []
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        output = case.findtext("system-out") or ""
        if CUT in output:
            sys.exit(f"FAIL CTest cut the output of {case.get('name')} in {junit}, so its skipped parts cannot be read")
        if case.find("skipped") is not None:
            found.append((case.get("name"), output))
        found += [(f"{case.get('name')}/{part}", reason) for part, reason in SKIPPED_PART.findall(output)]
    return found


def main():
    preset, junit = sys.argv[1], Path(sys.argv[2])
    if not junit.is_file():
        sys.exit(f"FAIL {junit} is missing: CTest wrote no record of the {preset} tests")
    meant = deliberate(preset)
    unexpected = [(name, output) for name, output in skips(junit)
                  if not any(pattern.fullmatch(name) and text in output for pattern, text in meant)]
    for name, output in unexpected:
        reason = (output.strip().splitlines() or ["it said nothing"])[-1]
        print(f"FAIL {name} was skipped in the {preset} build, which CI gives every tool: {reason}")
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
