# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What one run of a FreeDOS boot left behind, and the batch lines that keep it: its output, its
ERRORLEVEL and its text screen, cell by cell (CELLS.COM), on a screen that PAINT.COM painted
first, so that whatever the run wrote on it shows."""

from cases import CASES
from support import differ, expected_bytes

from freedos.qemu import COLUMNS, ROWS

REPORT_ATTRIBUTE = 0x07
PAINTED = 0x1E  # the attribute PAINT.COM leaves on every cell
DEFAULT = expected_bytes(CASES[0].stdout)  # what a run with the defaults writes
DEFAULT_HEADER = DEFAULT.split(b"\r\n")[0]


def run_lines(name, command):
    """The command with its output into O\\name.OUT and its ERRORLEVEL into O\\name.ST, on a freshly
    painted screen that CELLS.COM then keeps in O\\name.SCR."""
    return [b"PAINT", command + b" > O\\" + name + b".OUT"] + after_run(name)


def after_run(name):
    return [b"ECHO %ERRORLEVEL% > O\\" + name + b".ST", b"CELLS > O\\" + name + b".SCR"]


def screen_problems(dump, report, report_row=1, painted_rows=None):
    """The screen PAINT.COM left, with nothing on it but the report: at the start of its row (the
    one after the cursor's), in attribute 07h, and the cursor right behind it. painted_rows are
    the rows that must still be as painted (all but the report's when None)."""
    if dump is None or len(dump) != ROWS * COLUMNS * 2 + 2:
        return [f"no screen dump ({0 if dump is None else len(dump)} bytes)"]
    cells = [(dump[i], dump[i + 1]) for i in range(0, ROWS * COLUMNS * 2, 2)]
    rows = [cells[r * COLUMNS:(r + 1) * COLUMNS] for r in range(ROWS)]
    cursor = int.from_bytes(dump[-2:], "little")
    problems = []
    text = report.encode()
    if report:
        shown = bytes(c for c, _ in rows[report_row]).rstrip(b" ")
        if shown != text:
            problems.append(f"row {report_row} shows {shown!r}, want {text!r}")
        colours = {a for _, a in rows[report_row][:len(text)]}
        if colours != {REPORT_ATTRIBUTE}:
            problems.append(f"the report's attributes are {sorted(colours)}, want [{REPORT_ATTRIBUTE}]")
        want_cursor = report_row * COLUMNS + len(text)
    else:
        want_cursor = 0
    if cursor != want_cursor:
        problems.append(f"cursor at row {cursor // COLUMNS}, column {cursor % COLUMNS}, "
                        f"want row {want_cursor // COLUMNS}, column {want_cursor % COLUMNS}")
    for r in painted_rows if painted_rows is not None else range(ROWS):
        if report and r == report_row:
            continue
        if any(cell != (0x20, PAINTED) for cell in rows[r]):
            problems.append(f"row {r} changed: {bytes(c for c, _ in rows[r]).rstrip()!r}")
    return problems


def run_problems(session, name, want, status, report):
    problems = [f"output {p}" for p in differ(session.output(name + ".OUT"), want)]
    if session.status(name) != status:
        problems.append(f"ERRORLEVEL {session.status(name)}, want {status}")
    return problems + screen_problems(session.output(name + ".SCR"), report)
