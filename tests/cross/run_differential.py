#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The differential run on another Linux machine: the x86-64 core (the host twin of the DOS
differential, differential_host, built for x86-64) and the same twin built for the machine and
run under its emulator answer the same seeded input lines, NumericValue texts and DecimalText
values, and must agree byte for byte. The inputs are the DOS differential's: the x86-64 twin
generates them from the same seed (TARVELIN_DIFF_SEED picks others). The lines are shared out
among a few emulator runs, as many at once as the test may keep processors busy."""

import argparse
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402
from support.differential import SEED, SHOWN  # noqa: E402

# qemu-user runs one thread: the lines are shared out among this many runs, so that several
# processors can take them.
RUNS = 3
# A bound for a run that hangs, which holds on two busy processors.
RUN_SECONDS = 900


def answer(command, lines):
    """The twin's answers to these input lines, and its exit status (None when it had not ended
    when the time was up)."""
    try:
        done = subprocess.run([*command, "answer"], input=b"".join(line + b"\r\n" for line in lines),
                              capture_output=True, timeout=RUN_SECONDS, check=False)
    except subprocess.TimeoutExpired as stopped:
        return (stopped.stdout or b"").split(b"\r\n")[:-1], None
    return done.stdout.split(b"\r\n")[:-1], done.returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("reference", help="the x86-64 twin")
    parser.add_argument("twin", help="the twin built for the other machine")
    parser.add_argument("--emulator", action="append", default=[], metavar="WORD",
                        help="one word of the command that runs the twin, such as --emulator=qemu-s390x")
    parser.add_argument("--machine", default="this machine", help="the machine's name, for the report")
    options = parser.parse_args()
    seed = os.environ.get("TARVELIN_DIFF_SEED", str(SEED))
    inputs = subprocess.run([options.reference, "generate", seed], capture_output=True, check=True).stdout
    lines = inputs.split(b"\r\n")[:-1]
    want, _ = answer([options.reference], lines)
    share = max(1, -(-len(lines) // RUNS))
    parts = [lines[first:first + share] for first in range(0, len(lines), share)]
    with ThreadPoolExecutor(max_workers=support.processors()) as pool:
        answers = list(pool.map(lambda part: answer([*options.emulator, options.twin], part), parts))
    numeric = sum(line.startswith(b"N") for line in lines)
    print(f"seed {seed}: {numeric} NumericValue texts, {len(lines) - numeric} DecimalText values")
    problems, agreeing = [], 0
    for index, (got, status) in enumerate(answers):
        first = index * share
        count = len(parts[index])
        if status is None:
            problems.append(f"the run for lines {first + 1} to {first + count} had not ended after {RUN_SECONDS} s, "
                            f"when it had answered {len(got)} lines")
        elif status != 0 or len(got) != count:
            problems.append(f"the run for lines {first + 1} to {first + count} ended with status {status} "
                            f"after {len(got)} lines")
        for i, line in enumerate(got[:count]):
            if line == want[first + i]:
                agreeing += 1
            else:
                problems.append(f"line {first + i + 1} {lines[first + i]!r}: {options.machine} {line!r}, "
                                f"x86-64 {want[first + i]!r}")
    if len(want) != len(lines):
        problems.append(f"the x86-64 core answered {len(want)} of {len(lines)} lines")
    if not lines:
        problems.append("the x86-64 twin generated no input lines")
    verdict = f"the core on {options.machine} agrees with the x86-64 core on {agreeing} of {len(lines)} lines"
    return support.finish(f"differential on {options.machine}", [(verdict, problems)], most_shown=SHOWN)


if __name__ == "__main__":
    sys.exit(main())
