# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The break keys on FreeDOS: Ctrl+C and Ctrl+Break pressed through the QEMU monitor during a run
with BREAK ON, into a file and into COM1, the same keys stopping a program that has no handlers
of its own, and the console's mode put back after a run and after the fatal stop."""

import re
import time

from support import differ
from support.dos import CONTROL_LINE, CONTROL_LINES

from freedos.qemu import POLL_SECONDS, Boot, unfinished
from freedos.runs import DEFAULT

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
# The run writes hundreds of lines a second: output standing still this long has ended, even on
# two processors shared with every test beside it.
STILL_SECONDS = 10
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
