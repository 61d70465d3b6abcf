#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Runs the end-to-end case table against the built program, as a user's shell would run it,
and compares standard output byte for byte, the exit status and the fatal report."""

import argparse
import dataclasses
import fcntl
import os
import resource
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402
from cases import CASES, FILE_LIMIT  # noqa: E402

SMALL_PIPE = 4096  # so that the run must wait for its reader before the list is out
# A bound for a run that hangs, which holds under an emulator on two busy processors.
CASE_SECONDS = 300


def environment_of(case):
    """The environment the case's run gets: ours, with the case's locale in force: LC_ALL, or
    the case's locale variables alone."""
    if isinstance(case.locale, str):
        return dict(os.environ, LC_ALL=case.locale)
    ours = {name: value for name, value in os.environ.items() if name != "LANG" and not name.startswith("LC_")}
    return dict(ours, **dict(case.locale))


def run_posix(program, case, emulator=()):
    """Returns (standard output, exit status, standard error) of one run, started through the
    emulator when one is given."""
    argv = [*emulator, program, *case.args]
    environment = environment_of(case)
    with tempfile.TemporaryDirectory() as scratch:
        if case.output == "pipe":
            limit = {}
            if case.data_limit:
                limit["preexec_fn"] = lambda: resource.setrlimit(resource.RLIMIT_DATA, (case.data_limit,) * 2)
            done = subprocess.run(argv, stdin=subprocess.DEVNULL, capture_output=True, timeout=CASE_SECONDS, env=environment,
                                  **limit)
            return done.stdout, done.returncode, done.stderr
        if case.output == "head":
            process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       env=environment)
            first = b"".join(process.stdout.readline() for _ in range(3))
            process.stdout.close()
            error = process.stderr.read()
            return first, process.wait(timeout=CASE_SECONDS), error
        if case.output in ("interrupted", "epipe"):
            return run_behind_small_pipe(argv, case.output, environment)
        if case.output == "reportgone":
            read_end, write_end = os.pipe()
            os.close(read_end)
            with open(os.devnull, "wb") as stdout:
                done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=stdout, stderr=write_end, timeout=CASE_SECONDS,
                                      env=environment)
            os.close(write_end)
            return b"", done.returncode, b""
        target = Path(scratch) / "out"
        target.write_bytes(b"")
        options = {}
        if case.output == "file":
            stdout = open(target, "wb")
        elif case.output == "filelimit":
            stdout = open(target, "wb")
            options["preexec_fn"] = lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_LIMIT,) * 2)
        elif case.output == "devfull":
            stdout = open("/dev/full", "wb")
        elif case.output == "readonly":
            stdout = open(target, "rb")
        elif case.output == "closed":
            stdout = open(os.devnull, "wb")
            options["preexec_fn"] = lambda: os.close(1)
        else:
            raise ValueError(f"unknown output {case.output!r}")
        with stdout:
            done = subprocess.run(argv, stdin=subprocess.DEVNULL, stdout=stdout, stderr=subprocess.PIPE, timeout=CASE_SECONDS,
                                  env=environment, **options)
        return target.read_bytes(), done.returncode, done.stderr


def run_behind_small_pipe(argv, how, environment):
    """Holds the run up behind a small pipe, then either interrupts it from the keyboard and
    reads everything ("interrupted"), or reads three lines and leaves with SIGPIPE ignored, as
    after `trap '' PIPE` ("epipe")."""
    read_end, write_end = os.pipe()
    fcntl.fcntl(write_end, fcntl.F_SETPIPE_SZ, SMALL_PIPE)
    process = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=write_end, stderr=subprocess.PIPE,
                               restore_signals=how != "epipe", env=environment)
    os.close(write_end)
    with os.fdopen(read_end, "rb") as reader:
        first = reader.read(SMALL_PIPE // 2)
        if how == "interrupted":
            process.send_signal(subprocess.signal.SIGINT)
            rest = reader.read()
        else:
            rest = b""
            lines = first.split(b"\r\n")
            first = b"".join(line + b"\r\n" for line in lines[:3])
    error = process.stderr.read()
    return first + rest, process.wait(timeout=CASE_SECONDS), error


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("program", help="the built tarvelin")
    parser.add_argument("-k", "--only", help="run only the cases whose name matches this regular expression")
    parser.add_argument("--no-memory-limits", action="store_true",
                        help="leave out the cases that limit the process's memory (the sanitizers' runtime "
                             "reserves far more address space than any such limit allows)")
    parser.add_argument("--emulator", action="append", default=[], metavar="WORD",
                        help="one word of the command that runs the program of another machine, such as "
                             "--emulator=qemu-aarch64 --emulator=-L --emulator=/usr/aarch64-linux-gnu; the cases "
                             "that limit memory are left out, as the limit would bind the emulator, not the program")
    parser.add_argument("--root", help="a machine's root folder (a real distribution's) in which each run starts "
                                       "the program, whose path is read there (chroot, as root alone may); the "
                                       "memory cases stay, as the limit binds chroot and then the program it becomes")
    parser.add_argument("--musl", action="store_true",
                        help="the program is linked against musl: the cases that give another right answer "
                             "there (its locale rule, its memory use) expect that answer")
    options = parser.parse_args()
    selected = support.select(CASES, options.only)
    if options.musl:
        selected = [dataclasses.replace(c, stdout=c.musl[0], status=c.musl[1], report=c.musl[2]) if c.musl else c
                    for c in selected]
    if options.no_memory_limits or options.emulator:
        limited = [c for c in selected if c.data_limit]
        selected = [c for c in selected if not c.data_limit]
        why = f"under {' '.join(options.emulator)} the limit would bind the emulator" if options.emulator else \
            "no memory limit in this build"
        for c in limited:
            print(f"skip {c.name} ({why})")
    start = [*options.emulator, *(["chroot", options.root] if options.root else [])]
    results = [(case.name, support.check(case, *run_posix(options.program, case, start))) for case in selected]
    return support.finish("end-to-end", results)


if __name__ == "__main__":
    sys.exit(main())
