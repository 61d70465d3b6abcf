#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""A build's Debian package on a real Debian release, made by cpack from the build folder.

This machine's package as the release's users take it: apt installs it into a fresh root of the
release (cut off from the network, so the release's own packages must satisfy what it depends
on), the installed program passes the case table there, apt purges it, and the root then holds
the files it held before, no more and no fewer, as piuparts checks (the package managers' own
records and logs aside).

Another machine's package (--emulator): the program it holds passes the case table under
qemu-user with a root of the release for that architecture as the machine's own (qemu -L ROOT):
its loader, C library and locales, unpacked from the release's packages.

Usage: debian_package.py BUILD_DIR CPACK --suite SUITE --cache FOLDER
                         [--architecture ARCHITECTURE --emulator QEMU]
"""

import argparse
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True
import roots  # noqa: E402

PROGRAM = "usr/bin/tarvelin"
# What apt and dpkg keep of every package they handled, which piuparts passes over as well.
PACKAGE_MANAGERS_RECORDS = ("/var/lib/dpkg/", "/var/lib/apt/", "/var/cache/apt/", "/var/cache/debconf/",
                            "/var/log/apt/", "/var/log/dpkg.log")
INSTALLED_AT = "/tmp"  # where the package is put in the root for apt
KINDS = {stat.S_IFREG: "file", stat.S_IFDIR: "folder", stat.S_IFLNK: "link"}


def debian_package(cpack, build, scratch):
    """The Debian package of the build folder, made by cpack into scratch."""
    made = subprocess.run([cpack, "-G", "DEB", "--config", str(build / "CPackConfig.cmake"), "-B", str(scratch)],
                          cwd=scratch, capture_output=True, text=True)
    if made.returncode != 0:
        raise roots.Failure(f"cpack could not make the Debian package of {build}:\n"
                            f"{roots.tail(made.stdout + made.stderr)}")
    packages = list(Path(scratch).glob("*.deb"))
    if len(packages) != 1:
        raise roots.Failure(f"cpack made {len(packages)} Debian packages of {build}, not one")
    return packages[0]


def files_of(root):
    """Every path in root's own file system (none under /proc), with its type and, for a link, its
    target."""
    device = root.stat().st_dev
    files = {}
    for folder, subfolders, names in os.walk(root):
        subfolders[:] = [name for name in subfolders if (Path(folder) / name).lstat().st_dev == device]
        for name in subfolders + names:
            path = Path(folder) / name
            kind = stat.S_IFMT(path.lstat().st_mode)
            target = os.readlink(path) if stat.S_ISLNK(kind) else None
            files["/" + str(path.relative_to(root))] = (kind, target)
    return files


def outside_records(files):
    return {path: what for path, what in files.items() if not path.startswith(PACKAGE_MANAGERS_RECORDS)}


def described(path, what):
    kind, target = what
    return f"{path} ({KINDS.get(kind, oct(kind))}{' to ' + target if target else ''})"


def left_behind(before, after):
    """The differences between the root's files before the installation and after the purge."""
    before, after = outside_records(before), outside_records(after)
    problems = [f"left behind: {described(path, after[path])}" for path in sorted(after.keys() - before.keys())]
    problems += [f"gone: {described(path, before[path])}" for path in sorted(before.keys() - after.keys())]
    problems += [f"changed: {described(path, before[path])} is now {described(path, after[path])}"
                 for path in sorted(before.keys() & after.keys()) if before[path] != after[path]]
    return problems


def apt(root, *words):
    return roots.must(roots.in_root(root, ["apt-get", "-y", "--no-install-recommends", *words], network=False),
                      f"apt-get {' '.join(words)} in the root, cut off from the network,")


def installed(package, root):
    """Installs, runs and purges the package in root; returns the test's status."""
    before = files_of(root)
    put = root / INSTALLED_AT.lstrip("/") / package.name
    shutil.copyfile(package, put)
    put.chmod(0o644)  # apt reads it as its own unprivileged user
    apt(root, "install", f"{INSTALLED_AT}/{package.name}")
    put.unlink()
    installed_files = files_of(root)
    if f"/{PROGRAM}" not in installed_files:
        raise roots.Failure(f"apt installed the package, and /{PROGRAM} is not there")
    print(f"installed: {len(outside_records(installed_files).keys() - outside_records(before).keys())} new paths")
    status = roots.case_table(f"/{PROGRAM}", f"--root={root}")
    apt(root, "purge", "tarvelin")
    problems = left_behind(before, files_of(root))
    for problem in problems:
        print(f"FAIL {problem}")
    if not problems:
        print("purged: the root holds the files it held before the installation")
    return 1 if problems else status


def libraries_outside(program, root, emulator):
    """The shared objects the program loads under the emulator (its loader's list) that root does
    not hold: for each, the emulator takes this machine's file of that name, which must not
    stand in for the root's."""
    listed = roots.must(subprocess.run([emulator, "-L", str(root), "-E", "LD_TRACE_LOADED_OBJECTS=1", str(program)],
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True),
                        f"the loader's list of what {program} loads")
    loaded = re.findall(r"=> (/\S+)|^\s*(/\S+) \(", listed, re.MULTILINE)
    paths = [path for pair in loaded for path in pair if path]
    if not any(Path(path).name == "libc.so.6" for path in paths):
        return [f"the loader lists no C library:\n{listed}"]
    return [path for path in paths if not os.path.lexists(str(root) + path)]


def emulated(package, root, emulator):
    """Runs the package's program under the emulator on root; returns the test's status."""
    with tempfile.TemporaryDirectory() as unpacked:
        roots.must(subprocess.run(["dpkg-deb", "--extract", str(package), unpacked], capture_output=True,
                                  text=True), f"dpkg-deb --extract {package}")
        program = Path(unpacked) / PROGRAM
        outside = libraries_outside(program, root, emulator)
        if outside:
            raise roots.Failure(f"the program's libraries are not all the root's: {', '.join(outside)}")
        return roots.case_table(program, f"--emulator={emulator}", "--emulator=-L", f"--emulator={root}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path)
    parser.add_argument("cpack")
    parser.add_argument("--suite", required=True, help="the Debian release, by its code name")
    parser.add_argument("--architecture", help="the package's Debian architecture, when it is not this machine's")
    parser.add_argument("--cache", type=Path, required=True, help="where the Debian roots are kept")
    parser.add_argument("--emulator", help="qemu-user for the package's machine, when it is not this one")
    options = parser.parse_args()
    roots.require(*(["dpkg-deb"] if options.emulator else []))
    # The emulator is the machine's own (its toolchain file names it), not a tool of the table.
    if options.emulator and not shutil.which(options.emulator):
        raise roots.Skip(f"{options.emulator}, the machine's emulator, is not installed")
    architecture = options.architecture or roots.native_architecture()
    if options.emulator:
        # Nothing runs in the root but the program, so it needs no more than the C library's packages.
        kept = roots.kept_root(options.cache, f"run-{options.suite}-{architecture}", options.suite,
                               architecture, "extract", ("libc6", "libc-bin"))
    else:
        kept = roots.kept_root(options.cache, f"install-{options.suite}-{architecture}", options.suite,
                               architecture, "minbase", ())
    with tempfile.TemporaryDirectory() as scratch:
        package = debian_package(options.cpack, options.build.resolve(), Path(scratch))
        print(f"{package.name} on Debian's {options.suite}")
        if options.emulator:
            return emulated(package, kept, options.emulator)
        with roots.changeable(kept) as root:
            return installed(package, root)


if __name__ == "__main__":
    roots.run(main)
