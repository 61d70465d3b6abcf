#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Gathers every file a release offers into one folder, with SHA256SUMS over them all: what
`cpack` makes in this build folder and in each other Linux machine's (the Debian packages, the
RPMs, the Windows zips, the FreeDOS package, the tarballs for any Linux, the source tarball),
and the programs offered as they are built (TARVELIN.COM, tarvelin.html). cpack runs in every
folder at once, each into a scratch folder of its own; the packages are as reproducible as cpack
makes them, so two runs of the same commit give the same SHA256SUMS.

The release is exactly the files --files names (the build's record names them): a file named
that nothing made, a package made that is not named, or two files of one name stop it. The
folder is made afresh beside the old one and then takes its place, so that nothing of an earlier
release, or of an earlier configure with other machines, is left in it.

What the record offers and the build cannot make, --left-out names with its reason, each said
before the release is made; with --complete (the builds that make the release for users) the
release is refused while anything is left out.

Usage: release.py CPACK HOST_BUILD [MACHINE_BUILD]... --as-built FILE... --shipped FILE...
                  --files NAME... [--left-out 'WHAT: WHY']... [--complete] --output FOLDER [--jobs N]
Check a download against it as the README says, with GNU's sha256sum or BusyBox's:
`grep ' FILE$' SHA256SUMS | sha256sum -c -`.
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

SUMS = "SHA256SUMS"
# CPack's External generator describes the package it hands on in NAME.json beside it.
NOT_PACKAGES = ("*.json",)


def cpack(command, scratch):
    """Runs one cpack into its scratch folder; returns the packages it made."""
    scratch.mkdir(parents=True)
    result = subprocess.run([*command, "-B", str(scratch)], cwd=scratch, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout[-2000:]}{result.stderr[-2000:]}")
    return [path for path in scratch.iterdir()
            if path.is_file() and not any(path.match(pattern) for pattern in NOT_PACKAGES)]


def problems_of(files, named):
    """What keeps the files made from being the release named."""
    names = [file.name for file in files]
    problems = [f"two files of the release have the name {name}" for name in sorted(set(names))
                if names.count(name) > 1]
    problems += [f"nothing made {name}, which the release names" for name in sorted(set(named) - set(names))]
    problems += [f"{name} was made, which the release does not name" for name in sorted(set(names) - set(named))]
    return problems


def replace_folder(output, files):
    """Writes the files and SHA256SUMS into a new folder beside the output, which then replaces it."""
    output.parent.mkdir(parents=True, exist_ok=True)
    fresh = Path(tempfile.mkdtemp(prefix=f".{output.name}.", dir=output.parent))
    for file in files:
        shutil.copyfile(file, fresh / file.name)
    names = sorted(file.name for file in files)
    sums = "".join(f"{hashlib.sha256((fresh / name).read_bytes()).hexdigest()}  {name}\n" for name in names)
    (fresh / SUMS).write_text(sums)
    fresh.chmod(0o755)
    if output.exists():
        shutil.rmtree(output)
    fresh.rename(output)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("cpack", type=Path)
    parser.add_argument("host", type=Path, help="this machine's build folder")
    parser.add_argument("machines", type=Path, nargs="*", help="the other Linux machines' build folders")
    parser.add_argument("--as-built", type=Path, nargs="*", default=[], help="the programs offered as they are built")
    parser.add_argument("--shipped", type=Path, nargs="*", default=[],
                        help="what the host build ships, which must have been built")
    parser.add_argument("--files", nargs="+", required=True, help="the names of the files the release offers")
    parser.add_argument("--left-out", action="append", default=[],
                        help="a file or package of the record the build does not make, and why")
    parser.add_argument("--complete", action="store_true", help="refuse a release that leaves anything out")
    parser.add_argument("--output", type=Path, required=True, help="the folder the release is gathered in")
    parser.add_argument("--jobs", type=int, help="at most this many cpack runs at once (never more than the "
                        "processors this process may run on, which is the default)")
    options = parser.parse_args()
    allowed = len(os.sched_getaffinity(0))
    jobs = max(1, min(options.jobs or allowed, allowed))
    for left_out in options.left_out:
        print(f"release: leaves out {left_out}")
    if options.complete and options.left_out:
        sys.exit(f"release: refused, as this build makes the release for users and leaves {len(options.left_out)} "
                 "of its files out (above); install what they need and configure again")
    unbuilt = [str(path) for path in options.as_built + options.shipped if not path.is_file()]
    if unbuilt:
        sys.exit(f"release: the build has not made {', '.join(unbuilt)}")
    runs = [[str(options.cpack), "--config", str(options.host / "CPackSourceConfig.cmake")]]
    runs += [[str(options.cpack), "--config", str(build / "CPackConfig.cmake")]
             for build in (options.host, *options.machines)]
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(max_workers=jobs) as pool:
        made = pool.map(lambda job: cpack(job[1], Path(work) / str(job[0])), enumerate(runs))
        files = [package for packages in made for package in packages] + options.as_built
        problems = problems_of(files, options.files)
        if problems:
            sys.exit("release: " + "\nrelease: ".join(problems))
        replace_folder(options.output, files)
    left_out = f", leaving out {len(options.left_out)} (above)" if options.left_out else ""
    print(f"release: {len(files)} files and {SUMS} in {options.output}{left_out}")


if __name__ == "__main__":
    sys.exit(main())
