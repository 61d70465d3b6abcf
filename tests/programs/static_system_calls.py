#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The system calls the static programs make, read by a tracer and held against the guide's table of
them (doc/DOWNLOADS.md): strace for the programs this machine runs itself (x86-64 and i686),
qemu-user's -strace for the others. Each program runs the end-to-end case table under its tracer,
and twice more, for what the table does not reach: into a non-blocking pipe that fills, and with
MUSL_LOCPATH naming a folder for musl to look a locale up in. Machines that make the same calls
are one family, one row of the guide's table, which must give each machine measured here its
calls, and no two rows the same ones. On a mismatch the rows as measured are printed.

Usage: static_system_calls.py GUIDE GOLDEN (--machine NAME PROGRAM [EMULATOR WORD...])...
"""

import fcntl
import os
import platform
import re
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
HERE = Path(__file__).resolve().parent
import support  # noqa: E402

CASE_TABLE = HERE.parent / "end_to_end" / "run_cases.py"
# The programs this machine runs without an emulator, by their ELF e_machine: i386 and x86-64.
NATIVE_MACHINES = {3, 62}
# Small enough for the default list (1000 routes, about 30 KB) to fill it many times over.
PIPE_SIZE = 4096
# How long the non-blocking run may take to find its output full; it bounds a failure only.
FILL_WAIT = 120
# The tracers' words for a write refused because the output is full (EAGAIN).
FULL = "Resource temporarily unavailable"
# The cases whose conditions would bind the tracer rather than the program: the file-size limit
# stops strace writing its trace, and the log qemu-user opens takes the place of a closed
# standard output. (The cases that limit memory the case table leaves out under any tracer.)
BINDS_THE_TRACER = ("file-size limit", "standard output closed")
# What the guide's table starts with, and the words each of its rows names in backticks.
TABLE_HEADER = "| the static program for | makes these system calls |"
QUOTED = re.compile(r"`([^`]+)`")
# A system call's line: strace's (one process a file) and qemu-user's (the process's number first).
CALL = re.compile(r"^(?:\d+ )?([a-z_][a-z0-9_]*)\(")
# The tracer's start of the program itself, made before the program runs.
NOT_THE_PROGRAM = {"execve"}


def elf_machine(program):
    data = Path(program).read_bytes()[:20]
    return int.from_bytes(data[18:20], "little" if data[5] == 1 else "big")


def tracer(program, emulator, traces):
    """The words that start the program under its tracer, each process's calls written to a file
    of its own in traces."""
    if elf_machine(program) in NATIVE_MACHINES and platform.machine() == "x86_64":
        return ["strace", "--follow-forks", "--output-separately", "-qq", "-o", str(traces / "trace")]
    return [*emulator, "-strace", "-D", str(traces / "trace.%d")]


def traced_calls(traces):
    calls = set()
    for trace in traces.iterdir():
        for line in trace.read_text(errors="replace").splitlines():
            if (match := CALL.match(line)) and match[1] not in NOT_THE_PROGRAM:
                calls.add(match[1])
    return calls


def output_found_full(traces):
    return any(FULL in trace.read_text(errors="replace") for trace in traces.iterdir())


def run_into_full_pipe(command, traces, golden):
    """The default list into a non-blocking pipe, read only once the program has found it full,
    so that it must wait for its reader; returns what is wrong, if anything."""
    read_end, write_end = os.pipe()
    fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, PIPE_SIZE)
    fcntl.fcntl(write_end, fcntl.F_SETFL, fcntl.fcntl(write_end, fcntl.F_GETFL) | os.O_NONBLOCK)
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=write_end, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, LC_ALL="C"))
    os.close(write_end)
    give_up = time.monotonic() + FILL_WAIT
    while not output_found_full(traces) and process.poll() is None and time.monotonic() < give_up:
        time.sleep(0.01)
    full = output_found_full(traces)
    with os.fdopen(read_end, "rb") as reader:
        output = reader.read()
    status = process.wait()
    faults = [] if full else ["into a non-blocking pipe, no write was refused as the pipe filled"]
    if status != 0 or output != golden:
        faults.append(f"into a non-blocking pipe it exits with {status} and writes {len(output)} bytes, "
                      f"not the {len(golden)} of the default list")
    return faults


def measure(program, emulator, golden):
    """(the calls the program makes, what went wrong in its runs)."""
    with tempfile.TemporaryDirectory() as scratch:
        scratch = Path(scratch)
        table_traces, full_traces, locale_traces, locales = (scratch / name for name in
                                                              ("table", "full", "locale", "locales"))
        for folder in (table_traces, full_traces, locale_traces, locales):
            folder.mkdir()
        faults = []
        left_out = "|".join(re.escape(name) for name in BINDS_THE_TRACER)
        table = subprocess.run([sys.executable, str(CASE_TABLE), program, "--musl", f"--only=^(?!({left_out})$)",
                                *(f"--emulator={word}" for word in tracer(program, emulator, table_traces))],
                               capture_output=True, text=True)
        if table.returncode != 0:
            faults.append("the case table fails under its tracer:\n" + table.stdout + table.stderr)
        faults += run_into_full_pipe([*tracer(program, emulator, full_traces), program], full_traces, golden)
        # A locale that musl looks up in MUSL_LOCPATH's folder, asked for by an argument beyond
        # ASCII.
        without_locale = {name: value for name, value in os.environ.items() if name != "LANG" and not name.startswith("LC_")}
        lookup = subprocess.run([*tracer(program, emulator, locale_traces), program, "\u00c4rm".encode(), "1"],
                                capture_output=True, env=dict(without_locale, LANG="en_US.UTF-8", MUSL_LOCPATH=str(locales)))
        if lookup.returncode != 0:
            faults.append(f"with MUSL_LOCPATH set it exits with {lookup.returncode}")
        calls = traced_calls(table_traces) | traced_calls(full_traces) | traced_calls(locale_traces)
        return calls, faults


def readme_rows(readme):
    """[(machines, calls)], each a frozenset, from the guide's table."""
    lines = Path(readme).read_text().splitlines()
    if TABLE_HEADER not in lines:
        sys.exit(f"{readme} has no table that starts with {TABLE_HEADER!r}")
    rows = []
    for line in lines[lines.index(TABLE_HEADER) + 2:]:
        if not line.startswith("|"):
            break
        machines, calls = line.strip("|").split("|")
        rows.append((frozenset(QUOTED.findall(machines)), frozenset(QUOTED.findall(calls))))
    return rows


def table_faults(rows, measured):
    """What the guide's rows say that the programs measured here do not: a machine's calls, or
    two rows that are one family. A machine this build leaves out is not measured, and its row
    stands unchecked."""
    said = {machine: calls for machines, calls in rows for machine in machines}
    faults = [f"the guide's row for {machine} says {', '.join(sorted(said[machine])) if machine in said else 'nothing'}"
              for machine, calls in sorted(measured.items()) if said.get(machine) != calls]
    sets = [calls for _, calls in rows]
    faults += [f"the guide's rows for {', '.join(sorted(machines))} and another list the same calls: one family"
               for machines, calls in rows if sets.count(calls) > 1]
    return faults


def machines_of(words):
    """[(name, program, emulator words)] from the groups of the command line."""
    groups = []
    for word in words:
        if word == "--machine":
            groups.append([])
        elif groups:
            groups[-1].append(word)
        else:
            sys.exit(__doc__)
    if not groups or any(len(group) < 2 for group in groups):
        sys.exit(__doc__)
    return [(group[0], group[1], group[2:]) for group in groups]


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    readme, golden = sys.argv[1], Path(sys.argv[2]).read_bytes()
    if missing := support.missing_tool("strace"):
        return support.skip(missing)
    measured, results = {}, []
    notes = [f"left out under a tracer: {', '.join(BINDS_THE_TRACER)}"]
    for name, program, emulator in machines_of(sys.argv[3:]):
        calls, faults = measure(program, emulator, golden)
        results.append((f"{name} runs its cases under its tracer", faults))
        notes.append(f"{name}: {', '.join(sorted(calls))}")
        measured[name] = frozenset(calls)
    faults = table_faults(readme_rows(readme), measured)
    if faults:
        families = {}
        for name, calls in measured.items():
            families.setdefault(calls, []).append(name)
        faults += ["the table as measured here:", TABLE_HEADER, "|---|---|"]
        faults += [f"| {', '.join(f'`{m}`' for m in sorted(machines))} | {', '.join(f'`{c}`' for c in sorted(calls))} |"
                   for calls, machines in sorted(families.items(), key=lambda family: sorted(family[1]))]
    results.append(("the guide's table gives each machine measured here its calls, and no two rows the same ones",
                    faults))
    return support.finish("static_system_calls", results, notes)


if __name__ == "__main__":
    sys.exit(main())
