# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What every runner of the tests shares: the status that tells CTest a test was skipped, how
many processes a runner may keep busy at once, the npm-driven tests' folders in the build, the
bytes a case of the end-to-end table must write and the report of where a run's bytes part from
them, the selection by name, and the printing of results with the closing line that counts them.

The tests' folder and the case table's (tests/end_to_end) are on every runner's import path
(PYTHONPATH, which tests/support/runner_test.cmake gives every test), so that `support` and `cases`
import alike from every runner, wherever it lies; by hand, give it the same:
PYTHONPATH=tests:tests/end_to_end python3 tests/dos/run_dos_cases.py ..."""

import glob
import os
import re
import shutil
import subprocess
import sys
from pathlib import Path

from cases import Beginning, Golden, Lines

TESTS = Path(__file__).resolve().parent.parent
END_TO_END = TESTS / "end_to_end"
# The one table of the tools the tests need, which .ci/run installs from too.
TOOLS = Path(__file__).resolve().parent / "tools.tsv"

SKIPPED = 77  # what CTest is told to count as a skipped test (tests/support/runner_test.cmake)
CONTEXT_BEFORE, CONTEXT_AFTER = 20, 40  # bytes shown around the first difference


def skip(reason):
    """Says why the test cannot run here; the status that makes CTest count it as skipped."""
    print(reason)
    return SKIPPED


def tool_table():
    """The table of tools: for each tool (a command, or a file's path or glob), the Debian package
    that brings it and why the tests need it."""
    table = {}
    for line in TOOLS.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            tool, package, why = line.split("\t")
            table[tool] = (package, why)
    return table


def missing_tool(*tools):
    """Why the first of the tools (each named as the table names it) that is not on this machine is
    missing, with the package to install; None when all are there. A tool the table does not name
    stops the runner: its package would be unknown to .ci/run as well."""
    table = tool_table()
    for tool in tools:
        if tool not in table:
            sys.exit(f"FAIL {tool} is not in {TOOLS}, the table of the tools the tests need")
        package, why = table[tool]
        if not (glob.glob(tool) if tool.startswith("/") else shutil.which(tool)):
            return f"{tool} is not installed (Debian package {package}: {why})"
    return None


def processors():
    """How many processes a runner may keep busy at once: as many as its test declared to CTest
    (TARVELIN_TEST_PROCESSORS, tests/support/runner_test.cmake), never more than the processors this
    process may run on (taskset, a container's share, which os.cpu_count() does not see); all of
    those when it runs by hand."""
    allowed = len(os.sched_getaffinity(0))
    return max(1, min(int(os.environ.get("TARVELIN_TEST_PROCESSORS", allowed)), allowed))


# What npm prints when it cannot reach the registry, as against any other failure of its own.
NPM_OFFLINE = re.compile(r"ENOTFOUND|EAI_AGAIN|ECONNREFUSED|ECONNRESET|ETIMEDOUT|ENETUNREACH|EHOSTUNREACH")


def npm_folder(build, package, files):
    """An npm-driven test's folder in the build folder: its package files and the named files
    (paths from the checkout's root) copied into BUILD/npm/ under the same paths, so that their
    own relative imports still hold, and the pinned packages installed beside them (npm ci), so
    that the checkout is only read. Returns (folder, None, None) when it is ready, (None, reason,
    None) when the test is to be skipped for the reason, and (None, None, problem) when it fails."""
    root = TESTS.parent
    copies = Path(build) / "npm"
    wanted = [f"{package}/package.json", f"{package}/package-lock.json", *files]
    for name in wanted:
        copy = copies / name
        if not copy.exists() or copy.read_bytes() != (root / name).read_bytes():
            copy.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(root / name, copy)
    folder = copies / package
    lock = (folder / "package-lock.json").read_bytes()
    installed = folder / "node_modules" / ".installed-lock"
    if installed.exists() and installed.read_bytes() == lock:
        return folder, None, None
    missing = missing_tool("node", "npm")
    if missing:
        return None, missing, None
    result = subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--prefer-offline"], cwd=folder,
                            stdin=subprocess.DEVNULL, capture_output=True, text=True)
    output = result.stdout + result.stderr
    if result.returncode != 0 and NPM_OFFLINE.search(output):
        return None, f"the npm registry cannot be reached, and {folder} has not its pinned packages yet (npm ci)", None
    if result.returncode != 0:
        return None, None, f"npm ci in {folder} failed:\n{output}"
    installed.write_bytes(lock)
    return folder, None, None


def expected_bytes(expect):
    """The bytes a case must write, built here independently of the program."""
    if isinstance(expect, Beginning):
        return expected_bytes(expect.whole)[:expect.size]
    if isinstance(expect, Golden):
        return (END_TO_END / expect.name).read_bytes()
    if isinstance(expect, Lines):
        return b"".join(line + b"\r\n" for line in expect.lines)
    count = expect.count
    lines = [b"; Creating %d routes for interface " % count + expect.interface]
    lines += [b"ROUTE 10.%d.%d.%d/32 THROUGH=" % ((n >> 16) & 255, (n >> 8) & 255, n & 255) + expect.interface
              for n in range(1, count + 1)]
    return b"".join(line + b"\r\n" for line in lines)


def differ(got, want):
    """Where the bytes a run left part from the bytes it must leave, as problem lines: none when
    they are the same, one naming the first differing byte, with what stands around it on both
    sides, and both lengths otherwise; got is None when the run left no output at all."""
    if got == want:
        return []
    if got is None:
        return ["no output file"]
    at = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
    around = slice(max(0, at - CONTEXT_BEFORE), at + CONTEXT_AFTER)
    return [f"differs at byte {at}: got {got[around]!r}, want {want[around]!r} ({len(got)} bytes, want {len(want)})"]


def expected_file(expect):
    """The file of expected output a case compares against, or None when its bytes are built here."""
    if isinstance(expect, Beginning):
        return expected_file(expect.whole)
    return END_TO_END / expect.name if isinstance(expect, Golden) else None


def check(case, stdout, status, stderr=None):
    """The differences between what a run did and what its case of the table expects, as problem
    lines, naming the file of expected output it was compared with. stderr is None where the fatal
    report is not written there, and is checked otherwise."""
    problems = [f"standard output {p}" for p in differ(stdout, expected_bytes(case.stdout))]
    if problems and expected_file(case.stdout):
        problems.append(f"the expected output is {expected_file(case.stdout)}")
    statuses = case.status if isinstance(case.status, tuple) else (case.status,)
    if status not in statuses:
        problems.append(f"exit status {status}, want {case.status}")
    want_report = b"\n" + case.report.encode() + b"\n" if case.report else b""
    if stderr is not None and stderr != want_report:
        problems.append(f"report {stderr!r}, want {want_report!r}")
    return problems


def select(items, pattern, name=lambda item: item.name):
    """The items whose name matches the -k pattern, every one without a pattern. A selection of
    nothing would pass while proving nothing, as a mistyped pattern does: it ends the runner as
    failed."""
    chosen = [item for item in items if not pattern or re.search(pattern, name(item))]
    if not chosen:
        sys.exit(f"FAIL nothing to run: no name matches {pattern!r}" if pattern else "FAIL nothing to run")
    return chosen


def print_results(results, most_shown=None):
    """Prints each (name, problems) result, ok or FAIL with its problems (the first most_shown of
    them, when given); returns how many failed."""
    for name, problems in results:
        print(f"{'ok  ' if not problems else 'FAIL'} {name}")
        for problem in problems[:most_shown]:
            print(f"     {problem}")
        if most_shown is not None and len(problems) > most_shown:
            print(f"     and {len(problems) - most_shown} more")
    return sum(bool(problems) for _, problems in results)


def print_skipped(skipped):
    """Prints each (part, reason) of a test that cannot run here on a line "SKIP <part>: <reason>",
    which CI reads (.ci/unexpected_skips.py) and fails on unless it means that skip."""
    for name, reason in skipped:
        print(f"SKIP {name}: {reason}")


def finish(test, results, notes=(), not_shown=(), most_shown=None, where="", skipped=()):
    """Prints the notes (a retried session, what cannot be produced here), the parts skipped, each
    result, then each result that this emulator cannot show (it never counts as passed), and the
    closing line; returns the exit status: 1 when a result failed, or when there was none, as a run
    that checked nothing proves nothing."""
    for note in notes:
        print(note)
    print_skipped(skipped)
    failed = print_results(results, most_shown)
    for name, reasons in not_shown:
        print(f"not shown {name}")
        for reason in reasons:
            print(f"     {reason}")
    shown = f", {len(not_shown)} not shown{where}" if not_shown or where else ""
    skips = f", {len(skipped)} skipped" if skipped else ""
    print(f"{test}: {len(results) - failed} passed, {failed} failed{shown}{skips}")
    if not results:
        print(f"FAIL {test}: no result, so nothing was checked")
    return 1 if failed or not results else 0
