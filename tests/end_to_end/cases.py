# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The end-to-end cases: each runs the built program as a user would and names what must come
out. The same table is run against every build of the program; a case that needs something only
one system has says so in `output`."""

import dataclasses
import re
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


@dataclass(frozen=True)
class Routes:
    """The header line and `count` route statements through `interface`."""
    count: int
    interface: bytes = b"LAN"


@dataclass(frozen=True)
class Lines:
    """These lines exactly, each ending in CR LF."""
    lines: tuple


@dataclass(frozen=True)
class Golden:
    """The bytes of a file beside this table."""
    name: str


@dataclass(frozen=True)
class Beginning:
    """The first `size` bytes of what `whole` names."""
    whole: object
    size: int


NOTHING = Lines(())
HELP = Golden("help.out")
TOO_MANY = Lines((b"Error: Too many command line parameters. Use '?' for help.",))
BOTH_NUMBERS = Lines((b"Error: Syntax error, two parameters given, both are numbers.", b"Use '?' for help."))
NO_NUMBER = Lines((b"Error: Syntax error, two parameters given, but none are numbers.", b"Use '?' for help."))


def places():
    """The places that the fatal report names for each failing statement, read from the header
    of the run's steps, so that they are stated once: kPlaceHeaderLine is places()["HeaderLine"]."""
    header = (ROOT / "generator" / "steps.h").read_text()
    return {name: int(number) for name, number in re.findall(r"\bkPlace(\w+) = (\d+),", header)}


_PLACES = places()
COMMAND_TAIL, HELP_SCREEN = _PLACES["CommandTail"], _PLACES["HelpScreen"]
SINGLE_COUNT, FIRST_COUNT, SECOND_COUNT = _PLACES["SingleCount"], _PLACES["FirstCount"], _PLACES["SecondCount"]
PARAMETER_MESSAGE, HEADER_LINE, ROUTE_STATEMENT = (_PLACES["ParameterMessage"], _PLACES["HeaderLine"],
                                                   _PLACES["RouteStatement"])


def project_version():
    """The version, from the one place it is written: the project() line of the top CMakeLists.txt."""
    return re.search(r"^project\(tarvelin VERSION (\d+)", (ROOT / "CMakeLists.txt").read_text(), re.M).group(1)


VERSION = Lines((b"TARVELIN " + project_version().encode(), b"Licence: MIT"))


def overflow(place):
    return f"Error 6 at pgm-ctr: {place}"


@dataclass(frozen=True)
class Case:
    name: str
    args: tuple
    stdout: object
    status: int = 0
    report: str = ""  # the fatal report on the console, "" for none
    # "pipe" (read by the test), "file" (redirected into a new file), "devfull", "closed",
    # "readonly" (a file opened for reading only), "head" (the reader leaves after 3 lines),
    # "interrupted" (SIGINT while the run waits for its reader), "epipe" (the reader leaves
    # while SIGPIPE is ignored), "filelimit" (a new file under a file-size limit of
    # FILE_LIMIT bytes, as after `ulimit -f 1`), "reportgone" (into /dev/null, with standard
    # error a pipe whose reader has already left)
    output: str = "pipe"
    # The most data memory the process may have, in bytes (RLIMIT_DATA), 0 for no limit.
    data_limit: int = 0
    # The POSIX program's locale: LC_ALL's value, or a tuple of (variable, value) pairs, the
    # locale variables of the run, all others unset. In the C locale the arguments are the
    # program's own bytes, code page 437, as every other system's runner hands them over; only the
    # POSIX runner runs the cases of another locale.
    locale: object = "C"
    # What the program linked against musl (the static program) writes instead, where musl's
    # locale rule or its memory use gives another right answer: (stdout, status, report).
    musl: tuple = None
    # What differs per platform: the DOS program and the page take the command line as DOS does,
    # where "--help", "-h" and "--version" are interface names; Linux and Windows answer them as
    # their users expect. What DOS and the page write instead, status 0 alike; None where all agree.
    dos: object = None


def case(name, args, stdout, status=0, report="", output="pipe", data_limit=0, locale="C", musl=None, dos=None):
    encoded = tuple(a.encode("latin-1") if isinstance(a, str) else a for a in args)
    return Case(name, encoded, stdout, status, report, output, data_limit, locale, musl, dos)


def on_dos(cases):
    """The table as the DOS program and the page must answer it: each case's DOS column applied."""
    return [dataclasses.replace(c, stdout=c.dos) if c.dos is not None else c for c in cases]


UTF8 = "C.UTF-8"


def utf8(text):
    return text.encode("utf-8")


MAX = 32750
FILE_LIMIT = 1024
# The most data memory the program's start-up may take, before the run holds a text of its own:
# the writable data of the program, the C library and its loader, and the heap's first growth.
# One ceiling for every compiler and build: GCC's and clang's programs take 152 KiB, a -O0 build
# with coverage counters 176 KiB. A library linked in for nothing would cost more.
STARTUP_BUDGET = 192 * 1024
# What the first lines of a run with the longest texts hold at once beyond the start-up: the
# command tail, the interface name and one line, about 32 KiB each (the heap takes 104 KiB for
# them), but not the tenth route's statement joined beside the ninth's, for which the heap grows
# by 128 KiB more than it is asked, to 264 KiB beyond the start-up.
FIRST_LINES_ROOM = 128 * 1024

CASES = [
    # The route list.
    case("defaults", [], Golden("default.out")),
    case("defaults into a file", [], Golden("default.out"), output="file"),
    case("one route", ["1"], Lines((b"; Creating 1 routes for interface LAN", b"ROUTE 10.0.0.1/32 THROUGH=LAN"))),
    case("no route", ["0"], Lines((b"; Creating 0 routes for interface LAN",))),
    case("a fraction below one counts none", ["0.7"], Routes(0)),
    case("routes 255 to 257 cross a byte", ["257"], Routes(257)),
    case("count capped silently", ["5000"], Routes(1000)),
    case("largest count capped", ["32767"], Routes(1000)),
    case("interface upper-cased", ["wan2"], Routes(1000, b"WAN2")),
    # Parameters in either order, and how a count is read.
    case("interface then count", ["wan", "50"], Routes(50, b"WAN")),
    case("count then interface", ["50", "wan"], Routes(50, b"WAN")),
    case("blanks between parameters", ["wan     50"], Routes(50, b"WAN")),
    case("blanks around the line", ["  wan ", " 50  "], Routes(50, b"WAN")),
    case("count rounded down", ["2.9"], Routes(2)),
    case("count stops at a letter", ["12ABC"], Routes(12)),
    case("count with exponent", ["1E3"], Routes(1000)),
    case("count with D exponent", ["1d2", "x"], Routes(100, b"X")),
    case("comma ends the count", ["15,000"], Routes(15)),
    case("count with leading zeros", ["0003"], Routes(3)),
    case("name that looks like a negative count", ["-5"], Routes(1000, b"-5")),
    case("name with a tab is one parameter", ["a\tb"], Routes(1000, b"A\tB")),
    case("tab does not separate", ["wan\t50"], Routes(1000, b"WAN\t50")),
    case("tab at the start of a name is part of it", ["\twan", "2"], Routes(2, b"\tWAN")),
    case("accented letters upper-cased", ["r\x84\x94\x81\x82\xa4\x86\x87\x85", "3"], Routes(3, b"R\x8e\x99\x9a\x90\xa5\x8f\x80\x85")),
    case("line end inside a name is written as it is", ["a\r\nb", "2"], Routes(2, b"A\r\nB")),
    case("high bytes in a name", ["\xff\xfe\x80", "2"], Routes(2, b"\xff\xfe\x80")),
    # In a UTF-8 locale an argument that is UTF-8 is read as the characters typed, each its code
    # page 437 byte or the stand-in FEh; an argument that is not passes as its bytes, and so does
    # every argument in any other locale.
    case("UTF-8 letters read as code page 437", [utf8("\u00c4rm\u00e4n"), "2"], Routes(2, b"\x8eRM\x8eN"), locale=UTF8),
    case("UTF-8 letter code page 437 lacks is the stand-in", [utf8("wan\u20ac"), "2"], Routes(2, b"WAN\xfe"),
         locale=UTF8),
    case("UTF-8 character beyond U+FFFF is one stand-in", [utf8("x\U0001f600y"), "1"], Routes(1, b"X\xfeY"), locale=UTF8),
    case("UTF-8 box character and blank", [utf8("\u2500\u00a0"), "1"], Routes(1, b"\xc4\xff"), locale=UTF8),
    case("code page 437 bytes pass in a UTF-8 locale", ["r\x84\x94\x81", "3"], Routes(3, b"R\x8e\x99\x9a"), locale=UTF8),
    case("an argument not UTF-8 throughout passes as its bytes", [utf8("\u00c4") + b"\xff", "2"],
         Routes(2, b"\xc3\x8e\xff"), locale=UTF8),
    case("overlong and surrogate forms are no UTF-8", [b"\xc0\xafx\xed\xa0\x80", "1"],
         Routes(1, b"\xc0\xafX\xed\xa0\x80"), locale=UTF8),
    case("UTF-8 bytes pass as they are in another locale", [utf8("\u00c4rm"), "2"], Routes(2, b"\xc3\x8eRM")),
    # With no locale variable at all (cron, `env -i`) the locale is C on every Linux, musl's too,
    # whose own default would be C.UTF-8.
    case("no locale variable is the C locale", [utf8("\u00c4rm"), "2"], Routes(2, b"\xc3\x8eRM"), locale=()),
    # A locale the C library cannot load is decided by its name, the first of LC_ALL, LC_CTYPE and
    # LANG that is set: UTF-8 when its codeset says so, in any case; so is one whose memory was
    # refused.
    case("UTF-8 locale that is not installed", [utf8("\u00c4rm"), "2"], Routes(2, b"\x8eRM"),
         locale=(("LANG", "en_US.UTF-8"),)),
    case("UTF-8 locale named in lower case", [utf8("\u00c4rm"), "2"], Routes(2, b"\x8eRM"), locale=(("LC_ALL", "c.utf8"),)),
    # (musl takes every locale but C and POSIX for UTF-8, installed or not.)
    case("locale not installed ranked before LANG", [utf8("\u00c4rm"), "2"], Routes(2, b"\xc3\x8eRM"),
         locale=(("LC_CTYPE", "xx_YY.ISO-8859-1"), ("LANG", "C.UTF-8")), musl=(Routes(2, b"\x8eRM"), 0, "")),
    case("UTF-8 locale in little memory", [utf8("\u00c4rm"), "1"], Routes(1, b"\x8eRM"), data_limit=200 * 1024,
         locale=(("LANG", "C.UTF-8"),)),
    # Parameter errors.
    case("three parameters", ["a", "b", "c"], TOO_MANY, status=1),
    case("three numbers are too many first", ["10", "20", "30"], TOO_MANY, status=1),
    case("two numbers", ["1", "2"], BOTH_NUMBERS, status=1),
    case("two names", ["a", "b"], NO_NUMBER, status=1),
    # Counts beyond 16 bits end through the fatal stop, each at its own place.
    case("single count overflows", ["32768"], NOTHING, status=2, report=overflow(SINGLE_COUNT)),
    case("exponent count overflows", ["1E5"], NOTHING, status=2, report=overflow(SINGLE_COUNT)),
    case("saturated count overflows", ["1E99999"], NOTHING, status=2, report=overflow(SINGLE_COUNT)),
    case("first count overflows before the both-numbers check", ["40000", "99"], NOTHING, status=2,
         report=overflow(FIRST_COUNT)),
    case("second count overflows", ["wan", "99999"], NOTHING, status=2, report=overflow(SECOND_COUNT)),
    # The help screen wins over everything else on the line.
    case("help", ["?"], HELP),
    case("help with slash", ["/?"], HELP),
    case("help after a name", ["wan", "?"], HELP),
    case("help inside a count", ["50?"], HELP),
    case("help beside too many parameters", ["A", "B", "C", "?"], HELP),
    case("help into a file", ["?"], HELP, output="file"),
    # Linux and Windows users ask in their systems' way, with the one argument exactly as written.
    case("help as Linux and Windows ask for it", ["--help"], HELP, dos=Routes(1000, b"--HELP")),
    case("short help as Linux and Windows ask for it", ["-h"], HELP, dos=Routes(1000, b"-H")),
    case("version as Linux and Windows ask for it", ["--version"], VERSION, dos=Routes(1000, b"--VERSION")),
    case("version into a file", ["--version"], VERSION, output="file", dos=Routes(1000, b"--VERSION")),
    case("help request beside a count is a name", ["--help", "5"], Routes(5, b"--HELP")),
    case("help request in capitals is a name", ["--HELP"], Routes(1000, b"--HELP")),
    case("longer word than the help request is a name", ["--help2"], Routes(1000, b"--HELP2")),
    case("short option of another letter is a name", ["-X"], Routes(1000, b"-X")),
    case("version request with a blank is a name", ["--version "], Routes(1000, b"--VERSION")),
    # Long command lines, up to the longest text.
    # The header line "; Creating 1 routes for interface " is 34 characters, longer than any route
    # statement before its interface name, so it is the line that overflows first.
    case("longest interface name", ["x" * (MAX - 34), "1"], Routes(1, b"X" * (MAX - 34))),
    case("header line too long for a text", ["1", "x" * (MAX - 33)], NOTHING, status=2,
         report=f"Error 15 at pgm-ctr: {HEADER_LINE}"),
    case("longest command tail", [" " * 5 + "y" * MAX], NOTHING, status=2, report=f"Error 15 at pgm-ctr: {HEADER_LINE}"),
    case("command tail too long", ["z" * (MAX + 1)], NOTHING, status=2, report=f"Error 15 at pgm-ctr: {COMMAND_TAIL}"),
    case("tabs alone make a tail too long", ["\t" * (MAX + 1)], NOTHING, status=2, report=f"Error 15 at pgm-ctr: {COMMAND_TAIL}"),
    # The limit counts the characters read, not the bytes that spell them in UTF-8.
    case("longest command tail in UTF-8", [utf8(" " * 5 + "\u00e4" * MAX)], NOTHING, status=2,
         report=f"Error 15 at pgm-ctr: {HEADER_LINE}", locale=UTF8),
    # The tail is measured while it is joined, so a huge argument vector needs no memory for it.
    case("huge command line in little memory", ["m" * 100000] * 10, NOTHING, status=2,
         report=f"Error 15 at pgm-ctr: {COMMAND_TAIL}", data_limit=512 * 1024),
    # Refused memory is error 7, never a different reading: the longest UTF-8 name for one route.
    # (musl's locale and its heap need less memory: there the same limit leaves room for the run.)
    case("longest UTF-8 name in little memory", [utf8("\u00e4" * (MAX - 34)), "1"], NOTHING, status=2,
         report=f"Error 7 at pgm-ctr: {COMMAND_TAIL}", data_limit=200 * 1024, locale=UTF8,
         musl=(Routes(1, b"\x8e" * (MAX - 34)), 0, "")),
    # The start-up fits its budget, whichever compiler built the program. The C locale is given as
    # a variable, so that only the POSIX runner, which can limit memory, runs it (as below).
    case("start-up within its budget", ["1"], Routes(1), data_limit=STARTUP_BUDGET, locale=(("LC_ALL", "C"),)),
    # Memory may run out after the first lines: what was written is an exact prefix of the list,
    # here the header line (MAX bytes with its line end) and nine route statements.
    case("memory runs out after the first lines", ["x" * (MAX - 37), "10"],
         Beginning(Routes(10, b"X" * (MAX - 37)), MAX + 9 * len(b"ROUTE 10.0.0.1/32 THROUGH=\r\n" + b"X" * (MAX - 37))),
         status=2, report=f"Error 7 at pgm-ctr: {ROUTE_STATEMENT}", data_limit=STARTUP_BUDGET + FIRST_LINES_ROOM,
         locale=(("LC_ALL", "C"),), musl=(Routes(10, b"X" * (MAX - 37)), 0, "")),
    # Standard output that refuses the writes.
    case("disk full", [], NOTHING, status=2, report=f"Error 61 at pgm-ctr: {HEADER_LINE}", output="devfull"),
    case("standard output closed", [], NOTHING, status=2, report=f"Error 51 at pgm-ctr: {HEADER_LINE}", output="closed"),
    case("standard output read-only", [], NOTHING, status=2, report=f"Error 51 at pgm-ctr: {HEADER_LINE}",
         output="readonly"),
    case("help to a full disk", ["?"], NOTHING, status=2, report=f"Error 61 at pgm-ctr: {HELP_SCREEN}", output="devfull"),
    case("version to a full disk", ["--version"], NOTHING, status=2, report=f"Error 61 at pgm-ctr: {HELP_SCREEN}",
         output="devfull"),
    case("message to a full disk", ["a", "b"], NOTHING, status=2, report=f"Error 61 at pgm-ctr: {PARAMETER_MESSAGE}", output="devfull"),
    # A file-size limit refuses the write that crosses it after taking what fits: a full disk,
    # reported, not a process killed by SIGXFSZ.
    case("file-size limit", [], Beginning(Golden("default.out"), FILE_LIMIT), status=2,
         report=f"Error 61 at pgm-ctr: {ROUTE_STATEMENT}", output="filelimit"),
    # The pipe may hold the whole list before the reader leaves, or the write may meet SIGPIPE;
    # either way the run ends quietly, as every Unix filter does.
    case("reader leaves early", [], Lines((b"; Creating 1000 routes for interface LAN", b"ROUTE 10.0.0.1/32 THROUGH=LAN",
                                           b"ROUTE 10.0.0.2/32 THROUGH=LAN")), status=(0, -13), output="head"),
    case("reader leaves with SIGPIPE ignored", [], Lines((b"; Creating 1000 routes for interface LAN",
                                                          b"ROUTE 10.0.0.1/32 THROUGH=LAN",
                                                          b"ROUTE 10.0.0.2/32 THROUGH=LAN")),
         status=2, report=f"Error 75 at pgm-ctr: {ROUTE_STATEMENT}", output="epipe"),
    # The report is best effort, the status is not: a standard error whose reader has left ends
    # the run with status 2 all the same, not by SIGPIPE.
    case("fatal stop with the report's reader gone", ["99999"], NOTHING, status=2, output="reportgone"),
    # The keyboard cannot stop a run.
    case("interrupt during the run", [], Golden("default.out"), output="interrupted"),
]

# Where Windows differs from POSIX, by case name, the one place in the tests that says so (the
# README's list of Windows differences says the same to users): writing to a handle
# opened for reading is access denied there, and with no SIGPIPE a reader that leaves makes the
# next write fail, so the run ends through the fatal stop; there is no signal to ignore either;
# and a trailing blank parts arguments.
WINDOWS_DIFFERENCES = {
    "standard output read-only": {"report": f"Error 75 at pgm-ctr: {HEADER_LINE}"},
    "reader leaves early": {"status": 2, "report": f"Error 75 at pgm-ctr: {ROUTE_STATEMENT}"},
    "reader leaves with SIGPIPE ignored": {"output": "head"},
    # The command line is one string there, which the C runtime parts at blanks: a blank after the
    # word is no part of the only argument.
    "version request with a blank is a name": {"stdout": VERSION},
}
