#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Runs TARVELIN.COM under DOSBox, headless: the end-to-end case table of the POSIX build (every
case that fits a DOS command line), the core's case tables (TESTCORE.COM), a write that DOS
refuses, and the start-up refusals for too little memory and an old DOS. One generated batch file runs everything in one DOSBox
session; the host then compares the files the batch left behind."""

import argparse
import os
import shutil
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402
from cases import CASES, HEADER_LINE, SINGLE_COUNT, Routes, case, on_dos, overflow  # noqa: E402
from support import check  # noqa: E402
from support.dos import SCREEN_ROWS_TO_CHECK, DosPrograms, fits_dos, run_dosbox, screen_problems  # noqa: E402

# A bound for a batch that hangs, which holds on two busy processors.
DOSBOX_SECONDS = 900
# Tail counts beyond the field's 127 bytes that TAILEXEC.COM hands over with the tail " WAN 2"
# and blanks: the run reads the field alone.
TAIL_COUNTS = (b"80", b"C8", b"FF")
case_of_tail = case("hand-made tail count", [], Routes(2, b"WAN"))


def batch_for(cases):
    lines = [b"@ECHO OFF"]
    # The Ctrl+Break vector, before any run and after runs that end normally, with the help
    # screen, with a parameter error and through the fatal stop: each must leave it as it was.
    lines += [b"VECTOR > O\\V0.BIN"]
    for number, tail in enumerate([b"1", b"?", b"A B", b"99999"], start=1):
        lines += [b"TARVELIN " + tail + b" > NUL", b"VECTOR > O\\V%d.BIN" % number]
    for number, case in enumerate(cases):
        name = b"O\\C%03d" % number
        tail = b" ".join(case.args)
        lines += [b"CLS", b"TARVELIN" + (b" " + tail if tail else b"") + b" > " + name + b".OUT"]
        lines += status_capture(name)
        lines += [b"SCREEN", b"COPY SCREEN.TXT " + name + b".SCR > NUL"]
    # The report on the last row: the screen scrolls up first, so the report still gets a line
    # of its own.
    lines += [b"CLS"] + [b"ECHO LINE %d" % number for number in range(1, 31)]
    lines += [b"TARVELIN 99999 > NUL", b"SCREEN", b"COPY SCREEN.TXT O\\BOTTOM.SCR > NUL"]
    # Core case tables in 16-bit code.
    lines += [b"TESTCORE > O\\CORE.OUT"]
    # A write DOS refuses: appending to a file on a CD-ROM is access denied.
    lines += [b"CLS", b"TARVELIN >> D:\\EXIST.TXT"]
    lines += status_capture(b"O\\CDROM") + [b"SCREEN", b"COPY SCREEN.TXT O\\CDROM.SCR > NUL"]
    # Too little memory: LOADFIX holds all but about 60 KiB of conventional memory, so the block
    # cannot grow to what the program needs. (LOADFIX adds lines of its own and keeps no status.)
    lines += [b"LOADFIX -570 TARVELIN > O\\SMALL.OUT"]
    # A hand-made EXEC whose tail count says more than the 127-byte field holds.
    for count in TAIL_COUNTS:
        lines += [b"TAILEXEC %s > O\\T%s.OUT" % (count, count)] + status_capture(b"O\\T" + count)
    # An old DOS: the start-up check refuses before the run begins.
    lines += [b"VER SET 1 0", b"TARVELIN > O\\OLDDOS.OUT"]
    lines += status_capture(b"O\\OLDDOS") + [b"VER SET 5 0"]
    lines += [b"ECHO done > O\\DONE.TXT"]
    return b"".join(line + b"\r\n" for line in lines)


def status_capture(name):
    # DOSBox's own exit status is always 0, so each ERRORLEVEL is kept in a file inside the batch,
    # tested highest first. (The shell opens a redirection even when the IF is false, so every
    # ECHO into the file stands behind a jump instead.)
    label = name.split(b"\\")[-1]
    return [b"IF ERRORLEVEL 2 GOTO L2" + label, b"IF ERRORLEVEL 1 GOTO L1" + label,
            b"ECHO 0 > " + name + b".ST", b"GOTO LE" + label,
            b":L2" + label, b"ECHO 2 > " + name + b".ST", b"GOTO LE" + label,
            b":L1" + label, b"ECHO 1 > " + name + b".ST",
            b":LE" + label]


def read_status(path):
    return int(path.read_text().strip()) if path.exists() else None


def read(path):
    return path.read_bytes() if path.exists() else None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="the build folder, with TARVELIN.COM")
    parser.add_argument("dos_build", help="the DOS build's folder, with the test programs TESTCORE, SCREEN, VECTOR and TAILEXEC")
    options = parser.parse_args()
    programs = DosPrograms(options.build, options.dos_build)
    missing = support.missing_tool("dosbox")
    if missing:
        return support.skip(f"{missing}: the DOS tests are skipped")
    cases = support.select([c for c in on_dos(CASES) if fits_dos(c)], None)
    with tempfile.TemporaryDirectory() as scratch:
        if os.environ.get("TARVELIN_KEEP_DOS"):
            scratch = tempfile.mkdtemp(prefix="tarvelin-dos-")
            print(f"keeping the DOS folder in {scratch}")
        folder = Path(scratch) / "c"
        drive_d = Path(scratch) / "d"
        (folder / "O").mkdir(parents=True)
        drive_d.mkdir()
        (drive_d / "EXIST.TXT").write_bytes(b"kept\r\n")
        for program in ("TARVELIN.COM", "TESTCORE.COM", "SCREEN.COM", "VECTOR.COM", "TAILEXEC.COM"):
            shutil.copy(programs.path(program), folder / program)
        (folder / "RUN.BAT").write_bytes(batch_for(cases))
        run_dosbox(Path(scratch), [f'mount c "{folder}"', f'mount d "{drive_d}" -t cdrom', "c:", "call RUN.BAT"],
                   DOSBOX_SECONDS)
        out = folder / "O"
        if not (out / "DONE.TXT").exists():
            print(f"FAIL the DOSBox session did not finish its batch within {DOSBOX_SECONDS} s")
            return 1
        results = []
        for number, case in enumerate(cases):
            name = f"C{number:03d}"
            problems = support.check(case, read(out / f"{name}.OUT") or b"", read_status(out / f"{name}.ST"))
            problems += screen_problems(read(out / f"{name}.SCR"), case.report)
            results.append((case.name, problems))
        core = (read(out / "CORE.OUT") or b"").decode("latin-1")
        results.append(("core case tables in 16-bit code",
                        [] if core.endswith(" 0 failed\r\n") else [f"TESTCORE printed {core!r}"]))
        cdrom = []
        if read_status(out / "CDROM.ST") != 2:
            cdrom.append(f"exit status {read_status(out / 'CDROM.ST')}, want 2")
        cdrom += screen_problems(read(out / "CDROM.SCR"), f"Error 75 at pgm-ctr: {HEADER_LINE}")
        if (drive_d / "EXIST.TXT").read_bytes() != b"kept\r\n":
            cdrom.append("the file on the CD-ROM changed")
        results.append(("write refused by DOS", cdrom))
        bottom = (read(out / "BOTTOM.SCR") or b"").split(b"\r\n")
        rows = [row.rstrip(b" ") for row in bottom][:SCREEN_ROWS_TO_CHECK]
        want = [b"LINE 30", b"", overflow(SINGLE_COUNT).encode()]
        results.append(("report on the last row scrolls the screen",
                        [] if rows[-3:] == want else [f"last rows {rows[-3:]!r}, want {want!r}"]))
        vectors = [read(out / f"V{number}.BIN") or b"" for number in range(5)]
        results.append(("Ctrl+Break vector restored at every exit",
                        [] if len(vectors[0]) == 4 and len(set(vectors)) == 1 else [f"vectors {vectors!r}"]))
        small = read(out / "SMALL.OUT") or b""
        at = small.find(b"Program too big")
        results.append(("too little memory refused", [] if at >= 0 and small[at + 15:at + 17] != b"\r\n"
                                                  and b"Creating" not in small else [f"printed {small!r}"]))
        for count in TAIL_COUNTS:
            name = f"T{count.decode()}"
            results.append((f"tail count {count.decode()}h reads no further than the field",
                            check(case_of_tail, read(out / f"{name}.OUT") or b"", read_status(out / f"{name}.ST"), b"")))
        old = read(out / "OLDDOS.OUT")
        results.append(("old DOS refused", [] if old == b"No DOS 2.0+" and read_status(out / "OLDDOS.ST") == 0
                                            else [f"printed {old!r}, status {read_status(out / 'OLDDOS.ST')}"]))
    return support.finish("dos", results)


if __name__ == "__main__":
    sys.exit(main())
