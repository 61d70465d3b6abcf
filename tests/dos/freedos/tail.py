# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""A hand-made command tail on FreeDOS: TAILEXEC.COM starts the program with a tail count beyond
the field's 127 bytes, " WAN 2" and blanks in the field; the run must read the field alone."""

from cases import Routes
from support import differ, expected_bytes

from freedos.qemu import Boot, unfinished

TAIL_COUNTS = ("80", "C8", "FF")


def tail_boot():
    batch = []
    for count in TAIL_COUNTS:
        batch += [b"TAILEXEC %s > O\\T%s.OUT" % (count.encode(), count.encode()),
                  b"ECHO %%ERRORLEVEL%% > O\\T%s.ST" % count.encode()]
    return Boot("tail", batch, programs=("TARVELIN.COM", "TAILEXEC.COM"))


def tail_tests(run, pool, scratch):
    session = run(tail_boot())
    for count in TAIL_COUNTS:
        problems = unfinished(session)
        if not problems:
            problems += [f"output {p}" for p in differ(session.output(f"T{count}.OUT"), expected_bytes(Routes(2, b"WAN")))]
            if session.status(f"T{count}") != 0:
                problems.append(f"ERRORLEVEL {session.status(f'T{count}')}, want 0")
        yield f"tail count {count}h reads no further than the field", problems
