#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The differential run: the 16-bit core (DIFFCORE.COM under DOSBox) and the host's core
(differential_host) answer the same seeded input lines, NumericValue texts and DecimalText
values, and must agree byte for byte. A seed is fixed so that every run reads the same lines; set
TARVELIN_DIFF_SEED for others. The lines are shared out among a few DOSBox sessions, as many
running at once as the test may keep processors busy."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402
from support.differential import SEED, SHOWN  # noqa: E402
from support.dos import run_dosbox  # noqa: E402

# The lines are shared out among this many DOSBox sessions, so that a session's share takes
# seconds whatever the machine; one session for all of them would take minutes.
SESSIONS = 5
# A bound for a session that hangs, which holds on two busy processors.
SESSION_SECONDS = 900


def run_dos(folder):
    """Whether the session finished, and DIFFCORE's answers to the IN.TXT in the folder so far."""
    # The dynamic core: the differential run is long, and the old processors are another test's.
    run_dosbox(folder, [f'mount c "{folder}"', "c:", "DIFFCORE > OUT.TXT", "ECHO done > DONE.TXT"], SESSION_SECONDS,
               core="dynamic")
    out = folder / "OUT.TXT"
    return (folder / "DONE.TXT").exists(), out.read_bytes() if out.exists() else b""


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("dos_build", help="the DOS build's folder, with DIFFCORE.COM")
    parser.add_argument("host", help="the host twin, differential_host")
    options = parser.parse_args()
    missing = support.missing_tool("dosbox")
    if missing:
        return support.skip(f"{missing}: the differential run is skipped")
    seed = os.environ.get("TARVELIN_DIFF_SEED", str(SEED))
    inputs = subprocess.run([options.host, "generate", seed], capture_output=True, check=True).stdout
    want = subprocess.run([options.host, "answer"], input=inputs, capture_output=True, check=True).stdout
    lines = inputs.split(b"\r\n")[:-1]
    share = -(-len(lines) // SESSIONS)
    with tempfile.TemporaryDirectory() as scratch:
        folders = []
        for part in range(SESSIONS):
            folder = Path(scratch) / f"c{part}"
            folder.mkdir()
            shutil.copy(Path(options.dos_build) / "DIFFCORE.COM", folder / "DIFFCORE.COM")
            (folder / "IN.TXT").write_bytes(b"".join(line + b"\r\n" for line in lines[part * share:(part + 1) * share]))
            folders.append(folder)
        with ThreadPoolExecutor(max_workers=support.processors()) as pool:
            answers = list(pool.map(run_dos, folders))
    numeric = sum(line.startswith(b"N") for line in lines)
    print(f"seed {seed}: {numeric} NumericValue texts, {len(lines) - numeric} DecimalText values")
    want_lines = want.split(b"\r\n")
    problems, agreeing = [], 0
    for part, (finished, got) in enumerate(answers):
        first = part * share
        count = len(lines[first:first + share])
        got_lines = got.split(b"\r\n")[:-1]
        if not finished or len(got_lines) != count:
            problems.append(f"the DOSBox session for lines {first + 1} to {first + count} "
                            + (f"answered {len(got_lines)} lines" if finished else
                               f"had not ended after {SESSION_SECONDS} s, when it had answered {len(got_lines)}"))
        for i in range(len(got_lines) if not finished else count):
            if i < len(got_lines) and got_lines[i] == want_lines[first + i]:
                agreeing += 1
            else:
                problems.append(f"line {first + i + 1} {lines[first + i]!r}: DOS "
                                f"{got_lines[i] if i < len(got_lines) else None!r}, host {want_lines[first + i]!r}")
    if not lines:
        problems.append("the host twin generated no input lines")
    verdict = f"16-bit core agrees with the host's on {agreeing} of {len(lines)} lines"
    return support.finish("dos_differential", [(verdict, problems)], most_shown=SHOWN)


if __name__ == "__main__":
    sys.exit(main())
