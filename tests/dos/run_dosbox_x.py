#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Runs TARVELIN.COM under DOSBox-X (the npm package `emulators`, DOSBox-X as WebAssembly under
Node) where DOSBox cannot: on an 8086, an 80186 and an 80286, which the program must refuse, and
on an 80386 and an 80486, where it must write what the POSIX build writes; with Ctrl+C and
Ctrl+Break pressed during a run; with too little memory; and with DOS critical errors on its
writes. Each session runs one generated batch file; the host compares the files it left behind.

A session in which the emulator itself crashes (it has been seen to, now and then, more often on a
busy machine) is run again, up to CRASH_ATTEMPTS times in all, and the output says so; a session that ran to its end, finished or not, is never run
again, whatever it produced."""

import argparse
import base64
import json
import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402
from cases import CASES, HEADER_LINE  # noqa: E402
from support import differ  # noqa: E402
from support.dos import CONTROL_COMPLETED, CONTROL_LINE, CONTROL_LINES, DosPrograms, fits_dos, screen_problems  # noqa: E402

# The emulator's driver, from the checkout's root; it runs from the build folder's copy, beside the
# emulator package (support.npm_folder).
NODE_PACKAGE = "tests/dos/node"
NODE_SCRIPTS = [f"{NODE_PACKAGE}/session.js"]
# A bound for a batch that hangs, which holds on two busy processors; a session ends as soon as its
# batch does.
SESSION_SECONDS = 600
# A crash of the emulator is no answer of the program: such a session is run again, this often in all.
CRASH_ATTEMPTS = 3
DONE = "DONE.TXT"
# Everything the programs write goes to the printer, which the emulator writes into this file:
# redirections into disk files now and then crash the emulator when a program ends.
PRINTER = "LPT1.TXT"

CTRL, KEY_C, PAUSE = 341, 67, 284
CTRL_C, CTRL_BREAK = (CTRL, KEY_C), (CTRL, PAUSE)
BREAK_ECHO = b"^C\r\n"  # what the DOS writes to standard output when it acts on a break

NO_386 = b"No 80386+"
OLD_PROCESSORS = {"8086": "8086", "80186": "80186", "286": "80286"}
NEW_PROCESSORS = {"386": "80386", "486": "80486"}


class Session:
    """What one DOSBox-X session left on drive C, and what its console showed."""

    def __init__(self, raw):
        self.finished = raw["finished"]
        self.pressed = raw["pressed"]
        self.console = raw["console"]
        self.files = {name.upper(): base64.b64decode(data) for name, data in raw["files"].items()}

    def file(self, name):
        return self.files.get(name.upper())

    def output(self, name):
        """What the command captured under this name wrote, or None when it did not end."""
        found = re.search(rb"#### " + name.encode() + rb" ####\r\n(.*?)#### " + name.encode() + rb" status \d ####\r\n",
                          self.file(PRINTER) or b"", re.S)
        return found.group(1) if found else None

    def status(self, name):
        found = re.search(rb"#### " + name.encode() + rb" status (\d) ####", self.file(PRINTER) or b"")
        return int(found.group(1)) if found else None


class Emulator:
    def __init__(self, programs, scratch, node_folder):
        self.programs = programs
        self.node_folder = node_folder
        self.scratch = Path(scratch)
        self.notes = []

    def program(self, name):
        return self.programs.path(name).read_bytes()

    def run(self, title, cputype, programs, batch, keys=None, cycles="max"):
        files = {name: self.program(name) for name in programs}
        lines = [b"@ECHO OFF"] + batch + [b"ECHO done > " + DONE.encode()]
        job = {"cputype": cputype, "cycles": cycles, "doneFile": DONE,
               "timeoutMs": SESSION_SECONDS * 1000, "keys": keys,
               "batch": base64.b64encode(b"".join(line + b"\r\n" for line in lines)).decode(),
               "files": {name: base64.b64encode(data).decode() for name, data in files.items()}}
        job_file = self.scratch / (re.sub(r"\W+", "_", title) + ".json")
        job_file.write_text(json.dumps(job))
        for attempt in range(1, CRASH_ATTEMPTS + 1):
            result_file = job_file.with_suffix(".out")
            result_file.unlink(missing_ok=True)
            result = subprocess.run(["node", str(self.node_folder / "session.js"), str(job_file), str(result_file)],
                                    capture_output=True, timeout=SESSION_SECONDS + 60, check=False)
            session = Session(json.loads(result_file.read_text())) if result.returncode == 0 and result_file.exists() else None
            # Only a crash of the emulator itself is tried again: a batch that did not finish may be
            # the program's own fault, and so is anything it wrote.
            if session is not None:
                return session
            self.notes.append(f"note: the {title} session crashed (attempt {attempt} of {CRASH_ATTEMPTS}): {crash_reason(result)}")
        return None


def captured(name, command):
    """The command with its standard output to the printer, between two marks that name it, the
    second with its exit status. DOSBox-X's own exit status says nothing, so the batch tests
    ERRORLEVEL, highest first."""
    mark = b"ECHO #### " + name + b" "
    lines = [mark + b"####> LPT1", command + b" > LPT1"]
    for status in (3, 2, 1):
        lines.append(b"IF ERRORLEVEL %d GOTO S%d%s" % (status, status, name))
    lines += [mark + b"status 0 ####> LPT1", b"GOTO E" + name]
    for status in (3, 2, 1):
        lines += [b":S%d%s" % (status, name), mark + b"status %d ####> LPT1" % status, b"GOTO E" + name]
    return lines + [b":E" + name]


def crash_reason(result):
    # Node prints the failing source line before the error itself; the error is what tells.
    lines = [line.strip() for line in result.stderr.decode(errors="replace").splitlines()
             if re.match(r"\s*(Aborted|\w*Error)", line)]
    return f"(exit status {result.returncode}) " + (" | ".join(lines[:2]) or "no message")


def unfinished(session):
    if session is None:
        return [f"the emulator crashed on all {CRASH_ATTEMPTS} attempts"]
    if not session.finished:
        return [f"the batch did not finish within {SESSION_SECONDS} s", f"console: {session.console[-400:]!r}"]
    return []


# ----- processors ------------------------------------------------------------------------------

# What the POSIX program answers as the only argument with its help screen or version.
SYSTEM_REQUESTS = [[b"--help"], [b"-h"], [b"--version"]]


def posix_bytes(tarvelin, tail):
    args = tail.split(b" ") if tail else []
    # In the C locale, where the POSIX program takes the arguments' bytes as DOS does.
    result = subprocess.run([tarvelin] + [a for a in args if a], capture_output=True, check=False,
                            env=dict(os.environ, LC_ALL="C"))
    return result.stdout, result.returncode


def processor_batch(old, tails):
    lines = captured(b"CPU", b"CPUTYPE") + captured(b"V0", b"VECTOR")
    if old:
        lines += [b"CLS", b"SCREEN", b"COPY SCREEN.TXT S0.SCR > NUL"] + captured(b"T", b"TARVELIN")
        lines += [b"SCREEN", b"COPY SCREEN.TXT S1.SCR > NUL"] + captured(b"V1", b"VECTOR")
        return lines
    for number, tail in enumerate(tails):
        lines += captured(b"C%03d" % number, b"TARVELIN" + (b" " + tail if tail else b""))
    return lines


def check_processor(session, cputype, tails, tarvelin):
    problems = unfinished(session)
    if problems:
        return problems
    want_name = (OLD_PROCESSORS | NEW_PROCESSORS)[cputype]
    if session.output("CPU") != want_name.encode():
        return [f"the emulator runs a {session.output('CPU')!r}, not the {want_name} asked for"]
    if cputype in OLD_PROCESSORS:
        problems += [f"output {p}" for p in differ(session.output("T"), NO_386)]
        if session.status("T") != 2:
            problems.append(f"exit status {session.status('T')}, want 2")
        if session.file("S1.SCR") != session.file("S0.SCR") or not session.file("S0.SCR"):
            problems.append("the screen changed")
        if session.output("V1") != session.output("V0") or len(session.output("V0") or b"") != 4:
            problems.append(f"Ctrl+Break vector {session.output('V0')!r} became {session.output('V1')!r}")
        return problems
    for number, tail in enumerate(tails):
        want, want_status = posix_bytes(tarvelin, tail)
        name = f"C{number:03d}"
        problems += [f"tail {tail!r}: {p}" for p in differ(session.output(name), want)]
        if session.status(name) != want_status:
            problems.append(f"tail {tail!r}: exit status {session.status(name)}, want {want_status}")
    return problems


def processor_tests(emulator, pool, tarvelin):
    # Not the tails whose one word the POSIX program answers in its system's way: DOS takes it as a name.
    tails = sorted({b" ".join(c.args) for c in CASES if fits_dos(c) and b" ".join(c.args).split() not in SYSTEM_REQUESTS})
    jobs = {}
    for cputype in (*OLD_PROCESSORS, *NEW_PROCESSORS):
        batch = processor_batch(cputype in OLD_PROCESSORS, tails)
        jobs[cputype] = pool.submit(emulator.run, f"processor {cputype}", cputype,
                                    ["TARVELIN.COM", "CPUTYPE.COM", "VECTOR.COM", "SCREEN.COM"], batch)
    for cputype, job in jobs.items():
        want = "refused" if cputype in OLD_PROCESSORS else "the POSIX build's bytes"
        yield f"{(OLD_PROCESSORS | NEW_PROCESSORS)[cputype]}: {want}", check_processor(job.result(), cputype, tails, tarvelin)


# ----- the break keys --------------------------------------------------------------------------

# A speed at which a default run lasts a few seconds, so that every key lands during it (the
# run writes its list in well under a second at 3000 cycles).
BREAK_CYCLES = "fixed 100"
RUN_KEYS = (CTRL_C, CTRL_BREAK) * 3


def key_plan(presses):
    return {"afterFile": "GO.TXT", "presses": [list(p) for p in presses], "gapMs": 300, "settleMs": 300}


def break_batch(program):
    lines = [b"BREAKON"] + captured(b"V0", b"VECTOR") + [b"ECHO go > GO.TXT"]
    return lines + captured(b"RUN", program) + captured(b"V1", b"VECTOR")


def write_boundaries(data):
    """The offsets between the run's write requests: each line's text, then its line end."""
    cuts, at = {0}, 0
    for line in data.split(b"\r\n")[:-1]:
        at += len(line)
        cuts.add(at)
        at += 2
        cuts.add(at)
    return cuts


def without_echoes(got, boundaries):
    """The output without the DOS's break echoes, how many there were, and how many of them stood
    anywhere but between two write requests."""
    rest, echoes, misplaced, at = b"", 0, 0, 0
    while (found := got.find(BREAK_ECHO, at)) >= 0:
        rest += got[at:found]
        echoes += 1
        misplaced += len(rest) not in boundaries
        at = found + len(BREAK_ECHO)
    return rest + got[at:], echoes, misplaced


def unpressed(session, presses):
    problems = unfinished(session)
    if not problems and session.pressed != len(presses):
        problems.append(f"{session.pressed} of {len(presses)} keys pressed: the run's start was not seen")
    return problems


def check_control(session, key):
    problems = unpressed(session, [key])
    if problems:
        return problems
    out = session.output("RUN") or b""
    lines = out[:-len(BREAK_ECHO)].count(CONTROL_LINE)
    if session.status("RUN") == CONTROL_COMPLETED or not 0 < lines < CONTROL_LINES \
            or out != CONTROL_LINE * lines + BREAK_ECHO:
        problems.append(f"the key did not stop it: status {session.status('RUN')}, {len(out)} bytes ending {out[-30:]!r}")
    return problems


def check_held_off(session, tarvelin):
    problems = unpressed(session, RUN_KEYS)
    if problems:
        return problems
    want, _ = posix_bytes(tarvelin, b"")
    rest, echoes, misplaced = without_echoes(session.output("RUN") or b"", write_boundaries(want))
    problems += [f"output without the echoes {p}" for p in differ(rest, want)]
    presses = RUN_KEYS.count(CTRL_C)
    if echoes != presses or misplaced:
        problems.append(f"{echoes} break echoes ({misplaced} inside a write), want one for each of the "
                        f"{presses} Ctrl+C and none for Ctrl+Break")
    if session.status("RUN") != 0:
        problems.append(f"exit status {session.status('RUN')}, want 0")
    if session.output("V1") != session.output("V0") or len(session.output("V0") or b"") != 4:
        problems.append(f"Ctrl+Break vector {session.output('V0')!r} became {session.output('V1')!r}")
    return problems


def break_tests(emulator, pool, tarvelin):
    programs = ["BREAKON.COM", "VECTOR.COM"]
    controls = {name: (key, pool.submit(emulator.run, f"control {name}", "386", programs + ["CONTROL.COM"],
                                        break_batch(b"CONTROL"), keys=key_plan([key]), cycles=BREAK_CYCLES))
                for name, key in (("Ctrl+C", CTRL_C), ("Ctrl+Break", CTRL_BREAK))}
    run = pool.submit(emulator.run, "break keys", "386", programs + ["TARVELIN.COM"], break_batch(b"TARVELIN"),
                      keys=key_plan(RUN_KEYS), cycles=BREAK_CYCLES)
    for name, (key, job) in controls.items():
        yield f"{name} stops a program without handlers", check_control(job.result(), key)
    yield "Ctrl+C and Ctrl+Break cannot stop a run", check_held_off(run.result(), tarvelin)


# ----- critical errors -------------------------------------------------------------------------

# The error number that each DOS critical error must give, 00h to 0Ch.
CRITICAL_ERRORS = (70, 68, 71, 51, 72, 51, 72, 72, 72, 27, 72, 72, 57)


def critical_tests(emulator, pool, tarvelin):
    batch = [b"CRITICAL"]
    for code in range(len(CRITICAL_ERRORS)):
        name = b"E%02X" % code
        batch += [b"CLS"] + captured(name, b"TARVELIN") + [b"SCREEN", b"COPY SCREEN.TXT " + name + b".SCR > NUL"]
    session = emulator.run("critical errors", "386", ["CRITICAL.COM", "TARVELIN.COM", "SCREEN.COM"], batch)
    problems = unfinished(session)
    for code, number in enumerate(CRITICAL_ERRORS if not problems else ()):
        name = f"E{code:02X}"
        found = screen_problems(session.file(f"{name}.SCR"), f"Error {number} at pgm-ctr: {HEADER_LINE}")
        if session.output(name) != b"" or session.status(name) != 2:
            found.append(f"wrote {session.output(name)!r}, exit status {session.status(name)}, want nothing and 2")
        problems += [f"critical error {code:02X}h: {p}" for p in found]
    yield "each critical error named by its error number", problems


# ----- too little memory -----------------------------------------------------------------------

def memory_tests(emulator, pool, tarvelin):
    session = emulator.run("memory", "386", ["LOADER.COM", "TARVELIN.COM"],
                           captured(b"SMALL", b"LOADER") + captured(b"FULL", b"LOADER FULL"))
    problems = unfinished(session)
    if not problems:
        problems += [f"output {p}" for p in differ(session.output("SMALL"), b"Program too big")]
        if session.status("SMALL") != 2:
            problems.append(f"exit status {session.status('SMALL')}, want 2")
        want, _ = posix_bytes(tarvelin, b"")
        if session.output("FULL") != want or session.status("FULL") != 0:
            problems.append(f"with all the memory free the loader's run gave status {session.status('FULL')}")
    yield "too little memory refused with status 2", problems


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="the build folder: TARVELIN.COM and tarvelin")
    parser.add_argument("dos_build", help="the DOS build's folder, with the DOS test programs")
    parser.add_argument("-k", "--only", help="run only the groups whose name matches this regular expression")
    parser.add_argument("--install", action="store_true",
                        help="install the emulator package from the lock file first when it is missing (npm ci)")
    options = parser.parse_args()
    missing = support.missing_tool("node")
    if missing:
        return support.skip(f"{missing}: the DOSBox-X tests are skipped")
    node_folder = Path(options.build) / "npm" / NODE_PACKAGE
    if options.install:
        node_folder, why, problem = support.npm_folder(options.build, NODE_PACKAGE, NODE_SCRIPTS)
        if why:
            return support.skip(f"{why}: the DOSBox-X tests are skipped")
        if problem:
            print(f"{problem}\nthe emulator package could not be installed: the DOSBox-X tests fail")
            return 1
    if not (node_folder / "node_modules" / "emulators" / "package.json").exists():
        return support.skip(f"the npm package emulators is not installed in {node_folder} (--install does it): "
                            "the DOSBox-X tests are skipped")
    groups = {"processors": processor_tests, "break keys": break_tests, "memory": memory_tests,
              "critical errors": critical_tests}
    selected = support.select(groups.items(), options.only, name=lambda group: group[0])
    results = []
    with tempfile.TemporaryDirectory() as scratch, ThreadPoolExecutor(max_workers=support.processors()) as pool:
        emulator = Emulator(DosPrograms(options.build, options.dos_build), scratch, node_folder)
        for _, group in selected:
            results += list(group(emulator, pool, str(Path(options.build) / "tarvelin")))
    return support.finish("dosbox-x", results, notes=emulator.notes)


if __name__ == "__main__":
    sys.exit(main())
