#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The release as the build gathers it (packaging/release/release.py), into a folder that an earlier
release left files in: the folder holds exactly the files named and SHA256SUMS, which lists each
of them as sha256sum itself checks it; each tarball for any Linux is one folder of its own name
holding the static program as tarvelin, its manual page, the README, the licence and COPYRIGHT,
the copyright file that names what the program holds of musl (the package test reads it against
the program's link map); and every program a file of the release holds, as it is or inside a
package, is one the build has now (by its build ID where it is ELF, as the packages strip the
rest, else byte for byte).

Usage: release_test.py SOURCE_DIR --builds FOLDER... --source-tarball NAME --files NAME...
                       [--keep FOLDER] -- RELEASE_COMMAND...
The builds are this build and each of its machines' folders, whose products.txt
(cmake/stale_products.cmake) lists what each ships. With --keep, the release is made in FOLDER and left
there, for the tests that compare another release with it.
"""
import argparse
import io
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

TARBALL_MEMBERS = ("COPYRIGHT", "LICENSE", "README.md", "tarvelin", "tarvelin.1")
SUMS = "SHA256SUMS"
# What an earlier release may have left: a file of a release since dropped (another version, a
# machine configured then), and a file of this one that the new release must replace.
LEFTOVERS = {"tarvelin_0_dropped.deb": b"an earlier version's package", SUMS: b"0" * 64 + b"  gone\n"}
BUILD_ID = re.compile(r"Build ID: ([0-9a-f]+)")
ELF = b"\x7fELF"


def build_id(data):
    with tempfile.NamedTemporaryFile() as program:
        program.write(data)
        program.flush()
        notes = subprocess.run(["readelf", "-n", program.name], capture_output=True, text=True).stdout
    found = BUILD_ID.search(notes)
    return found.group(1) if found else None


class Shipped:
    """What the builds ship now: the build IDs of the ELF programs, the bytes of the others."""

    def __init__(self, builds):
        self.build_ids, self.others = set(), {}
        for build in builds:
            for line in (build / "products.txt").read_text().splitlines():
                role, path = line.split(" ", 1)
                if role != "shipped":
                    continue
                data = Path(path).read_bytes()
                if data.startswith(ELF):
                    self.build_ids.add(build_id(data))
                else:
                    self.others.setdefault(Path(path).name, []).append(data)

    def problems(self, where, name, data):
        """The problems of a file the release offers (or a member of one), and whether it is a
        program at all."""
        if data.startswith(ELF):
            if build_id(data) not in self.build_ids:
                return [f"{where} holds a program that no build has now"], True
            return [], True
        if name in self.others:
            return ([] if data in self.others[name] else [f"{where} is not the {name} the build has now"]), True
        return [], False


def cpio_members(data):
    """(name, bytes) of each regular file of a cpio archive in the "newc" form rpm2cpio writes."""
    offset = 0
    while True:
        header = data[offset:offset + 110]
        mode, size, name_size = int(header[14:22], 16), int(header[54:62], 16), int(header[94:102], 16)
        name = data[offset + 110:offset + 110 + name_size - 1].decode()
        start = (offset + 110 + name_size + 3) & ~3
        if name == "TRAILER!!!":
            return
        if mode & 0o170000 == 0o100000:
            yield name, data[start:start + size]
        offset = (start + size + 3) & ~3


def tar_members(data):
    with tarfile.open(fileobj=io.BytesIO(data)) as archive:
        for member in archive.getmembers():
            if member.isfile():
                yield member.name, archive.extractfile(member).read()


def output_of(command):
    return subprocess.run(command, capture_output=True, check=True).stdout


def members(path):
    """(name, bytes) of each file a file of the release holds: itself where it is no archive."""
    name = path.name
    if name.endswith(".deb"):
        yield from tar_members(output_of(["dpkg-deb", "--fsys-tarfile", path]))
    elif name.endswith(".rpm"):
        yield from cpio_members(output_of(["rpm2cpio", path]))
    elif name.endswith(".tar.gz"):
        yield from tar_members(path.read_bytes())
    elif name.lower().endswith(".zip"):
        with zipfile.ZipFile(path) as archive:
            for member in archive.infolist():
                if not member.is_dir():
                    yield member.filename, archive.read(member)
    else:
        yield name, path.read_bytes()


def current_problems(path, shipped, source_tarball):
    """The problems of a file of the release against what the builds ship now."""
    problems, programs = [], 0
    for name, data in members(path):
        found, program = shipped.problems(f"{path.name}: {name}", Path(name).name, data)
        problems += found
        programs += program
    if not programs and path.name != source_tarball:
        problems.append(f"{path.name} holds no program of this build")
    return problems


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
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--builds", type=Path, nargs="+", required=True)
    parser.add_argument("--source-tarball", required=True)
    parser.add_argument("--files", nargs="+", required=True)
    parser.add_argument("--keep", type=Path)
    options = parser.parse_args(sys.argv[1:split])
    release, expected = sys.argv[split + 1:], set(options.files)
    shipped = Shipped(options.builds)
    with tempfile.TemporaryDirectory() as scratch:
        output = options.keep or Path(scratch) / "release"
        shutil.rmtree(output, ignore_errors=True)
        output.mkdir(parents=True)
        for name, data in LEFTOVERS.items():
            (output / name).write_bytes(data)
        subprocess.run([*release, "--output", str(output)], check=True, stdout=subprocess.DEVNULL)
        held = {path.name for path in output.iterdir()}
        made = held - {SUMS}
        results = [("the release folder holds exactly the files named and " + SUMS,
                    [f"the release lacks {name}" for name in sorted(expected - made)]
                    + [f"the release folder holds {name}, which is not expected" for name in sorted(made - expected)])]
        listed = {line.split("  ", 1)[1] for line in (output / SUMS).read_text().splitlines()}
        results.append((f"{SUMS} lists each file of the folder", [] if listed == made else
                        [f"{SUMS} lists {sorted(listed)}, the folder holds {sorted(made)}"]))
        check = subprocess.run(["sha256sum", "-c", SUMS], cwd=output, capture_output=True, text=True)
        results.append((f"each file is as {SUMS} says (sha256sum -c)", [] if check.returncode == 0 else
                        [f"sha256sum -c: {check.stdout}{check.stderr}"]))
        results += [(f"{name}: each program it holds is one the build has now", current_problems(output / name, shipped,
                                                                                   options.source_tarball))
                    for name in sorted(made)]
        results += [(f"{tarball.name} holds {', '.join(TARBALL_MEMBERS)} in a folder of its name",
                     tarball_problems(tarball, options.source))
                    for tarball in sorted(output.glob("tarvelin-*-linux-*.tar.gz"))]
    return support.finish("release", results)


if __name__ == "__main__":
    sys.exit(main())
