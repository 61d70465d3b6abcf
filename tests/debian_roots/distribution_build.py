#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The build as a distribution makes it, in a real Debian 13 root with that release's compiler,
CMake and C library, cut off from the network: no preset, `-DCMAKE_BUILD_TYPE=None` with the
flags dpkg-buildflags gives with every hardening feature on, warnings as errors, then
`cmake --install` into a staging folder (DESTDIR). The installed program carries the hardening
those flags ask for, and passes the case table in that root.

Usage: distribution_build.py SOURCE_DIR --cache FOLDER --jobs N
"""

import argparse
import re
import shutil
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
import roots  # noqa: E402

SUITE = "trixie"  # Debian 13
PACKAGES = ("g++", "cmake", "ninja-build", "python3", "libgtest-dev", "dpkg-dev")
SOURCE = "/build/tarvelin"  # the folders in the root
STAGING = "/build/staging"
INSTALLED = ("usr/bin/tarvelin", "usr/share/man/man1/tarvelin.1")
# What Debian's maintainers ask of the build: every hardening feature dpkg-buildflags knows.
MAINTAINER_OPTIONS = {"DEB_BUILD_MAINT_OPTIONS": "hardening=+all"}
FLAGS = ("CPPFLAGS", "CFLAGS", "CXXFLAGS", "LDFLAGS")


def tracked_files(source):
    """The files of the source: those git tracks in a clone, every file but the build folders in
    a source tree without git."""
    listed = subprocess.run(["git", "-C", str(source), "ls-files", "-z"], capture_output=True) \
        if shutil.which("git") else None
    if listed and listed.returncode == 0:
        return [Path(name) for name in listed.stdout.decode().split("\0") if name and (source / name).is_file()]
    return [path.relative_to(source) for path in source.rglob("*")
            if path.is_file() and path.relative_to(source).parts[0] != "build"]


def copy_source(source, folder):
    for name in tracked_files(source):
        (folder / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source / name, folder / name, follow_symlinks=False)


def build_flags(root):
    """The compiler and linker flags the Debian root's dpkg-buildflags gives. CMake reads no
    CPPFLAGS, so they are added to the compilers' flags, as Debian's build helpers do."""
    flags = {name: roots.must(roots.in_root(root, ["dpkg-buildflags", "--get", name], environment=MAINTAINER_OPTIONS),
                              f"dpkg-buildflags --get {name}").strip()
             for name in FLAGS}
    return {"CFLAGS": f"{flags['CFLAGS']} {flags['CPPFLAGS']}", "CXXFLAGS": f"{flags['CXXFLAGS']} {flags['CPPFLAGS']}",
            "LDFLAGS": flags["LDFLAGS"]}


def hardening_faults(program):
    """What the program lacks of the hardening that every feature's flags give: a position
    independent executable, relocations read-only after start-up (RELRO and BIND_NOW), a stack
    that does not execute."""
    headers = subprocess.run(["readelf", "--wide", "--file-header", "--program-headers", "--dynamic", str(program)],
                             check=True, capture_output=True, text=True).stdout
    faults = []
    if not re.search(r"Type:\s+DYN", headers):
        faults.append("it is not a position independent executable")
    if not re.search(r"^\s*GNU_RELRO\s", headers, re.MULTILINE):
        faults.append("it has no RELRO segment")
    if not re.search(r"\(FLAGS\)\s.*\bBIND_NOW\b|\(FLAGS_1\)\s.*\bNOW\b", headers):
        faults.append("it is not bound at start-up (BIND_NOW)")
    stack = re.search(r"^\s*GNU_STACK\s.*\s(R?W?E?)\s+0x\w+$", headers, re.MULTILINE)
    if not stack or "E" in stack.group(1):
        faults.append("its stack is executable")
    return faults


def build_in(root, jobs):
    """Configures, builds and installs the source in root, cut off from the network; each step's
    failure names the step."""
    environment = build_flags(root)
    print("build flags: " + "; ".join(f"{name}={value}" for name, value in environment.items()))
    for tool in ("g++", "cmake"):
        print(roots.must(roots.in_root(root, [tool, "--version"]), f"{tool} --version").splitlines()[0])
    build = f"{SOURCE}/build"
    steps = [
        ("configure", ["cmake", "-S", SOURCE, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=None",
                       "-DCMAKE_INSTALL_PREFIX=/usr", "-DTARVELIN_WERROR=ON",
                       "-DFETCHCONTENT_FULLY_DISCONNECTED=ON"], {}),
        ("build", ["cmake", "--build", build, "--parallel", str(jobs)], {}),
        ("installation", ["cmake", "--install", build], {"DESTDIR": STAGING}),
    ]
    for step, command, extra in steps:
        done = roots.in_root(root, command, network=False, environment=dict(environment, **extra))
        roots.must(done, f"the {step} in the Debian 13 root (cut off from the network, as a distribution builds), "
                         f"{' '.join(command)},")
        print(f"{step}: done")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--cache", type=Path, required=True, help="where the Debian roots are kept")
    parser.add_argument("--jobs", type=int, required=True, help="how many compilers run at once")
    options = parser.parse_args()
    roots.require("readelf")
    kept = roots.kept_root(options.cache, "build-debian13", SUITE, roots.native_architecture(), "apt", PACKAGES)
    with roots.changeable(kept) as root:
        copy_source(options.source.resolve(), root / SOURCE.lstrip("/"))
        build_in(root, options.jobs)
        staging = root / STAGING.lstrip("/")
        missing = [name for name in INSTALLED if not (staging / name).exists()]
        if missing:
            raise roots.Failure(f"cmake --install left out {', '.join(missing)}")
        faults = hardening_faults(staging / INSTALLED[0])
        if faults:
            raise roots.Failure("the installed program lacks the hardening its flags ask for: " + "; ".join(faults))
        return roots.case_table(f"{STAGING}/{INSTALLED[0]}", f"--root={root}")


if __name__ == "__main__":
    roots.run(main)
