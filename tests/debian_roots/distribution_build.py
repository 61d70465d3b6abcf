#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The build as a distribution makes it, and as a newcomer meets it, in real Debian roots cut
off from the network.

--row distribution: in a Debian 13 root with that release's compiler, CMake and C library and
every package each machine's toolchain needs there (cmake/missing_packages.cmake, asked in the
root), no preset, `-DCMAKE_BUILD_TYPE=None` with every flag dpkg-buildflags gives with every
hardening feature and link-time optimisation on, exported to every step as debhelper does,
warnings as errors, then `cmake --install` into a staging folder (DESTDIR). Every machine with a
toolchain file is made, each with its own flags alone; the installed program carries the
hardening those flags ask for and passes the case table in that root. Then, as a stripped image
has it, one toolchain's program is deleted while dpkg still says its package is installed: the
configure leaves that machine out, naming the package, instead of stopping.

--row newcomer: in a root of the release (--suite) holding only the packages of the README's one
`apt install` line, the README's two build commands, literally: both succeed, the program runs,
and every test skipped names a package that the root lacks. With --debian-cache (a filled cache
of the release's packages), the configure of the `ci` preset there then stops, naming every
package the root lacks in one command that installs them.

Usage: distribution_build.py SOURCE_DIR --cache FOLDER --jobs N [--row distribution]
       distribution_build.py SOURCE_DIR --cache FOLDER --row newcomer --suite SUITE [--debian-cache FOLDER]
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True
import roots  # noqa: E402

SUITE = "trixie"  # Debian 13, the distribution build's
PACKAGES = ("g++", "cmake", "ninja-build", "python3", "libgtest-dev", "dpkg-dev")
# Beside every toolchain's packages: the C libraries of the static program, which the build makes
# wherever they are (tests/support/tools.tsv names them).
STATIC_PROGRAM_PACKAGES = ("musl-dev", "libc++-dev")
SOURCE = "/build/tarvelin"  # the folders in the root
BUILD = f"{SOURCE}/build"
STAGING = "/build/staging"
DEBIAN_CACHE = "/build/debian-cache"
INSTALLED = ("usr/bin/tarvelin", "usr/share/man/man1/tarvelin.1")
# What Debian's maintainers ask of the build: every hardening feature dpkg-buildflags knows, and
# link-time optimisation.
MAINTAINER_OPTIONS = {"DEB_BUILD_MAINT_OPTIONS": "hardening=+all optimize=+lto"}
FLAGS = ("CPPFLAGS", "CFLAGS", "CXXFLAGS", "LDFLAGS")
# Debian's dpkg-buildflags fortifies at level 2, Ubuntu's at 3, which checks more calls: the
# build takes the stricter.
FORTIFY_2, FORTIFY_3 = "-D_FORTIFY_SOURCE=2", "-D_FORTIFY_SOURCE=3"
# The flags a nested build would take from the environment at its first configure, as CMake's
# cache holds them.
NESTED_FLAGS = {"CMAKE_C_FLAGS": "CFLAGS", "CMAKE_CXX_FLAGS": "CXXFLAGS", "CMAKE_EXE_LINKER_FLAGS": "LDFLAGS"}
# The one reason for which the build leaves out a machine that has a toolchain file, everywhere.
OWN_ARCHITECTURE = "it is this machine's own architecture"
# A stripped image: the program of one toolchain's need deleted, its package still installed.
STRIPPED_MACHINE = "windows-x86_64"
STRIPPED_PROGRAM = "/usr/bin/x86_64-w64-mingw32-g++"
TOOLS = "tests/support/tools.tsv"
README = "README.md"
# The README's commands, as its indented lines give them.
INSTALL_COMMAND = "apt install"
BUILD_COMMANDS = ("cmake --preset default", "cmake --workflow --preset default")
# CMake indents a message's preformatted lines as it likes.
INSTALL_LINE = re.compile(r"^\s+apt-get install --no-install-recommends (.+)$", re.MULTILINE)
SKIPPED_LINE = re.compile(r"Test\s+#\d+: (\S+) \.*\s*\*+Skipped")
DEFAULT_RUN_LINE = "ROUTE 10.0.0.1/32 THROUGH=LAN"
# What lets a command in a root keep as many processors busy as its test declares.
PARALLEL_LEVELS = ("CMAKE_BUILD_PARALLEL_LEVEL", "CTEST_PARALLEL_LEVEL")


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


def step(root, what, command, **options):
    """Runs command in root, cut off from the network; its output, or a Failure naming what it
    was for. Says how long it took."""
    started = time.monotonic()
    done = roots.in_root(root, command, network=False, **options)
    output = roots.must(done, what)
    print(f"{what}: done in {time.monotonic() - started:.0f} s")
    return output


def in_source(command):
    return ["sh", "-c", f"cd {SOURCE} && {command}"]


def root_lacks(root):
    """The packages of the tools the tests need and of every toolchain's needs that root lacks,
    each asked as .ci/run asks this machine."""
    tools = f"""while IFS="$(printf '\\t')" read -r tool package _; do
      case $tool in ''|'#'*) ;; /*) ls -d $tool >/dev/null 2>&1 || echo "$package" ;;
        *) command -v "$tool" >/dev/null 2>&1 || echo "$package" ;; esac; done < {TOOLS}"""
    lacked = step(root, "the tools' table read in the root", in_source(tools)).split()
    lacked += step(root, "the toolchains' needs asked in the root",
                   in_source("cmake -P cmake/missing_packages.cmake")).split()
    return sorted(set(lacked))


def installed(root, package):
    status = roots.in_root(root, ["dpkg-query", "--show", "--showformat=${db:Status-Abbrev}", package], network=False)
    return status.returncode == 0 and status.stdout.startswith("ii")


# The distribution's build.

def build_flags(root):
    """The flags the Debian root's dpkg-buildflags gives, as debhelper exports them. CMake reads
    no CPPFLAGS, so they are added to the compilers' flags, as Debian's build helpers do."""
    flags = {name: roots.must(roots.in_root(root, ["dpkg-buildflags", "--get", name], environment=MAINTAINER_OPTIONS),
                              f"dpkg-buildflags --get {name}").strip()
             for name in FLAGS}
    flags["CPPFLAGS"] = flags["CPPFLAGS"].replace(FORTIFY_2, FORTIFY_3)
    return dict(flags, CFLAGS=f"{flags['CFLAGS']} {flags['CPPFLAGS']}",
                CXXFLAGS=f"{flags['CXXFLAGS']} {flags['CPPFLAGS']}")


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


def toolchain_packages(cache, source):
    """Every package the toolchains need in a root of the distribution build's packages: the
    root with every toolchain is made of these."""
    base = roots.kept_root(cache, "build-debian13", SUITE, roots.native_architecture(), "apt", PACKAGES)
    with roots.changeable(base) as root:
        copy_source(source, root / SOURCE.lstrip("/"))
        return step(root, "the toolchains' needs asked in the Debian 13 root",
                    in_source("cmake -P cmake/missing_packages.cmake")).split()


def build_in(root, environment, jobs):
    """Configures, builds and installs the source in root with the distribution's flags in every
    step's environment; returns the configure's output."""
    print("build flags: " + "; ".join(f"{name}={value}" for name, value in environment.items()))
    for tool in ("g++", "cmake"):
        print(roots.must(roots.in_root(root, [tool, "--version"]), f"{tool} --version").splitlines()[0])
    steps = [
        ("configure", ["cmake", "-S", SOURCE, "-B", BUILD, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=None",
                       "-DCMAKE_INSTALL_PREFIX=/usr", "-DTARVELIN_WERROR=ON",
                       "-DFETCHCONTENT_FULLY_DISCONNECTED=ON"], {}),
        ("build", ["cmake", "--build", BUILD, "--parallel", str(jobs)], {}),
        ("installation", ["cmake", "--install", BUILD], {"DESTDIR": STAGING}),
    ]
    outputs = [step(root, f"the {name} in the Debian 13 root (cut off from the network, as a distribution builds), "
                          f"{' '.join(command)},", command, environment=dict(environment, **extra))
               for name, command, extra in steps]
    return outputs[0]


def cache_value(cache_file, name):
    found = re.search(rf"^{name}:\w+=(.*)$", cache_file.read_text(), re.MULTILINE)
    return found.group(1) if found else ""


def machine_faults(root, configured, environment):
    """What keeps the build from being every machine's, each made with its own flags alone: a
    machine left out (but for this machine's own architecture), a nested build not configured,
    or one whose flags hold the distribution's."""
    faults = []
    left_out = dict(re.findall(r"The programs for (\S+) are not built: (.*)", configured))
    for machine in sorted(path.stem for path in (root / SOURCE.lstrip("/") / "cmake/toolchains").glob("*.cmake")):
        if machine in left_out:
            if not left_out[machine].startswith(OWN_ARCHITECTURE):
                faults.append(f"{machine} is left out: {left_out[machine]}")
            continue
        cache_file = root / BUILD.lstrip("/") / machine / "CMakeCache.txt"
        if not cache_file.is_file():
            faults.append(f"{machine} was not built (no {cache_file.relative_to(root)})")
            continue
        taken = [name for name, variable in NESTED_FLAGS.items() if environment[variable] in cache_value(cache_file, name)]
        if taken:
            faults.append(f"{machine}'s build took the distribution's flags into {', '.join(taken)}")
        else:
            print(f"{machine}: built with its own flags alone")
    return faults


def stripped_toolchain_fault(root):
    """What goes wrong when the program of a toolchain's need is gone while dpkg says its package
    is installed: the configure must leave the machine out, naming the package and the program."""
    (root / STRIPPED_PROGRAM.lstrip("/")).unlink()
    configured = step(root, f"the configure without {STRIPPED_PROGRAM}",
                      ["cmake", "-S", SOURCE, "-B", f"{SOURCE}/stripped", "-G", "Ninja"])
    reason = re.search(rf"The programs for {STRIPPED_MACHINE} are not built: its build needs (\S+) "
                       rf"\(no {re.escape(Path(STRIPPED_PROGRAM).name)}\)", configured)
    if not reason:
        return f"with {STRIPPED_PROGRAM} deleted, the configure does not leave {STRIPPED_MACHINE} out naming it"
    if not installed(root, reason.group(1)):
        return f"dpkg no longer says {reason.group(1)} is installed, so the image shows nothing of a stripped one"
    print(f"{STRIPPED_MACHINE} left out: its build needs {reason.group(1)} (no {Path(STRIPPED_PROGRAM).name})")
    return None


def distribution_row(options):
    roots.require("readelf")
    source = options.source.resolve()
    packages = (*PACKAGES, *STATIC_PROGRAM_PACKAGES, *toolchain_packages(options.cache, source))
    kept = roots.kept_root(options.cache, "toolchains-debian13", SUITE, roots.native_architecture(), "apt", packages)
    with roots.changeable(kept) as root:
        copy_source(source, root / SOURCE.lstrip("/"))
        environment = build_flags(root)
        configured = build_in(root, environment, options.jobs)
        staging = root / STAGING.lstrip("/")
        missing = [name for name in INSTALLED if not (staging / name).exists()]
        if missing:
            raise roots.Failure(f"cmake --install left out {', '.join(missing)}")
        faults = hardening_faults(staging / INSTALLED[0])
        faults = [f"the installed program lacks the hardening its flags ask for: {fault}" for fault in faults]
        faults += machine_faults(root, configured, environment)
        fault = stripped_toolchain_fault(root)
        if fault:
            faults.append(fault)
        if faults:
            raise roots.Failure("; ".join(faults))
        return roots.case_table(f"{STAGING}/{INSTALLED[0]}", f"--root={root}")


# The newcomer's path.

def readme_lines(source, start):
    """The README's indented lines that begin with start, or hold it where start is the
    installation command."""
    lines = [line.strip() for line in (source / README).read_text(encoding="utf-8").splitlines()
             if line.startswith("    ")]
    return [line for line in lines if (INSTALL_COMMAND in line if start == INSTALL_COMMAND else line.startswith(start))]


def readme_line(source, start):
    lines = readme_lines(source, start)
    if len(lines) != 1:
        raise roots.Failure(f"the README must give one indented line with `{start}`, not {len(lines)}: {lines}")
    return lines[0]


def readme_packages(source):
    words = readme_line(source, INSTALL_COMMAND).split(INSTALL_COMMAND, 1)[1].split()
    return [word for word in words if not word.startswith("-")]


def clone_source(source, root):
    """The source in the root as a clone of it: its tracked files, committed at its last commit's
    time."""
    copy_source(source, root / SOURCE.lstrip("/"))
    when = subprocess.run(["git", "-C", str(source), "log", "-1", "--format=%cI"], capture_output=True, text=True)
    if when.returncode != 0:
        raise roots.Failure(f"git cannot tell when {source} was last committed: {when.stderr.strip()}")
    date = when.stdout.strip()
    identity = {"GIT_AUTHOR_NAME": "newcomer", "GIT_AUTHOR_EMAIL": "newcomer@example.org", "GIT_AUTHOR_DATE": date,
                "GIT_COMMITTER_NAME": "newcomer", "GIT_COMMITTER_EMAIL": "newcomer@example.org",
                "GIT_COMMITTER_DATE": date}
    step(root, "the clone", in_source("git init -q && git add -A && git commit -q -m clone"), environment=identity)


def skipped_tests(output, log):
    """Each test the workflow's output shows as skipped, with its output in CTest's log."""
    text = log.read_text(errors="replace") if log.is_file() else ""
    skipped = {}
    for name in SKIPPED_LINE.findall(output):
        found = re.search(rf"Test: {re.escape(name)}\n.*?\nOutput:\n-+\n(.*?)<end of output>", text, re.DOTALL)
        skipped[name] = found.group(1).strip() if found else ""
    return skipped


def names_one(text, packages):
    return [package for package in packages if re.search(rf"(?<![\w.+-]){re.escape(package)}(?![\w.+-])", text)]


def newcomer_builds(root, source, suite, jobs):
    """The README's two build commands in root; what went wrong, each a sentence."""
    parallel = {name: str(jobs) for name in PARALLEL_LEVELS}
    faults = []
    outputs = []
    for command in (readme_line(source, start) for start in BUILD_COMMANDS):
        started = time.monotonic()
        done = roots.in_root(root, in_source(command), network=False, environment=parallel)
        print(f"`{command}` in the {suite} root: exit status {done.returncode} in {time.monotonic() - started:.0f} s")
        if done.returncode != 0:
            faults.append(f"`{command}` exits with {done.returncode}:\n{roots.tail(done.stdout)}")
        outputs.append(done.stdout)
    if DEFAULT_RUN_LINE not in outputs[0]:
        faults.append(f"the first command's program did not write {DEFAULT_RUN_LINE!r}")
    lacked = root_lacks(root)
    skipped = skipped_tests(outputs[1], root / BUILD.lstrip("/") / "default/Testing/Temporary/LastTest.log")
    for name, reason in sorted(skipped.items()):
        named = names_one(reason, lacked)
        print(f"skipped {name}: {reason.splitlines()[-1] if reason else '(no output)'}")
        if not named:
            faults.append(f"{name} is skipped naming no package the root lacks: {reason or '(no output)'}")
    return faults


def ci_configure_fault(root, debian_cache):
    """What the ci preset's configure does wrong in root with the filled cache: it must stop,
    naming in one command, sorted and once each, every package root lacks and none it has."""
    lacked = root_lacks(root)
    with tempfile.TemporaryDirectory(prefix="tarvelin-cache-") as scratch:
        for part in ("changes", "work"):
            (Path(scratch) / part).mkdir()
        (Path(scratch) / "kept").symlink_to(debian_cache.resolve())
        target = root / DEBIAN_CACHE.lstrip("/")
        target.mkdir(parents=True)
        roots.mount(["-t", "overlay", "overlay", "-o", "lowerdir=kept,upperdir=changes,workdir=work", str(target)],
                    scratch)
        try:
            done = roots.in_root(root, in_source(f"cmake --preset ci -DTARVELIN_DEBIAN_CACHE={DEBIAN_CACHE}"),
                                 network=False)
        finally:
            subprocess.run(["umount", str(target)], check=True)
    commands = INSTALL_LINE.findall(done.stdout)
    if done.returncode == 0:
        return "the ci preset configures on a root that lacks " + " ".join(lacked)
    if len(commands) != 1:
        return f"the ci preset's configure gives {len(commands)} installation commands, not one:\n{roots.tail(done.stdout)}"
    named = commands[0].split()
    faults = []
    if named != sorted(set(named)):
        faults.append("its packages are not sorted, once each")
    unnamed = [package for package in lacked if package not in named]
    if unnamed:
        faults.append("it leaves out " + " ".join(unnamed))
    there = [package for package in named if installed(root, package)]
    if there:
        faults.append("it names what is installed: " + " ".join(there))
    print(f"the ci preset's configure stops naming {len(named)} packages: {' '.join(named)}")
    return f"the ci preset's configure command `apt-get install ... {commands[0]}`: {'; '.join(faults)}" \
        if faults else None


def newcomer_row(options):
    roots.require()
    source = options.source.resolve()
    if options.debian_cache and not (options.debian_cache / "debs").is_dir():
        raise roots.Skip(f"the Debian cache {options.debian_cache} is not filled (no debs/): configure with the "
                         f"release or ci preset first")
    packages = readme_packages(source)
    print(f"the README's packages: {' '.join(packages)}")
    kept = roots.kept_root(options.cache, f"newcomer-{options.suite}", options.suite, roots.native_architecture(),
                           "apt", packages)
    with roots.changeable(kept) as root:
        clone_source(source, root)
        faults = newcomer_builds(root, source, options.suite, options.jobs)
        if options.debian_cache:
            fault = ci_configure_fault(root, options.debian_cache)
            if fault:
                faults.append(fault)
    if faults:
        raise roots.Failure("\nFAIL ".join(faults))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--cache", type=Path, required=True, help="where the Debian roots are kept")
    parser.add_argument("--jobs", type=int, required=True, help="how many compilers run at once")
    parser.add_argument("--row", choices=("distribution", "newcomer"), default="distribution")
    parser.add_argument("--suite", default=SUITE, help="the newcomer's Debian release")
    parser.add_argument("--debian-cache", type=Path, help="a filled cache of the release's Debian packages")
    options = parser.parse_args()
    return distribution_row(options) if options.row == "distribution" else newcomer_row(options)


if __name__ == "__main__":
    roots.run(main)
