#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The shared Debian cache under concurrent first builds: ten runs of the fetcher at once, each
for two sysroots (one where the build made no other machine's program), on a fresh cache that
holds the pinned packages (copied from this build's cache, so that nothing is downloaded); each
must print the sysroot's folder and succeed, and each sysroot must end whole, as its manifest and
its record of its packages' files say. Then a damaged file, found by the ten again at once, is
unpacked again once, named, and the sysroot ends whole.

Usage: debian_cache_test.py SOURCE_DIR DEBIAN_CACHE"""
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SOURCE, BUILD_CACHE = Path(sys.argv[1]), Path(sys.argv[2])
FETCHER = SOURCE / "cmake" / "fetch_debian_packages.py"
PINS = SOURCE / "cmake" / "debian_packages.txt"
# This machine's musl sysroot, which every pinned build's configure fetches, and a second one where
# the build made that machine's programs too (its toolchain installed), so that two sysroots are
# unpacked at once.
FIRST_SYSROOT, SECOND_SYSROOT = "musl-amd64", "musl-arm64"
RUNS = 10
sys.path.insert(0, str(FETCHER.parent))
import fetch_debian_packages  # noqa: E402
import support  # noqa: E402
DAMAGED = "usr/lib/x86_64-linux-musl/crt1.o"


def pins_of(sysroots):
    return [line for line in PINS.read_text(encoding="utf-8").splitlines()
            if line.split()[:1] and line.split()[0] in sysroots]


def fetch_all(pins, cache, sysroots):
    """Every sysroot fetched by every run, all at once; what each run printed and said."""
    def fetch(job):
        results = []
        for sysroot in sysroots:
            results.append(subprocess.run([sys.executable, FETCHER, pins, cache, sysroot],
                                          capture_output=True, text=True))
        return results
    with ThreadPoolExecutor(max_workers=RUNS) as pool:
        return [result for results in pool.map(fetch, range(RUNS)) for result in results]


def whole(pins, cache, sysroot):
    """What is wrong with the sysroot, as the fetcher's own check says; empty if nothing."""
    wanted = "".join(pin.line() + "\n" for pin in fetch_debian_packages.read_pins(pins, sysroot))
    root = cache / "sysroots" / sysroot
    reason = fetch_debian_packages.damage(root, wanted) or ""
    if not (root / fetch_debian_packages.OWNERS).exists():
        reason += " it keeps no record of its packages' files"
    return reason


def packages_of(lines):
    return [BUILD_CACHE / "debs" / f"{line.split()[3]}_{line.split()[4].replace(':', '%3a')}_{line.split()[2]}.deb"
            for line in lines]


def main():
    sysroots, notes = [FIRST_SYSROOT], []
    if all(deb.exists() for deb in packages_of(pins_of([SECOND_SYSROOT]))):
        sysroots.append(SECOND_SYSROOT)
    else:
        notes.append(f"only {FIRST_SYSROOT} is fetched at once: the build made no program linked against "
                     f"{SECOND_SYSROOT}")
    lines = pins_of(sysroots)
    debs = packages_of(lines)
    missing = [str(deb) for deb in debs if not deb.exists()]
    if missing:
        return support.finish("debian_cache", [("the build's cache holds the pinned packages", [
            f"the build's cache lacks {', '.join(missing)}, which its configure fetches"])], notes)
    missing = support.missing_tool("dpkg-deb")
    if missing:
        return support.skip(missing)
    first, again = [], []
    with tempfile.TemporaryDirectory() as scratch:
        cache = Path(scratch) / "cache"
        (cache / "debs").mkdir(parents=True)
        for deb in debs:
            shutil.copy(deb, cache / "debs")
        pins = Path(scratch) / "debian_packages.txt"
        pins.write_text("".join(line + "\n" for line in lines), encoding="utf-8")

        for result in fetch_all(pins, cache, sysroots):
            if result.returncode != 0 or not result.stdout.strip().startswith(str(cache / "sysroots")):
                first.append(f"a concurrent first fetch failed (status {result.returncode}): {result.stderr[-2000:]}")
        for sysroot in sysroots:
            reason = whole(pins, cache, sysroot)
            if reason:
                first.append(f"after ten concurrent first fetches, {sysroot} is not whole: {reason}")

        damaged = cache / "sysroots" / FIRST_SYSROOT / DAMAGED
        original = damaged.read_bytes()
        damaged.write_bytes(original[:100])
        results = fetch_all(pins, cache, sysroots)
        told = [result for result in results if DAMAGED in result.stderr]
        if any(result.returncode != 0 for result in results) or len(told) != 1:
            again.append(f"a damaged file must be named and unpacked again by one of the ten concurrent runs, and "
                            f"every run succeed; {len(told)} named it: "
                            + " | ".join(result.stderr[-500:] for result in results if result.stderr))
        if damaged.read_bytes() != original or whole(pins, cache, FIRST_SYSROOT):
            again.append(f"the damaged {DAMAGED} was not unpacked again whole")
    results = [(f"{RUNS} concurrent first fetches of {' and '.join(sysroots)} succeed and leave them whole", first),
               (f"a damaged {DAMAGED}, found by {RUNS} runs at once, is named and unpacked again once", again)]
    return support.finish("debian_cache", results, notes)


if __name__ == "__main__":
    sys.exit(main())
