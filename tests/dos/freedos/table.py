# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The case table on FreeDOS: every case that fits a DOS command line, byte for byte with its
ERRORLEVEL, on QEMU's default processor and on a 486; and the fatal report on the screen,
whatever the output is redirected to, and on the last row."""

from cases import CASES, on_dos
from support import expected_bytes
from support.dos import fits_dos

from freedos.qemu import COLUMNS, ROWS, Boot, unfinished
from freedos.runs import after_run, run_lines, run_problems, screen_problems


def table_cases():
    return [c for c in on_dos(CASES) if fits_dos(c)]


def report_variants():
    """The fatal report whatever the output was redirected to: the console, NUL, the serial port."""
    overflow = b"TARVELIN 99999"
    return [("R_CON", overflow), ("R_NUL", overflow + b" > NUL"), ("R_COM", overflow + b" > COM1")]


def table_boot(cpu):
    batch = []
    for number, case in enumerate(table_cases()):
        tail = b" ".join(case.args)
        batch += run_lines(b"C%03d" % number, b"TARVELIN" + (b" " + tail if tail else b""))
    for name, command in report_variants():
        batch += [b"PAINT", command] + after_run(name.encode())
    # The report on the last row: the screen scrolls up first, so the report gets a row of its own.
    batch += [b"PAINT"] + [b"ECHO LINE %d" % n for n in range(1, 31)]
    batch += [b"TARVELIN 99999 > NUL"] + after_run(b"R_LAST")
    return Boot(f"case table on {cpu or 'the default processor'}", batch, programs=("TARVELIN.COM", "PAINT.COM", "CELLS.COM"),
                cpu=cpu)


def check_table(session, cpu):
    where = f" ({cpu})" if cpu else ""
    problems = unfinished(session)
    if problems:
        yield f"the case table{where}", problems
        return
    for number, case in enumerate(table_cases()):
        name = "C%03d" % number
        yield case.name + where, run_problems(session, name, expected_bytes(case.stdout), case.status, case.report)
    report = "Error 6 at pgm-ctr: 30"
    for name, command in report_variants():
        problems = screen_problems(session.output(name + ".SCR"), report)
        if session.status(name) != 2:
            problems.append(f"ERRORLEVEL {session.status(name)}, want 2")
        yield f"fatal report on the screen for {command.decode()}{where}", problems
    dump = session.output("R_LAST.SCR")
    last = ROWS - 1
    yield f"fatal report on the last row scrolls the screen{where}", \
        screen_problems(dump, report, report_row=last, painted_rows=[]) + last_rows_problems(dump)


def last_rows_problems(dump):
    if not dump or len(dump) < ROWS * COLUMNS * 2:
        return []
    rows = [dump[r * COLUMNS * 2:(r + 1) * COLUMNS * 2:2].rstrip(b" ") for r in range(ROWS)]
    want = [b"LINE 30", b""]
    return [] if rows[-3:-1] == want else [f"rows above the report {rows[-3:-1]!r}, want {want!r}"]


def table_tests(run, pool, scratch):
    jobs = {cpu: pool.submit(run, table_boot(cpu)) for cpu in ("", "486")}
    for cpu, job in jobs.items():
        yield from check_table(job.result(), cpu)
