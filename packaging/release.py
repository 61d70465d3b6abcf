#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Gathers every file a release offers into one folder, with SHA256SUMS over them all: what
`cpack` makes in this build folder and in each other Linux machine's (the Debian packages, the
RPMs, the Windows zips, the FreeDOS package, the tarballs for any Linux), the source tarball,
and TARVELIN.COM and tarvelin.html as they are built. cpack runs in every folder at once, each
into a scratch folder of its own; the packages are as reproducible as cpack makes them, so two
runs of the same commit give the same SHA256SUMS.

Usage: release.py CPACK HOST_BUILD [MACHINE_BUILD]... --output FOLDER [--jobs N]
Check a download against it with `sha256sum -c --ignore-missing SHA256SUMS`.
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

PACKAGES = ("*.deb", "*.rpm", "*.zip", "*.ZIP", "*.tar.gz")
# The programs for other machines that a release offers as they are, from the host's build.
AS_BUILT = ("TARVELIN.COM", "tarvelin.html")


def cpack(command, scratch):
    """Runs one cpack into its scratch folder; returns the packages it made."""
    scratch.mkdir(parents=True)
    result = subprocess.run([*command, "-B", str(scratch)], cwd=scratch, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout[-2000:]}{result.stderr[-2000:]}")
    return [package for pattern in PACKAGES for package in scratch.glob(pattern)]


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("cpack", type=Path)
    parser.add_argument("host", type=Path, help="this machine's build folder")
    parser.add_argument("machines", type=Path, nargs="*", help="the other Linux machines' build folders")
    parser.add_argument("--output", type=Path, required=True, help="the folder the release is gathered in")
    parser.add_argument("--jobs", type=int, help="at most this many cpack runs at once (never more than the "
                        "processors this process may run on, which is the default)")
    options = parser.parse_args()
    allowed = len(os.sched_getaffinity(0))
    jobs = max(1, min(options.jobs or allowed, allowed))
    output, cpack_command, host, machines = options.output, options.cpack, options.host, options.machines
    output.mkdir(parents=True, exist_ok=True)
    runs = [[str(cpack_command), "--config", str(host / "CPackSourceConfig.cmake")]]
    runs += [[str(cpack_command), "--config", str(build / "CPackConfig.cmake")] for build in (host, *machines)]
    with tempfile.TemporaryDirectory() as work, ThreadPoolExecutor(max_workers=jobs) as pool:
        made = pool.map(lambda job: cpack(job[1], Path(work) / str(job[0])), enumerate(runs))
        files = [package for packages in made for package in packages]
        files += [host / name for name in AS_BUILT if (host / name).exists()]
        names = sorted(file.name for file in files)
        if len(set(names)) != len(names):
            sys.exit(f"two files of the release have one name: {names}")
        for file in files:
            shutil.copyfile(file, output / file.name)
    sums = "".join(f"{hashlib.sha256((output / name).read_bytes()).hexdigest()}  {name}\n" for name in names)
    (output / "SHA256SUMS").write_text(sums)
    print(f"release: {len(names)} files and SHA256SUMS in {output}")


if __name__ == "__main__":
    sys.exit(main())
