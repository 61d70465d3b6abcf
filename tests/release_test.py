#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The release as the build gathers it (packaging/release.py): exactly the files named, each
checked against SHA256SUMS by sha256sum itself, and each tarball for any Linux one folder of its
own name holding the static program as tarvelin, its manual page, the README, the licence and
COPYRIGHT, the copyright file that names what the program holds of musl (the package test reads
it against the program's link map).

Usage: release_test.py SOURCE_DIR FILE... -- RELEASE_COMMAND...
"""
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

TARBALL_MEMBERS = ("COPYRIGHT", "LICENSE", "README.md", "tarvelin", "tarvelin.1")


def tarball_problems(tarball, source):
    folder = tarball.name.removesuffix(".tar.gz")
    with tarfile.open(tarball) as archive:
        members = {member.name: member for member in archive.getmembers() if member.isfile()}
        want = {f"{folder}/{name}" for name in TARBALL_MEMBERS}
        problems = [f"{tarball.name} holds {sorted(members)}, want {sorted(want)}"] if set(members) != want else []
        for name in ("README.md", "LICENSE"):
            member = members.get(f"{folder}/{name}")
            if member and archive.extractfile(member).read() != (source / name).read_bytes():
                problems.append(f"{tarball.name}: {name} is not the source's")
        program = members.get(f"{folder}/tarvelin")
        if program and not program.mode & 0o111:
            problems.append(f"{tarball.name}: tarvelin is not executable")
    return problems


def main():
    split = sys.argv.index("--")
    source, expected, release = Path(sys.argv[1]), set(sys.argv[2:split]), sys.argv[split + 1:]
    with tempfile.TemporaryDirectory() as scratch:
        output = Path(scratch)
        subprocess.run([*release, "--output", str(output)], check=True, stdout=subprocess.DEVNULL)
        made = {path.name for path in output.iterdir()} - {"SHA256SUMS"}
        problems = [f"the release lacks {name}" for name in sorted(expected - made)]
        problems += [f"the release holds {name}, which is not expected" for name in sorted(made - expected)]
        listed = {line.split("  ", 1)[1] for line in (output / "SHA256SUMS").read_text().splitlines()}
        if listed != made:
            problems.append(f"SHA256SUMS lists {sorted(listed)}, the release holds {sorted(made)}")
        check = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=output, capture_output=True, text=True)
        if check.returncode != 0:
            problems.append(f"sha256sum -c: {check.stdout}{check.stderr}")
        for tarball in sorted(output.glob("tarvelin-*-linux-*.tar.gz")):
            problems += tarball_problems(tarball, source)
    for problem in problems:
        print(f"FAIL {problem}")
    if not problems:
        print(f"release: {len(made)} files, each as SHA256SUMS says (sha256sum -c)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
