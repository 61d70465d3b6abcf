#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Runs tarvelin.exe under Wine: the end-to-end case table (with the Windows differences the
table names) and the Windows command-line cases below, each started by the test's own launcher
with an exact command line; the fatal report read back from a pseudoconsole; Ctrl+C and
Ctrl+Break sent while the program waits on a slow pipe; the write requests counted in Wine's
relay trace; and the program's own runtime under its own test. Wine gets a throwaway prefix and
one wineserver for the whole session.

Wine cannot show everything: where it cannot, the output says "not shown" and why; that never
counts as passed."""

import argparse
import dataclasses
import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402
from cases import (CASES, COMMAND_TAIL, HELP, NO_NUMBER, NOTHING, SINGLE_COUNT, TOO_MANY, VERSION,  # noqa: E402
                   WINDOWS_DIFFERENCES, Golden, Routes, case, overflow)
from support import check  # noqa: E402
from pe_image import Image  # noqa: E402

STAND_IN = b"\xfe"  # what the program makes of a character code page 437 lacks
# The program name every table case starts with: quoted, with a blank inside, so that a tail
# taken from the wrong place shows in every case. It is short, since a Windows command line holds
# at most 32,766 characters and the longest cases need nearly all of them.
PROGRAM_NAME = '"t t"'
REPORT_ATTRIBUTE = 0x07
PROMPT = "C:\\>"
PROMPT_ATTRIBUTE = 0x1E  # what the launcher colours the console with before the run
CONSOLE_ROWS = 25  # of the launcher's pseudoconsole
FLOOD_BYTES = 4000 * len(b"FLOOD LINE 0000\r\n")  # all that flood.exe writes
WRITE_LIKE = re.compile(r"^Write")

# Windows only: how the command line becomes the tail, and how the program writes. Each case
# runs with its whole command line, the program name included, as Unicode; the program sees it in
# code page 437.
WINDOWS_CASES = [
    ("tarvelin wan 5", case("unquoted program name", [], Routes(5, b"WAN"))),
    ('ta"r v"elin wan 5', case("program name with a quote in the middle", [], Routes(5, b"WAN"))),
    ("tarvelin\twan 5", case("tab after the program name", [], Routes(5, b"\tWAN"))),
    ("tarvelin \t \twan 5", case("blanks and tabs after the program name", [], TOO_MANY, status=1)),
    ("tarvelin" + "\t" * 32755, case("tabs after the program name make a tail too long", [], NOTHING, status=2,
                                     report=f"Error 15 at pgm-ctr: {COMMAND_TAIL}")),
    ('tarvelin "wan" 5', case("quotes in the tail stay", [], Routes(5, b'"WAN"'))),
    ('tarvelin \\"w\\an\\" 2', case("backslashes in the tail stay", [], Routes(2, b'\\"W\\AN\\"'))),
    ('"tarvelin wan 5', case("unclosed quote takes the whole line as the name", [], Golden("default.out"))),
    ("tarvelin wan\u2500 2", case("box character in code page 437", [], Routes(2, b"WAN\xc4"))),
    ("tarvelin wan\u20ac 2", case("character outside code page 437", [], Routes(2, b"WAN" + STAND_IN))),
    ("tarvelin wan\U0001F600 2", case("character beyond 16 bits is one stand-in", [], Routes(2, b"WAN" + STAND_IN))),
    ("tarvelin \uff1f", case("full-width question mark is no help request", [], Routes(1000, STAND_IN))),
    ("tarvelin \u263a", case("smiley is no control character", [], Routes(1000, STAND_IN))),
    # The help request is the only argument as the C runtime parts the line; quoted, it is a name.
    ("tarvelin\t-h \t", case("help request between tabs and blanks", [], HELP)),
    ('tarvelin "--help"', case("quoted help request is a name", [], Routes(1000, b'"--HELP"'))),
    ('"tar velin" --version', case("version request after a quoted program name", [], VERSION)),
    ("tarvelin --version --help", case("two requests are two names", [], NO_NUMBER, status=1)),
    # A full pipe in PIPE_NOWAIT mode takes nothing and says so with success: the run waits for
    # its slow reader, as on a blocking pipe, instead of calling the disk full.
    ("tarvelin", case("non-blocking pipe with a slow reader", [], Golden("default.out"), output="nowait")),
    # Wine takes nothing from a no-wait write larger than the pipe's free room, even when the pipe
    # is empty (real Windows takes part of it): a line longer than the buffer goes in smaller
    # pieces, in order. The reader never waits in ReadFile, whose waiting read Wine counts as room.
    ("tarvelin wan 2", case("non-blocking pipe of 1 byte", [], Routes(2, b"WAN"), output="nowait 1")),
    ("tarvelin " + "n" * 600 + " 2", case("non-blocking pipe of 512 bytes, longer lines", [], Routes(2, b"N" * 600),
                                         output="nowait 512")),
    ("tarvelin " + "n" * 4100 + " 2", case("non-blocking pipe of 4,096 bytes, longer lines", [], Routes(2, b"N" * 4100),
                                          output="nowait 4096")),
]
# Outputs the table names that Windows has no counterpart for here: the keyboard case is left to
# the console tests, Windows knows no file-size limit, and no SIGPIPE for a report whose reader left.
NOT_ON_WINDOWS = ("interrupted", "filelimit", "reportgone")


def windows_path(path):
    return "Z:" + str(path).replace("/", "\\")


def table_command_line(case):
    """The bytes of the table are code page 437 on DOS; here they go in as the characters they
    stand for, and the program must give the same bytes back."""
    tail = " ".join(arg.decode("cp437") for arg in case.args)
    return PROGRAM_NAME + (" " + tail if tail else "")


def table_cases():
    """The table as Windows runs it, with the differences applied, then Windows' own cases. The
    cases of a POSIX locale are left out: the command line is Unicode here."""
    for c in CASES:
        if c.output not in NOT_ON_WINDOWS and c.locale == "C":
            yield dataclasses.replace(c, **WINDOWS_DIFFERENCES.get(c.name, {})), table_command_line(c)
    for command_line, c in WINDOWS_CASES:
        yield c, command_line


class Wine:
    def __init__(self, scratch):
        self.environment = dict(os.environ, WINEPREFIX=str(scratch / "prefix"), WINEDEBUG="-all",
                                WINEDLLOVERRIDES="mscoree,mshtml=")
        self.environment.pop("DISPLAY", None)
        self.environment.pop("WAYLAND_DISPLAY", None)
        (scratch / "prefix").mkdir()

    def __enter__(self):
        subprocess.run(["wineserver", "-p"], env=self.environment, check=True)
        # The prefix made whole before the first case: left to the first program, Wine makes it
        # while that program starts, which on a busy machine can fail the program's own start.
        done = self.run("wineboot", "--init")
        if done.returncode != 0:
            sys.exit(f"FAIL wineboot could not make the prefix (status {done.returncode}): {done.stderr[-2000:]!r}")
        return self

    def __exit__(self, *exception):
        subprocess.run(["wineserver", "-k"], env=self.environment, check=False)

    def run(self, *argv, debug=None, stdout=subprocess.DEVNULL):
        """Standard error goes through a file: the services that the first run starts keep a
        pipe open long after the run, and reading it to its end would wait for them."""
        environment = dict(self.environment, WINEDEBUG=debug) if debug else self.environment
        with tempfile.TemporaryFile() as error:
            done = subprocess.run(["wine", *argv], env=environment, stdin=subprocess.DEVNULL, stdout=stdout,
                                  stderr=error, timeout=600, check=False)
            error.seek(0)
            done.stderr = error.read()
        return done


def write_job(folder, command_line, output):
    folder.mkdir(parents=True)
    (folder / "command_line").write_bytes(command_line.encode("utf-8"))
    (folder / "output").write_text(output)


def read_job(folder, name):
    path = folder / name
    return path.read_bytes() if path.exists() else None


def status_of(folder):
    text = read_job(folder, "status")
    return int(text) if text is not None else None


def report_problems(want, stderr):
    """Without a console the report goes to standard error, on a line of its own."""
    want_bytes = b"\r\n" + want.encode() + b"\r\n" if want else b""
    return [] if stderr == want_bytes else [f"standard error {stderr!r}, want {want_bytes!r}"]


def run_table(wine, launcher, program, scratch, only):
    jobs = scratch / "jobs"
    selected = support.select(table_cases(), only, name=lambda entry: entry[0].name)
    for number, (c, command_line) in enumerate(selected):
        write_job(jobs / f"{number:03d}", command_line, c.output)
    done = wine.run(launcher, "cases", windows_path(program), windows_path(jobs))
    if done.returncode != 0:
        return [("the launcher ran the case table", [f"launcher status {done.returncode}: {done.stderr[-500:]!r}"])]
    results = []
    for number, (c, _) in enumerate(selected):
        job = jobs / f"{number:03d}"
        problems = check(c, read_job(job, "stdout") or b"", status_of(job))
        problems += report_problems(c.report, read_job(job, "stderr"))
        results.append((c.name, problems))
    return results


def run_console_job(wine, launcher, program, job, command_line, output):
    write_job(job, command_line, output)
    done = wine.run(launcher, "console", windows_path(program), windows_path(job))
    return [] if done.returncode == 0 else [f"launcher status {done.returncode}: {done.stderr[-500:]!r}"]


def parse_screen(text):
    screen = {"rows": {}, "attrs": {}}
    for line in text.decode("utf-8").split("\n"):
        word, _, rest = line.partition(" ")
        if word == "cursor":
            screen["cursor"] = tuple(int(n) for n in rest.split())
        elif word == "attribute":
            screen["attribute"] = int(rest, 16)
        elif word in ("row", "attrs"):
            number, _, cells = rest.partition(" ")
            screen["rows" if word == "row" else "attrs"][int(number)] = (
                cells if word == "row" else [int(a, 16) for a in cells.split()])
    return screen


def report_on_console(wine, launcher, program, scratch, at_bottom):
    """The report on the line after the prompt, in attribute 7; the prompt's colour back in force
    and the cursor right behind the report; nothing on standard output or standard error. At the
    bottom of a full screen the screen scrolls up one line first."""
    how = "report-bottom" if at_bottom else "report"
    job = scratch / f"console-{how}"
    problems = run_console_job(wine, launcher, program, job, f"{PROGRAM_NAME} 99999", how)
    if problems:
        return problems
    report = overflow(SINGLE_COUNT)
    if status_of(job) != 2:
        problems.append(f"exit status {status_of(job)}, want 2")
    for stream in ("stdout", "stderr"):
        if read_job(job, stream) != b"":
            problems.append(f"{stream} holds {read_job(job, stream)!r}, want nothing")
    screen = parse_screen(read_job(job, "screen") or b"")
    rows = CONSOLE_ROWS
    want_rows = {row: "" for row in range(rows)}
    if at_bottom:
        want_rows.update({row: f"LINE {row + 1}" for row in range(rows - 2)})
    prompt_row = rows - 2 if at_bottom else 0
    want_rows[prompt_row] = PROMPT
    want_rows[prompt_row + 1] = report
    if screen["rows"] != want_rows:
        shown = {row: text for row, text in screen["rows"].items() if text}
        problems.append(f"screen rows {shown!r}, want {({r: t for r, t in want_rows.items() if t})!r}")
    if screen["attrs"].get(prompt_row) != [PROMPT_ATTRIBUTE] * len(PROMPT):
        problems.append(f"prompt attributes {screen['attrs'].get(prompt_row)!r}, want all {PROMPT_ATTRIBUTE:02x}")
    if screen["attrs"].get(prompt_row + 1) != [REPORT_ATTRIBUTE] * len(report):
        problems.append(f"report attributes {screen['attrs'].get(prompt_row + 1)!r}, want all {REPORT_ATTRIBUTE:02x}")
    if screen.get("attribute") != PROMPT_ATTRIBUTE:
        problems.append(f"attribute after the run {screen.get('attribute')}, want the prompt's {PROMPT_ATTRIBUTE:02x}")
    if screen.get("cursor") != (len(report), prompt_row + 1):
        problems.append(f"cursor at {screen.get('cursor')}, want {(len(report), prompt_row + 1)}")
    return problems


def break_key(wine, launcher, program, scratch, event):
    """First the control: a program with no handler of its own must be cut short by the event,
    else Wine did not deliver it and nothing is shown. Then the program: its whole output, and
    status 0 (Wine's status for a program that Ctrl+C ended is 0 too, so the bytes decide)."""
    control = scratch / f"{event}-control"
    problems = run_console_job(wine, launcher, launcher.with_name("flood.exe"), control, "flood", event)
    if problems:
        return "failed", problems
    sent = (read_job(control, "event") or b"").decode()
    if sent != "sent":
        return "not shown", [f"Wine cannot send {event} to a process group: GenerateConsoleCtrlEvent {sent}"]
    flood = read_job(control, "stdout") or b""
    if len(flood) >= FLOOD_BYTES:
        return "not shown", [f"Wine sent {event} but a program without a handler wrote on to the end"]
    job = scratch / event
    problems = run_console_job(wine, launcher, program, job, PROGRAM_NAME, event)
    if problems:
        return "failed", problems
    if (read_job(job, "event") or b"") != b"sent":
        problems.append(f"the event was {read_job(job, 'event')!r}")
    problems += check(CASES[0], read_job(job, "stdout") or b"", status_of(job), b"")
    return ("passed" if not problems else "failed"), problems


def write_requests(wine, program, scratch):
    """Each line is two WriteFile calls, and the program calls nothing else that writes. Wine's
    relay trace names every call made into kernel32, with its return address: the program's own
    calls return into its image (where its headers place it)."""
    lines = 3
    output = scratch / "relay.out"
    with open(output, "wb") as stdout:
        done = wine.run(program, "wan", str(lines - 1), debug="+relay", stdout=stdout)
    problems = check(dataclasses.replace(CASES[0], stdout=Routes(lines - 1, b"WAN")), output.read_bytes(),
                     done.returncode, b"")
    image = Image(Path(program).read_bytes())
    calls = re.findall(rb"Call KERNEL32\.(\w+)\(.*\) ret=([0-9a-f]+)\b", done.stderr)
    writes = [name.decode() for name, address in calls if WRITE_LIKE.search(name.decode())
              and image.image_base <= int(address, 16) < image.image_base + image.size_of_image]
    if writes != ["WriteFile"] * (2 * lines):
        problems.append(f"write calls {writes!r}, want WriteFile {2 * lines} times")
    return problems


def own_runtime(wine, runtime_test, scratch):
    """The memory copies and the heap that stand in for the C runtime."""
    output = scratch / "runtime.out"
    with open(output, "wb") as stdout:
        done = wine.run(runtime_test, stdout=stdout)
    said = output.read_bytes()
    return [] if done.returncode == 0 and said == b"runtime: ok\r\n" else [f"status {done.returncode}: {said!r}"]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program", help="the built tarvelin.exe")
    parser.add_argument("launcher", help="the tests' launcher.exe")
    parser.add_argument("-k", "--only", help="run only the table cases whose name matches this regular expression")
    options = parser.parse_args()
    missing = support.missing_tool("wine", "wineserver")
    if missing:
        return support.skip(f"{missing}: the Windows tests are skipped")
    program = Path(options.program).resolve()
    launcher = Path(options.launcher).resolve()
    not_shown = []
    with tempfile.TemporaryDirectory(prefix="tarvelin-wine-") as folder:
        scratch = Path(folder)
        with Wine(scratch) as wine:
            results = run_table(wine, launcher, program, scratch, options.only)
            if not options.only:
                results.append(("fatal report on the console",
                                report_on_console(wine, launcher, program, scratch, False)))
                results.append(("fatal report on the last row scrolls the console",
                                report_on_console(wine, launcher, program, scratch, True)))
                for event in ("ctrl-c", "ctrl-break"):
                    outcome, problems = break_key(wine, launcher, program, scratch, event)
                    # Wine delivers Ctrl+C, so a Ctrl+C it did not show is a broken set-up.
                    if outcome == "not shown" and event == "ctrl-break":
                        not_shown.append((f"{event} cannot stop the run", problems))
                    else:
                        results.append((f"{event} cannot stop the run", problems))
                results.append(("two write requests per line", write_requests(wine, program, scratch)))
                results.append(("the program's own runtime", own_runtime(wine, launcher.parent / "runtime_test.exe",
                                                                          scratch)))
    return support.finish("windows", results, not_shown=not_shown, where=" under Wine")


if __name__ == "__main__":
    sys.exit(main())
