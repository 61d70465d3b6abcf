# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Writes the FreeDOS kernel itself refuses: a second floppy that fills, one made write-protected
during the run and one taken out during the run, each changed through the QEMU monitor once the
run's output has reached the disk; FreeCOM's critical-error prompt is answered from the host."""

import re
import subprocess
import time

from cases import ROUTE_STATEMENT
from support import differ

from freedos.qemu import COLUMNS, Boot, mtools, unfinished
from freedos.runs import DEFAULT, DEFAULT_HEADER, REPORT_ATTRIBUTE, after_run, screen_problems

CRITICAL_PROMPT = b"(A)bort, (I)gnore, (R)etry, (F)ail?"
PROMPT_POLL_SECONDS = 2  # an answered prompt stays on the screen until the boot ends, about a second later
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
