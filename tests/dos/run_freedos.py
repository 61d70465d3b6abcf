#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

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
its end, or ran out of time, is never run again, whatever it produced. This file is the entry:
the QEMU harness, what a run left behind and each group of proofs are modules in freedos/."""

import argparse
import hashlib
import os
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402
from support.dos import DosPrograms  # noqa: E402
from freedos.break_keys import break_tests  # noqa: E402
from freedos.memory import memory_tests  # noqa: E402
from freedos.package import package_tests  # noqa: E402
from freedos.qemu import run_boot  # noqa: E402
from freedos.refusals import refusal_tests  # noqa: E402
from freedos.table import table_tests  # noqa: E402
from freedos.tail import tail_tests  # noqa: E402


def floppy_differs(image):
    """Why the floppy is not the one SHA256SUMS beside it names, or None when it is: every proof
    here holds for that kernel and shell alone."""
    sums = image.parent / "SHA256SUMS"
    lines = sums.read_text(encoding="utf-8").splitlines()
    named = {name: digest for digest, name in (line.split("  ", 1) for line in lines)}
    actual = hashlib.sha256(image.read_bytes()).hexdigest()
    if named.get(image.name) == actual:
        return None
    return f"{image}'s SHA-256 is {actual}, not the {named.get(image.name)} that {sums} names"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="the build folder: TARVELIN.COM, tarvelin and the packages' settings")
    parser.add_argument("dos_build", help="the DOS build's folder, with the DOS test programs")
    parser.add_argument("image", help="the FreeDOS boot floppy (it is copied for each boot, never written)")
    parser.add_argument("cpack", help="cpack, which makes the FreeDOS package")
    parser.add_argument("-k", "--only", help="run only the groups whose name matches this regular expression")
    options = parser.parse_args()
    missing = support.missing_tool("qemu-system-i386", "mcopy")
    if missing:
        return support.skip(f"{missing}: the FreeDOS tests are skipped")
    image = Path(options.image)
    if not image.exists():
        return support.skip(f"the FreeDOS floppy {image} is missing (the source tarball leaves it out, as the "
                            "release ships no GPL programs; README.md beside it says where it comes from): "
                            "the FreeDOS tests are skipped")
    differs = floppy_differs(image)
    if differs:
        return support.finish("freedos", [("the FreeDOS floppy is the one its README describes", [differs])])
    build = Path(options.build).resolve()
    groups = {"case table": table_tests, "refusals": refusal_tests, "break keys": break_tests,
              "memory": memory_tests, "tail": tail_tests,
              "package": lambda run, pool, scratch: package_tests(run, pool, scratch, options.cpack,
                                                                  build / "CPackConfig.cmake")}
    notes, results = [], []
    keep = os.environ.get("TARVELIN_KEEP_DOS")
    with tempfile.TemporaryDirectory() as temporary, ThreadPoolExecutor(max_workers=support.processors()) as pool, \
            ThreadPoolExecutor(max_workers=len(groups)) as checks:
        scratch = Path(tempfile.mkdtemp(prefix="tarvelin-freedos-") if keep else temporary)
        if keep:
            print(f"keeping the boots in {scratch}")
        programs = DosPrograms(build, options.dos_build)
        run = lambda boot: run_boot(boot, programs, image, scratch, notes)  # noqa: E731
        # Every group starts its boots at once; the results come in the groups' order.
        started = [checks.submit(lambda group=group: list(group(run, pool, scratch)))
                   for _, group in support.select(groups.items(), options.only, name=lambda group: group[0])]
        for job in started:
            results += job.result()
    return support.finish("freedos", results, notes=notes)


if __name__ == "__main__":
    sys.exit(main())
