# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The QEMU harness of the FreeDOS test: one boot of a fresh copy of the FreeDOS floppy, with its
generated AUTOEXEC.BAT and the build's programs on it, QEMU's monitor for whoever drives the boot
while the batch runs, the files the batch left behind, and why a boot says nothing. A boot whose
QEMU died by itself is run once more, and the notes say so; a boot still running when its time is
up is ended with the screen it showed then."""

import os
import re
import shutil
import socket
import subprocess
import threading
import time
from dataclasses import dataclass, field

QUIT_STATUS = 1  # QEMU's exit status when QUIT.COM wrote 0 to the debug-exit port
# Bounds for a boot or its monitor that hang, which hold on two processors shared with every test
# beside it; a boot ends as soon as its batch does.
BOOT_SECONDS = 600
MONITOR_SECONDS = 120
# About one instruction a microsecond, held to the host's clock: a default run then lasts a few
# seconds, long enough to change a medium or press keys while it writes.
SLOWED = ["-icount", "shift=10,align=on,sleep=on"]
POLL_SECONDS = 0.02
ROWS, COLUMNS = 25, 80  # the text screen


class Monitor:
    """The QEMU human monitor on a Unix socket: one command at a time, each answered when the
    next prompt comes, whichever thread asks (the boot's driver, or the host ending the boot)."""
    PROMPT = b"(qemu) "

    def __init__(self, path, process):
        self.lock = threading.Lock()
        deadline = time.monotonic() + MONITOR_SECONDS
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
        with self.lock:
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


def prepare(boot, folder, programs, image):
    shutil.copy(image, folder / "A.IMG")
    os.chmod(folder / "A.IMG", 0o644)
    (folder / "AUTOEXEC.BAT").write_bytes(batch_file(boot.batch))
    names = [folder / "AUTOEXEC.BAT"]
    for program in (*boot.programs, "QUIT.COM"):
        shutil.copy(programs.path(program), folder / program)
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


def end_when_time_is_up(session):
    """Ends a boot that is still running when its time is up, after reading the screen it shows,
    which tells where the batch stopped."""
    if session.monitor and session.running():
        try:
            session.screen()
        except (OSError, ConnectionError):
            pass
    session.process.kill()


def run_once(boot, folder, programs, image):
    prepare(boot, folder, programs, image)
    session = Session(boot, folder)
    session.process = subprocess.Popen(qemu_command(session), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.PIPE)
    timer = threading.Timer(BOOT_SECONDS, end_when_time_is_up, [session])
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


def run_boot(boot, programs, image, scratch, notes):
    for attempt in (1, 2):
        folder = scratch / (re.sub(r"\W+", "_", boot.title) + f"_{attempt}")
        folder.mkdir()
        session = run_once(boot, folder, programs, image)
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
        problems.append(f"the {session.boot.title} boot was still running after {BOOT_SECONDS} s: the batch hung "
                        f"(at a prompt?); the screen showed {shown[-4:] if shown else 'a blank screen'}")
    elif session.crashed:
        problems.append(f"QEMU ended with status {session.process.returncode}, not through QUIT.COM")
    elif session.output("DONE.TXT") is None:
        problems.append("QEMU ended, but the batch left no DONE.TXT: it did not run to its end")
    return problems
