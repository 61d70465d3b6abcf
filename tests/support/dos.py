# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What the DOS runners share: which cases of the end-to-end table a DOS command line can carry,
a headless DOSBox session, the text screen a DOSBox session dumped, and what the break keys'
control program, CONTROL.COM, writes."""

import os
import subprocess
from pathlib import Path

# A DOS command tail holds at most 126 characters after the program name's blank.
MAX_TAIL = 126
# Characters the batch file itself would interpret, or DOS cannot carry in a command line.
UNSAFE = set(b"<>|%\"\x00\r\n\x1a")
SCREEN_ROWS_TO_CHECK = 25

# CONTROL.COM (tests/dos/control.S) writes this line this often, then ends with this status,
# unless a break key stops it first.
CONTROL_LINE = b"CONTROL LINE\r\n"
CONTROL_LINES, CONTROL_COMPLETED = 2000, 3


class DosPrograms:
    """Where a DOS runner takes its programs from: TARVELIN.COM from the build folder, where the
    build leaves it beside the host's tarvelin, and the test programs from the DOS build's own
    folder."""

    def __init__(self, build, dos_build):
        self.build, self.dos_build = Path(build), Path(dos_build)

    def path(self, name):
        return (self.build if name == "TARVELIN.COM" else self.dos_build) / name


def fits_dos(case):
    """Whether a DOS command line carries the case's tail, and the case's output is one a batch
    file can redirect into."""
    tail = b" ".join(case.args)
    return (case.output in ("pipe", "file") and case.locale == "C" and len(tail) + 1 <= MAX_TAIL
            and not (set(tail) & UNSAFE))


def dosbox_config(commands, core):
    """A headless DOSBox session that carries out the autoexec commands and exits."""
    autoexec = "".join(command + "\n" for command in commands)
    return f"""[sdl]
usescancodes=false
[dosbox]
memsize=16
[cpu]
core={core}
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
tandy=off
[autoexec]
{autoexec}exit
"""


def run_dosbox(folder, commands, seconds, core="normal"):
    """Runs the commands in one headless DOSBox session, its settings and home in the folder, for
    at most this many seconds. DOSBox's own exit status is always 0: what the session did is told
    by the files it left."""
    config = folder / "dosbox.conf"
    config.write_text(dosbox_config(commands, core))
    environment = dict(os.environ, HOME=str(folder), SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run(["timeout", str(seconds), "dosbox", "-conf", str(config), "-exit"], env=environment,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)


def screen_problems(dump, report):
    """The fatal report must stand alone at the start of row 1 (the row after the cursor, which
    CLS left at the top), and the rest of the screen must be empty. dump is the text SCREEN.COM
    wrote, or None when there is none."""
    if dump is None:
        return ["no screen dump"]
    rows = [row.rstrip(b" ") for row in dump.split(b"\r\n")][:SCREEN_ROWS_TO_CHECK]
    want = [b""] * max(len(rows), 2)
    if report:
        want[1] = report.encode()
    if rows != want:
        shown = [row for row in rows if row]
        return [f"screen shows {shown!r}, want {[w for w in want if w]!r}"]
    return []
