# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Too little memory on FreeDOS: LOADER.COM shrinks the free memory before it starts the program,
which must refuse with "Program too big"; with all the memory free the same loader's run works."""

from support import differ

from freedos.qemu import Boot, unfinished
from freedos.runs import DEFAULT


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
