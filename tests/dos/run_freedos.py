#!/usr/bin/env python3
"""Runs TARVELIN.COM under a real DOS kernel: the FreeDOS boot floppy (kernel and FreeCOM)
booted headless under QEMU, where DOSBox's DOS is the emulator's own. Each boot runs one
generated AUTOEXEC.BAT on a fresh copy of the floppy and ends QEMU through QUIT.COM; the host
then reads the files the batch left behind. What is proven here:
- the end-to-end case table (every case that fits a DOS command line), byte for byte with its
  ERRORLEVEL, on QEMU's default processor and on a 486;
- the fatal report on the text screen: its text, attribute 07h and the cursor right behind it,
  whatever the output was redirected to;
- writes refused by the kernel itself: a second floppy that fills, one made write-protected
  during the run and one taken out during the run, each changed through the QEMU monitor once
  the run's output has reached the disk;
- Ctrl+C and Ctrl+Break pressed during a run with BREAK ON, into a file and into COM1, and the
  same keys stopping a program that has no handlers of its own; the console's mode put back;
- "Program too big" with free memory shrunk;
- the FreeDOS package, TARVELIN.ZIP, installed into a folder on the PATH and run from another.

A boot whose QEMU died by itself is run once more, and the output says so; a boot that ran to
its end, or ran out of time, is never run again, whatever it produced."""

import argparse
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass, field
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import support  # noqa: E402
from cases import CASES, ROUTE_STATEMENT, Routes  # noqa: E402
from support import differ, expected_bytes  # noqa: E402
from support.dos import CONTROL_LINE, CONTROL_LINES, fits_dos  # noqa: E402

QUIT_STATUS = 1  # QEMU's exit status when QUIT.COM wrote 0 to the debug-exit port
FAST_BOOT_SECONDS = 60
SLOW_BOOT_SECONDS = 60
# About one instruction a microsecond, held to the host's clock: a default run then lasts a few
# seconds, long enough to change a medium or press keys while it writes.
SLOWED = ["-icount", "shift=10,align=on,sleep=on"]
POLL_SECONDS = 0.02
BOOTS_AT_ONCE = 4

ROWS, COLUMNS = 25, 80
REPORT_ATTRIBUTE = 0x07
PAINTED = 0x1E  # the attribute PAINT.COM leaves on every cell
CRITICAL_PROMPT = b"(A)bort, (I)gnore, (R)etry, (F)ail?"
PROMPT_POLL_SECONDS = 2  # an answered prompt stays on the screen until the boot ends, about a second later
DEFAULT = expected_bytes(CASES[0].stdout)
DEFAULT_HEADER = DEFAULT.split(b"\r\n")[0]


# ----- one boot --------------------------------------------------------------------------------

class Monitor:
    """The QEMU human monitor on a Unix socket: one command at a time, each answered when the
    next prompt comes."""
    PROMPT = b"(qemu) "

    def __init__(self, path, process):
        deadline = time.monotonic() + 10
        while True:
            try:
                self.socket = socket.socket(socket.AF_UNIX)
                self.socket.connect(str(path))
                break
            except OSError:
                self.socket.close()
                if process.poll() is not None or time.monotonic() > deadline:
                    raise
                time.sleep(POLL_SECONDS)
        self.answer()

    def answer(self):
        got = b""
        while not got.endswith(self.PROMPT):
            data = self.socket.recv(4096)
            if not data:
                raise ConnectionError("the monitor closed")
            got += data
        return got

    def command(self, text):
        self.socket.sendall(text.encode() + b"\n")
        return self.answer()

    def close(self):
        self.socket.close()


@dataclass
class Boot:
    """One boot of a fresh copy of the floppy: the batch's lines (QUIT.COM follows them), the
    build's programs and other files put on A:, QEMU's processor, whether it is slowed, a second
    floppy for B:, and what the host does through the monitor while the batch runs."""
    title: str
    batch: list
    programs: tuple = ("TARVELIN.COM",)
    files: dict = field(default_factory=dict)
    trees: dict = field(default_factory=dict)  # folder on A: -> host folder copied into it
    cpu: str = ""
    slowed: bool = False
    drive_b: bytes = b""
    driver: object = None  # driver(session) runs beside QEMU


class Session:
    """A running or ended boot: its folder, its images, its monitor, and what it left behind."""

    def __init__(self, boot, folder):
        self.boot = boot
        self.folder = folder
        self.image_a = folder / "A.IMG"
        self.image_b = folder / "B.IMG"
        self.serial = folder / "serial.txt"
        self.monitor = None
        self.process = None
        self.notes = []  # what the driver saw, for the output
        self.problems = []  # what the driver found wrong with the boot itself
        self.outputs = {}
        self.timed_out = self.crashed = False
        self.stderr = ""
        self.ended_by_host = False  # the driver ended the boot once it had seen what it proves
        self.run_screen = []  # the text screen right after the run, for the break echoes
        self.last_screen = []  # the text screen when the driver last read it

    def running(self):
        return self.process.poll() is None

    def wait_for(self, test, what):
        """Polls until test() holds; False, with a problem noted, when the boot ended first."""
        while not test():
            if not self.running():
                self.problems.append(f"the boot ended before {what}")
                return False
            time.sleep(POLL_SECONDS)
        return True

    def serial_text(self):
        return self.serial.read_bytes() if self.serial.exists() else b""

    def screen(self):
        """The text screen's characters, row by row, read through the monitor."""
        dump = self.folder / "vram.bin"
        dump.unlink(missing_ok=True)
        self.monitor.command(f'pmemsave 0xb8000 {ROWS * COLUMNS * 2} "{dump}"')
        cells = dump.read_bytes() if dump.exists() else b""
        self.last_screen = [cells[row * COLUMNS * 2:(row + 1) * COLUMNS * 2:2] for row in range(ROWS)]
        return self.last_screen

    def output(self, name):
        return self.outputs.get(name.upper())

    def status(self, name):
        text = self.output(name + ".ST")
        return int(text) if text and text.strip().isdigit() else None


def batch_file(lines):
    return b"".join(line + b"\r\n" for line in [b"@ECHO OFF", b"MD O"] + lines + [b"ECHO done > O\\DONE.TXT", b"QUIT"])


def mtools(*args):
    subprocess.run(args, check=True, capture_output=True)


def prepare(boot, folder, build, image):
    shutil.copy(image, folder / "A.IMG")
    os.chmod(folder / "A.IMG", 0o644)
    (folder / "AUTOEXEC.BAT").write_bytes(batch_file(boot.batch))
    names = [folder / "AUTOEXEC.BAT"]
    for program in (*boot.programs, "QUIT.COM"):
        shutil.copy(build / program, folder / program)
        names.append(folder / program)
    for name, data in boot.files.items():
        (folder / name).write_bytes(data)
        names.append(folder / name)
    mtools("mcopy", "-o", "-i", str(folder / "A.IMG"), *map(str, names), "::")
    for target, tree in boot.trees.items():
        mtools("mcopy", "-s", "-o", "-i", str(folder / "A.IMG"), str(tree), "::" + target)
    if boot.drive_b:
        (folder / "B.IMG").write_bytes(boot.drive_b)


def qemu_command(session):
    command = ["qemu-system-i386", "-display", "none", "-no-reboot", "-m", "16",
               "-drive", f"file={session.image_a},format=raw,if=floppy,index=0", "-boot", "a",
               "-serial", f"file:{session.serial}", "-monitor", f"unix:{session.folder / 'mon.sock'},server,nowait",
               "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04", "-parallel", "none"]
    if session.boot.drive_b:
        command += ["-drive", f"file={session.image_b},format=raw,if=floppy,index=1,id=fb"]
    if session.boot.cpu:
        command += ["-cpu", session.boot.cpu]
    return command + (SLOWED if session.boot.slowed else [])


def run_once(boot, folder, build, image):
    prepare(boot, folder, build, image)
    session = Session(boot, folder)
    seconds = SLOW_BOOT_SECONDS if boot.slowed else FAST_BOOT_SECONDS
    session.process = subprocess.Popen(qemu_command(session), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE)
    timer = threading.Timer(seconds, session.process.kill)
    timer.start()
    try:
        session.monitor = Monitor(folder / "mon.sock", session.process)
        if boot.driver:
            boot.driver(session)
    except (OSError, ConnectionError) as error:
        if session.running():
            session.problems.append(f"the monitor failed: {error}")
    finally:
        stderr = session.process.communicate()[1]
        timer.cancel()
        if session.monitor:
            session.monitor.close()
    session.timed_out = session.process.returncode == -9
    session.crashed = session.process.returncode not in (QUIT_STATUS, -9) and not session.ended_by_host
    session.stderr = stderr.decode(errors="replace").strip()
    out = folder / "out"
    out.mkdir()
    subprocess.run(["mcopy", "-s", "-n", "-i", str(session.image_a), "::O", str(out)], capture_output=True, check=False)
    session.outputs = {p.name.upper(): p.read_bytes() for p in (out / "O").glob("*")} if (out / "O").exists() else {}
    return session


def run_boot(boot, build, image, scratch, notes):
    for attempt in (1, 2):
        folder = scratch / (re.sub(r"\W+", "_", boot.title) + f"_{attempt}")
        folder.mkdir()
        session = run_once(boot, folder, build, image)
        # Only QEMU dying by itself is tried again: a boot that timed out or ended wrongly may be
        # the program's own fault.
        notes += [f"note: {boot.title}: {note}" for note in session.notes]
        if not session.crashed:
            return session
        notes.append(f"note: QEMU ended the {boot.title} boot by itself with status {session.process.returncode} "
                     f"(attempt {attempt}): {session.stderr[-300:] or 'no message'}")
    return session


def unfinished(session):
    """Why a boot says nothing, or [] when it ran its batch to the end."""
    problems = list(session.problems)
    if session.ended_by_host:
        return problems
    if session.timed_out:
        shown = [row.rstrip().decode("cp437") for row in session.last_screen if row.strip()]
        problems.append("QEMU was still running when the time was up: the batch hung (at a prompt?)"
                        + (f"; the screen last showed {shown[-4:]}" if shown else ""))
    elif session.crashed:
        problems.append(f"QEMU ended with status {session.process.returncode}, not through QUIT.COM")
    elif session.output("DONE.TXT") is None:
        problems.append("QEMU ended, but the batch left no DONE.TXT: it did not run to its end")
    return problems


# ----- what a run left behind --------------------------------------------------------------------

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


# ----- the case table --------------------------------------------------------------------------

def table_cases():
    return [c for c in CASES if fits_dos(c)]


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



# ----- writes the kernel refuses -----------------------------------------------------------------

SECOND_FLOPPY = "360"
CLUSTERS_LEFT = 10  # on the nearly full floppy: the run fills it mid-line
CLUSTER_BYTES = 1024  # on a 360 KB floppy
SECTOR_BYTES = 512
NOT_HERE = ("note: a real drive with its door open times out and gives 71 (drive not ready); QEMU's floppy "
            "answers at once, so that number cannot be produced here and is not counted")


def blank_floppy(folder):
    image = folder / "B.IMG"
    mtools("mformat", "-C", "-f", SECOND_FLOPPY, "-i", str(image), "::")
    return image


def free_bytes(image):
    listing = subprocess.run(["mdir", "-i", str(image), "::"], capture_output=True, check=True).stdout.decode()
    return int(re.search(r"([\d ]+) bytes free", listing).group(1).replace(" ", ""))


def second_floppies(scratch):
    """A blank second floppy, one with CLUSTERS_LEFT clusters free, and how many bytes fit on it."""
    folder = scratch / "second_floppies"
    folder.mkdir()
    image = blank_floppy(folder)
    blank = image.read_bytes()
    free = free_bytes(image)
    filler = folder / "FILLER.BIN"
    filler.write_bytes(b"\xf6" * (free - CLUSTERS_LEFT * CLUSTER_BYTES))
    mtools("mcopy", "-i", str(image), str(filler), "::")
    return blank, image.read_bytes(), free_bytes(image)


def file_on_b(session, name):
    done = subprocess.run(["mtype", "-i", str(session.image_b), "::" + name], capture_output=True, check=False)
    return done.stdout if done.returncode == 0 else None


def to_drive_b(name):
    return [b"PAINT", b"TARVELIN > B:ROUTES.CTL"] + after_run(name)


def change_medium_mid_run(how):
    """A driver that changes B:'s medium once the run's output has reached the disk and, when
    FreeCOM asks about the same error closing its redirection, puts the disk back writable and
    only then answers F."""
    def driver(session):
        if not session.wait_for(lambda: DEFAULT_HEADER in session.image_b.read_bytes(), "the output reached B:"):
            return
        session.monitor.command(how(session))
        if not session.wait_for(lambda: any(CRITICAL_PROMPT in row for row in session.screen()), "FreeCOM's prompt"):
            return
        session.monitor.command(f"change fb {session.image_b} raw read-write")
        session.monitor.command("sendkey f")
        answer_further_prompts(session)
    return driver


def answer_further_prompts(session):
    """Answers F again while the boot runs and the screen still ends with the prompt: FreeCOM may
    take the first key before it reads one, and the kernel may meet the error again writing what
    it still held for the disk."""
    while session.running():
        time.sleep(PROMPT_POLL_SECONDS)
        try:
            rows = [row.rstrip() for row in session.screen() if row.strip()]
            if rows and rows[-1].endswith(CRITICAL_PROMPT) and session.running():
                session.notes.append("FreeCOM's prompt stood unanswered: F again")
                session.monitor.command("sendkey f")
        except (OSError, ConnectionError):
            return


def list_until_refused(written):
    """Whether a file holds the start of the list, cut short, sector by sector either the list's
    bytes or the zeros of a sector whose write the kernel gave up on."""
    if not written or len(written) >= len(DEFAULT):
        return False
    sectors = range(0, len(written), SECTOR_BYTES)
    return all(written[at:at + SECTOR_BYTES] in (DEFAULT[at:at + SECTOR_BYTES][:len(written) - at],
                                                 bytes(min(SECTOR_BYTES, len(written) - at))) for at in sectors) \
        and written[:SECTOR_BYTES] == DEFAULT[:min(SECTOR_BYTES, len(written))]


def refusal_boot(title, blank, how):
    return Boot(title, to_drive_b(b"REFUSED"), programs=("TARVELIN.COM", "PAINT.COM", "CELLS.COM"), slowed=True,
                drive_b=blank, driver=change_medium_mid_run(how))


def check_refusal(session, number):
    report = f"Error {number} at pgm-ctr: {ROUTE_STATEMENT}"
    problems = unfinished(session)
    if problems:
        return problems
    if session.status("REFUSED") != 2:
        problems.append(f"ERRORLEVEL {session.status('REFUSED')}, want 2")
    # FreeCOM writes its own message where the cursor stood: right behind the report.
    dump = session.output("REFUSED.SCR") or b""
    row = dump[COLUMNS * 2:COLUMNS * 4]
    shown, colours = row[0::2], set(row[1:len(report) * 2:2])
    if not shown.startswith(report.encode() + b"Error writing to drive B") or colours != {REPORT_ATTRIBUTE}:
        problems.append(f"row 1 shows {shown.rstrip()!r} in attributes {sorted(colours)}, want {report!r} in "
                        f"[{REPORT_ATTRIBUTE}] with FreeCOM's message right behind it")
    written = file_on_b(session, "ROUTES.CTL")
    if not list_until_refused(written):
        problems.append(f"B:ROUTES.CTL holds {len(written or b'')} bytes: want the start of the list, shorter "
                        "than all of it, with nothing but the list's bytes or the kernel's unwritten sectors")
    return problems


def refusal_tests(run, pool, scratch):
    blank, full_image, fit = second_floppies(scratch)
    full = Boot("disk fills", to_drive_b(b"FULL"), programs=("TARVELIN.COM", "PAINT.COM", "CELLS.COM"),
                drive_b=full_image)
    protected = refusal_boot("write-protected mid-run", blank, lambda s: f"change fb {s.image_b} raw read-only")
    taken_out = refusal_boot("medium taken out mid-run", blank, lambda s: "eject -f fb")
    jobs = [pool.submit(run, boot) for boot in (full, protected, taken_out)]
    session = jobs[0].result()
    problems = unfinished(session)
    if not problems:
        if session.status("FULL") != 2:
            problems.append(f"ERRORLEVEL {session.status('FULL')}, want 2")
        problems += screen_problems(session.output("FULL.SCR"), f"Error 61 at pgm-ctr: {ROUTE_STATEMENT}")
        written = file_on_b(session, "ROUTES.CTL")
        problems += [f"B:ROUTES.CTL {p}" for p in differ(written, DEFAULT[:fit])]
        if DEFAULT[:fit].endswith(b"\r\n"):
            problems.append(f"the {fit} bytes that fit end a line: the floppy does not show a cut mid-line")
    yield f"disk full: 61, and the file holds the {fit} bytes that fit", problems
    yield "write-protected during the run: 70", check_refusal(jobs[1].result(), 70)
    yield "medium taken out during the run: 57 (general failure)", check_refusal(jobs[2].result(), 57)
    print(NOT_HERE)


# ----- the break keys ------------------------------------------------------------------------------

# The kernel reads and writes the floppy with interrupts held off, so keys pressed while a run
# writes to it would wait until it is over; with enough buffers for the whole list, the file is
# written when it is closed, and the keys land while the program runs.
BREAK_CONFIG = b"FILES=20\r\nBUFFERS=99\r\nSHELL=A:\\COMMAND.COM /E:512 /MSG /P\r\n"
BREAK_VECTOR_ADDRESS = 0x1B * 4
RUN_KEYS = ("ctrl-c", "ctrl-pause") * 3
KEY_GAP_SECONDS = 0.3
ECHO_ON_SCREEN = b"^C"
KERNEL_ECHO = ECHO_ON_SCREEN + b"\r\n"
CHARACTER_DEVICE, RAW_MODE = 0x80, 0x20  # in a device's information (function 44h)
RUN_MARK = b"#### RUN ####"
STILL_SECONDS = 3  # the run writes hundreds of lines a second
CONTROL_KEYS = {b"CC": "ctrl-c", b"CB": "ctrl-pause"}
KEY_NAMES = {"ctrl-c": "Ctrl+C", "ctrl-pause": "Ctrl+Break"}


def break_vector(session):
    answer = session.monitor.command(f"xp /1wx {BREAK_VECTOR_ADDRESS:#x}")
    return re.search(rb": (0x[0-9a-f]+)", answer).group(1)


def serial_after(session, mark):
    text = session.serial_text()
    return text[text.find(mark) + len(mark):] if mark in text else b""


def press_during_run(session):
    """Presses the keys while the program's Ctrl+Break hook is in place: from when it changes the
    vector until it puts it back."""
    if not session.wait_for(lambda: RUN_MARK in session.serial_text(), "the run started"):
        return
    before = break_vector(session)
    if not session.wait_for(lambda: break_vector(session) != before, "the program hooked Ctrl+Break"):
        return
    for key in RUN_KEYS:
        session.monitor.command("sendkey " + key)
        time.sleep(KEY_GAP_SECONDS)
    if break_vector(session) == before:
        session.problems.append("the run ended before every key was pressed: the keys prove nothing")
        return
    session.wait_for(lambda: break_vector(session) == before, "the run ended")
    session.run_screen = session.screen()


def stop_control(session, name, key):
    """Presses the key once CONTROL.COM writes, waits until its output stands still and ends the
    boot from the monitor: after a break key the kernel and FreeCOM do not always come back to
    the batch file (FreeCOM asks whether to end it, or nothing more happens), and nothing of it
    is left to run."""
    mark = b"#### " + name + b" ####"
    if not session.wait_for(lambda: CONTROL_LINE in serial_after(session, mark), f"CONTROL.COM wrote ({name.decode()})"):
        return
    session.monitor.command("sendkey " + key)
    written, still_since = serial_after(session, mark), time.monotonic()
    while session.running() and time.monotonic() - still_since < STILL_SECONDS:
        time.sleep(POLL_SECONDS)
        if serial_after(session, mark) != written:
            written, still_since = serial_after(session, mark), time.monotonic()
    if session.running():
        session.ended_by_host = True
        session.monitor.socket.sendall(b"quit\n")


def break_boot(title, output):
    batch = [b"BREAK ON", b"VECTOR > O\\V0.OUT", b"PAINT", b"ECHO " + RUN_MARK + b"> COM1", b"TARVELIN > " + output,
             b"ECHO %ERRORLEVEL% > O\\RUN.ST", b"VECTOR > O\\V1.OUT"]
    return Boot(title, batch, programs=("TARVELIN.COM", "PAINT.COM", "VECTOR.COM"),
                files={"CONFIG.SYS": BREAK_CONFIG}, slowed=True, driver=press_during_run)


def console_mode_boot():
    batch = [b"CONMODE > O\\M0.OUT", b"TARVELIN LAN 1", b"CONMODE > O\\M1.OUT", b"TARVELIN 99999",
             b"CONMODE > O\\M2.OUT"]
    return Boot("console mode", batch, programs=("TARVELIN.COM", "CONMODE.COM"))


def control_boot(name, key):
    batch = [b"BREAK ON", b"ECHO #### " + name + b" ####> COM1", b"CONTROL > COM1"]
    return Boot(f"control {KEY_NAMES[key]}", batch, programs=("CONTROL.COM",), files={"CONFIG.SYS": BREAK_CONFIG},
                slowed=True, driver=lambda session: stop_control(session, name, key))


def check_held_off(session):
    problems = unfinished(session)
    if problems:
        return problems
    problems += [f"output {p}" for p in differ(session.output("RUN.OUT"), DEFAULT)]
    echoes = b"".join(session.run_screen).count(ECHO_ON_SCREEN)
    if echoes != len(RUN_KEYS):
        problems.append(f"{echoes} break echoes on the screen, want one for each of the {len(RUN_KEYS)} keys")
    return problems + ended_as_before(session)


def ended_as_before(session):
    """Status 0, and the Ctrl+Break vector as it was before the run."""
    problems = [] if session.status("RUN") == 0 else [f"ERRORLEVEL {session.status('RUN')}, want 0"]
    vectors = session.output("V0.OUT"), session.output("V1.OUT")
    if vectors[0] != vectors[1] or len(vectors[0] or b"") != 4:
        problems.append(f"Ctrl+Break vector {vectors[0]!r} became {vectors[1]!r}")
    return problems


def check_held_off_on_com1(session):
    """Into a character device the kernel looks for the keys inside the write itself, unless the
    program has put the device into raw mode: there Ctrl+C stopped the run (the kernel then
    halted on an invalid opcode), and Ctrl+Break had the write start again after the bytes
    already sent, so part of a line came twice. The kernel's echo, "^C" and a line end, may land
    in the output as well as on the screen; taken out whole, and only as many as there were keys,
    what is left must be the list, byte for byte."""
    problems = unfinished(session)
    if problems:
        return problems
    written = serial_after(session, RUN_MARK + b"\r\n")
    echoes = written.count(KERNEL_ECHO) + b"".join(session.run_screen).count(ECHO_ON_SCREEN)
    if echoes != len(RUN_KEYS):
        problems.append(f"{echoes} break echoes in the output and on the screen, want one for each of the "
                        f"{len(RUN_KEYS)} keys")
    problems += [f"output {p}" for p in differ(written.replace(KERNEL_ECHO, b""), DEFAULT)]
    return problems + ended_as_before(session)


def check_console_mode(session):
    """The program makes the console raw while it writes to it; the shell shares the console's
    open file, so the mode must be back as it was after the run, and after the fatal stop."""
    problems = unfinished(session)
    if problems:
        return problems
    before = session.output("M0.OUT") or b""
    if len(before) != 2 or before[0] & (CHARACTER_DEVICE | RAW_MODE) != CHARACTER_DEVICE:
        return [f"the console's device information before the run is {before!r}: not a device in cooked mode"]
    for name, when in (("M1.OUT", "the run"), ("M2.OUT", "the fatal stop")):
        if session.output(name) != before:
            problems.append(f"after {when} the console's device information is {session.output(name)!r}, "
                            f"want {before!r}")
    return problems


def check_stopped(session, name):
    problems = unfinished(session)
    if problems:
        return problems
    # The output standing still well before its end: had the key not reached DOS, the program
    # would have written every line. (DOS's break echo lands on the screen, in the output or,
    # now and then, nowhere before the kernel hangs: it proves nothing either way.)
    lines = serial_after(session, b"#### " + name + b" ####\r\n").count(CONTROL_LINE)
    if not 0 < lines < CONTROL_LINES:
        problems.append(f"the key did not stop it: {lines} of {CONTROL_LINES} lines written")
    return problems


def break_tests(run, pool, scratch):
    held_off = pool.submit(run, break_boot("break keys", b"O\\RUN.OUT"))
    on_com1 = pool.submit(run, break_boot("break keys, output to COM1", b"COM1"))
    console = pool.submit(run, console_mode_boot())
    controls = {name: pool.submit(run, control_boot(name, key)) for name, key in CONTROL_KEYS.items()}
    yield "Ctrl+C and Ctrl+Break with BREAK ON stop no run", check_held_off(held_off.result())
    yield "Ctrl+C and Ctrl+Break with BREAK ON stop no run into COM1", check_held_off_on_com1(on_com1.result())
    yield "the console's mode as it was after a run and after the fatal stop", check_console_mode(console.result())
    for name, key in CONTROL_KEYS.items():
        yield f"{KEY_NAMES[key]} stops a program without handlers", check_stopped(controls[name].result(), name)


# ----- too little memory -------------------------------------------------------------------------

def memory_boot():
    batch = [b"LOADER > O\\SMALL.OUT", b"ECHO %ERRORLEVEL% > O\\SMALL.ST",
             b"LOADER FULL > O\\FULL.OUT", b"ECHO %ERRORLEVEL% > O\\FULL.ST"]
    return Boot("memory", batch, programs=("TARVELIN.COM", "LOADER.COM"))


def memory_tests(run, pool, scratch):
    session = run(memory_boot())
    problems = unfinished(session)
    if not problems:
        problems += [f"output {p}" for p in differ(session.output("SMALL.OUT"), b"Program too big")]
        if session.status("SMALL") != 2:
            problems.append(f"ERRORLEVEL {session.status('SMALL')}, want 2")
        if session.output("FULL.OUT") != DEFAULT or session.status("FULL") != 0:
            problems.append(f"with all the memory free the loader's run gave ERRORLEVEL {session.status('FULL')}")
    yield "too little memory: Program too big, status 2", problems



# ----- the FreeDOS package -------------------------------------------------------------------------

PACKAGE = "TARVELIN.ZIP"
INSTALLED = b"A:\\FDOS"  # where FreeDOS installs its packages, here on the floppy


def make_package(cpack, config, scratch):
    """TARVELIN.ZIP as cpack makes it for a release, unpacked: the path of the archive, and of the
    folder it was unpacked into."""
    folder = scratch / "package"
    folder.mkdir()
    made = subprocess.run([cpack, "--config", str(config), "-G", "External", "-B", str(folder)], cwd=folder,
                          capture_output=True, check=False)
    if made.returncode != 0 or not (folder / PACKAGE).exists():
        return None, made.stdout.decode(errors="replace")[-600:] + made.stderr.decode(errors="replace")[-600:]
    with zipfile.ZipFile(folder / PACKAGE) as archive:
        archive.extractall(folder / "unpacked")
    return folder / PACKAGE, folder / "unpacked"


def package_boot(unpacked):
    batch = [b"SET PATH=" + INSTALLED + b"\\BIN", b"MD WORK", b"CD WORK", b"TARVELIN LAN 3 > ..\\O\\PKG.OUT",
             b"ECHO %ERRORLEVEL% > ..\\O\\PKG.ST", b"CD \\", b"TYPE " + INSTALLED + b"\\APPINFO\\TARVELIN.LSM > O\\LSM.TXT"]
    return Boot("package", batch, programs=(), trees={"FDOS": unpacked})


def package_tests(run, pool, scratch, cpack, config):
    package, unpacked = make_package(cpack, config, scratch)
    if package is None:
        yield f"{PACKAGE} made by cpack", [f"cpack made no {PACKAGE}: {unpacked}"]
        return
    session = run(package_boot(unpacked))
    problems = unfinished(session)
    if not problems:
        problems += [f"output {p}" for p in differ(session.output("PKG.OUT"), expected_bytes(Routes(3)))]
        if session.status("PKG") != 0:
            problems.append(f"ERRORLEVEL {session.status('PKG')}, want 0")
        lsm = (unpacked / "APPINFO" / "TARVELIN.LSM").read_bytes()
        problems += [f"the description typed back {p}" for p in differ(session.output("LSM.TXT"), lsm)]
    yield f"{PACKAGE} installed on the PATH runs from another folder", problems


def table_tests(run, pool, scratch):
    jobs = {cpu: pool.submit(run, table_boot(cpu)) for cpu in ("", "486")}
    for cpu, job in jobs.items():
        yield from check_table(job.result(), cpu)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="the build folder: TARVELIN.COM, tarvelin and the DOS test programs")
    parser.add_argument("image", help="the FreeDOS boot floppy (it is copied for each boot, never written)")
    parser.add_argument("cpack", help="cpack, which makes the FreeDOS package")
    parser.add_argument("-k", "--only", help="run only the groups whose name matches this regular expression")
    options = parser.parse_args()
    missing = support.missing_tool({"qemu-system-i386": "qemu-system-x86", "mcopy": "mtools"})
    if missing:
        return support.skip(f"{missing}: the FreeDOS tests are skipped")
    image = Path(options.image)
    if not image.exists():
        return support.skip(f"the FreeDOS floppy {image} is missing: the FreeDOS tests are skipped")
    build = Path(options.build).resolve()
    groups = {"case table": table_tests, "refusals": refusal_tests, "break keys": break_tests,
              "memory": memory_tests,
              "package": lambda run, pool, scratch: package_tests(run, pool, scratch, options.cpack,
                                                                  build / "CPackConfig.cmake")}
    notes, results = [], []
    keep = os.environ.get("TARVELIN_KEEP_DOS")
    with tempfile.TemporaryDirectory() as temporary, ThreadPoolExecutor(max_workers=BOOTS_AT_ONCE) as pool, \
            ThreadPoolExecutor(max_workers=len(groups)) as checks:
        scratch = Path(tempfile.mkdtemp(prefix="tarvelin-freedos-") if keep else temporary)
        if keep:
            print(f"keeping the boots in {scratch}")
        run = lambda boot: run_boot(boot, build, image, scratch, notes)  # noqa: E731
        # Every group starts its boots at once; the results come in the groups' order.
        started = [checks.submit(lambda group=group: list(group(run, pool, scratch)))
                   for _, group in support.select(groups.items(), options.only, name=lambda group: group[0])]
        for job in started:
            results += job.result()
    return support.finish("freedos", results, notes=notes)


if __name__ == "__main__":
    sys.exit(main())
