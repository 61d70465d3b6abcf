#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Boots a Linux program as the init of its own architecture's Debian kernel under QEMU's
full-system emulation, runs the end-to-end cases there, and holds each one's output, report and
status to what the program of this machine gives.

The kernel, the static BusyBox that runs the cases and, for the packaged program, the C library
come from Debian's registry as this machine's APT sources name it: each the newest version the
registry serves the first time it is asked for, unpacked into the cache folder and kept there
for every later run (remove its folder to take a newer one). The initramfs holds BusyBox, the
program (the static one alone, or the Debian package's unpacked over the C library of the oldest
Debian release it is tested on, with its loader) and an /init that runs each case, prints its
output and report compressed and base64-encoded between markers with its status, and powers the
machine off. A boot that does not end within its limit fails with the console's last lines.
"""

import argparse
import base64
import contextlib
import fcntl
import gzip
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
TESTS = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(TESTS.parent / "cmake"))
import fetch_debian_packages as debian  # noqa: E402
import support  # noqa: E402
from cases import CASES  # noqa: E402
from run_cases import environment_of  # noqa: E402

RELEASES = {"11": "bullseye", "12": "bookworm", "13": "trixie"}
MEMORY = "512"
GUIDE_SECTION = "## Where the Linux programs have run"
SHOWN_LINES = 40  # of the console, when a boot fails
BOOTED, CASE, REPORT, END, DONE = "TARVELIN-BOOTED", "TARVELIN-CASE", "TARVELIN-REPORT", "TARVELIN-END", "TARVELIN-DONE"
# The root's folders that Debian 13 keeps in /usr alone, as links; the older releases' packages
# still ship files there, which are moved into /usr, as every release since Debian 11 installs them.
MERGED = ("bin", "sbin", "lib", "lib32", "lib64", "libx32")
# The longest command line xargs builds for a case: above the longest case's, so that no case is
# split into two runs (the init counts the runs, and a second one fails the case).
LONGEST_LINE = 200000
INIT = f"""#!/bin/sh
export PATH=/usr/bin:/usr/sbin
echo "{BOOTED} $(uname -s -r -m)"
for case in /cases/*; do
  rm -f /tmp/runs
  xargs -0 -s {LONGEST_LINE} sh -c 'echo >>/tmp/runs; "$@" </dev/null >/tmp/out 2>/tmp/report; echo $? >/tmp/status' sh <"$case"
  echo "{CASE} ${{case##*/}} $(cat /tmp/status) $(wc -l </tmp/runs)"
  gzip -c /tmp/out | base64
  echo {REPORT}
  gzip -c /tmp/report | base64
  echo {END}
done
echo {DONE}
poweroff -f
"""


class Skip(Exception):
    """Why the test cannot run here: it is counted as skipped, never as passed."""


class Failure(Exception):
    """What the test found wrong."""


def writable(folder):
    """Whether this user can keep packages in the folder, or make it (a shared cache under /var
    may belong to root)."""
    while not folder.exists():
        folder = folder.parent
    return os.access(folder, os.W_OK | os.X_OK)


# The cache: each package's wanted files, unpacked once into a folder of its own.
@contextlib.contextmanager
def locked(path):
    with open(path, "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def kept_package(cache, suite, architecture, package, members=None, depended=False):
    """The folder holding the package's files (those under the members' prefixes, or all): kept
    from an earlier run, else the newest version the registry serves, downloaded and unpacked now.
    With depended, the package is the one the named package depends on first (the versioned
    kernel of a kernel's flavour)."""
    cache.mkdir(parents=True, exist_ok=True)
    folder = cache / f"{suite}-{architecture}-{package}"
    with locked(cache / f"{folder.name}.lock"):
        if folder.is_dir():
            print(f"kept: {(folder / 'SOURCE').read_text().strip()} ({suite}, {architecture})")
            return folder
        with locked(cache / "lock"), tempfile.TemporaryDirectory(dir=cache) as scratch:
            deb = download(cache, suite, architecture, package, depended, Path(scratch))
            partial = Path(scratch) / "unpacked"
            unpack(deb, partial, members)
            (partial / "SOURCE").write_text(deb.name + "\n")
            partial.rename(folder)
            print(f"downloaded and kept: {deb.name} ({suite}, {architecture})")
    return folder


def download(cache, suite, architecture, package, depended, scratch):
    apt = debian.PrivateApt(cache, suite, architecture)
    try:
        apt.reachable_debian_registries(debian.machine_registries())
    except SystemExit as stop:
        if "cannot be reached" in str(stop):
            raise Skip(f"the registry cannot be reached, and {package} of {suite} ({architecture}) is not kept in "
                       f"{cache}: {str(stop).splitlines()[0]}")
        raise Failure(str(stop))
    candidates = [package]
    if depended:
        candidates = depended_versions(apt, suite, architecture, package)
    debian.writable_for_apt(scratch)
    refused = []
    # The index may name versions the registry no longer serves: the newest that it does serve.
    for candidate in candidates:
        fetched = apt.run("apt-get", ["download", candidate], cwd=scratch)
        files = list(scratch.glob("*.deb"))
        if fetched.returncode == 0 and len(files) == 1:
            return files[0]
        refused.append(f"{candidate}:\n{fetched.stdout}{fetched.stderr}")
    raise Failure(f"the registry serves none of {package}'s versions of {suite} ({architecture}):\n" + "\n".join(refused))


def depended_versions(apt, suite, architecture, package):
    """The packages of the versions of a kernel flavour the index names, the metapackage's own
    first, then the others, the newest first."""
    shown = apt.run("apt-cache", ["show", "--no-all-versions", package])
    depends = [line for line in shown.stdout.splitlines() if line.startswith("Depends:")]
    if shown.returncode != 0 or not depends:
        raise Failure(f"Debian's {suite} serves no {package} for {architecture}:\n{shown.stdout}{shown.stderr}")
    first = depends[0].split(":", 1)[1].split(",")[0].split()[0]
    flavour = package.removeprefix("linux-image-")
    found = apt.run("apt-cache", ["search", "--names-only", f"^linux-image-[0-9].*-{re.escape(flavour)}$"])
    others = [line.split()[0] for line in found.stdout.splitlines() if line.split() and line.split()[0] != first]
    return [first, *sorted(others, key=natural, reverse=True)]


def natural(name):
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", name)]


def unpack(deb, folder, members):
    """The package's files under folder: all of them, or those whose path starts with one of the
    members' prefixes (a kernel without its modules)."""
    folder.mkdir()
    if members is None:
        subprocess.run(["dpkg-deb", "-x", str(deb), str(folder)], check=True)
        return
    with subprocess.Popen(["dpkg-deb", "--fsys-tarfile", str(deb)], stdout=subprocess.PIPE) as tar:
        with tarfile.open(fileobj=tar.stdout, mode="r|") as archive:
            for member in archive:
                name = member.name.removeprefix("./")
                if any(name.startswith(prefix) for prefix in members):
                    archive.extract(member, folder, filter="tar")
    if tar.returncode != 0:
        raise Failure(f"dpkg-deb could not read {deb.name}")


# The initramfs.
def merge_usr(root):
    """Moves what the packages put in /bin, /lib and the others into /usr, leaving a link in its
    place, as a root of any release since Debian 11 has it."""
    for name in MERGED:
        top, usr = root / name, root / "usr" / name
        if top.is_symlink():
            continue
        usr.mkdir(parents=True, exist_ok=True)
        if top.is_dir():
            shutil.copytree(top, usr, symlinks=True, dirs_exist_ok=True)
            shutil.rmtree(top)
        top.symlink_to(f"usr/{name}")


def newc_entry(name, mode, data=b"", major=0, minor=0):
    fields = [0, mode, 0, 0, 1, 0, len(data), 0, 0, major, minor, len(name) + 1, 0]
    header = b"070701" + b"".join(b"%08X" % field for field in fields) + name.encode() + b"\0"
    header += b"\0" * (-len(header) % 4)
    return header + data + b"\0" * (-len(data) % 4)


def initramfs(root):
    """The newc archive of root, with the console and the null device, which the kernel opens for
    init before anything could make them."""
    entries = [newc_entry("dev", 0o40755), newc_entry("dev/console", 0o20600, major=5, minor=1),
               newc_entry("dev/null", 0o20666, major=1, minor=3)]
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(subfolders + files):
            path = Path(folder) / name
            relative = path.relative_to(root).as_posix()
            mode = path.lstat().st_mode
            if path.is_symlink():
                entries.append(newc_entry(relative, mode, os.readlink(path).encode()))
            elif path.is_dir():
                entries.append(newc_entry(relative, mode))
            else:
                entries.append(newc_entry(relative, mode, path.read_bytes()))
    entries.append(newc_entry("TRAILER!!!", 0))
    return b"".join(entries)


def case_words(case, program):
    """The words xargs runs for the case: its whole environment, then the program and its arguments."""
    environment = environment_of(case)
    locale = {name: value for name, value in environment.items() if name == "LANG" or name.startswith("LC_")}
    words = [b"env", b"-i", *(f"{name}={value}".encode() for name, value in sorted(locale.items())), program.encode(),
             *case.args]
    return b"".join(word + b"\0" for word in words)


def chosen_cases():
    """The cases a boot runs: those whose output is read from a pipe and whose memory is not
    limited, as the init's shell runs them."""
    return [case for case in CASES if case.output == "pipe" and not case.data_limit]


# The boot.
def boot(emulator, kernel, initrd, console, options, device_tree, limit):
    command = [*emulator, "-m", MEMORY, "-nographic", "-no-reboot", "-kernel", str(kernel), "-initrd", str(initrd),
               "-append", " ".join([f"console={console}", "quiet", "loglevel=0", "panic=-1", *options])]
    if device_tree:
        command += ["-dtb", str(device_tree)]
    print(" ".join(command), flush=True)
    started = time.monotonic()
    try:
        done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                              timeout=limit)
    except subprocess.TimeoutExpired as hung:
        raise Failure(f"the boot did not end within {limit} s; the console's last lines:\n{tail(hung.stdout or b'')}")
    seconds = time.monotonic() - started
    console_text = done.stdout.decode("latin-1").replace("\r", "")
    if DONE not in console_text:
        raise Failure(f"the boot ended (QEMU's exit status {done.returncode}) before the cases were done; the "
                      f"console's last lines:\n{tail(done.stdout)}")
    kernel = console_text[console_text.index(BOOTED):].splitlines()[0].removeprefix(BOOTED).strip()
    print(f"booted {kernel}, ran the cases and powered off in {seconds:.1f} s")
    return console_text


def tail(output):
    return "\n".join(output.decode("latin-1").replace("\r", "").splitlines()[-SHOWN_LINES:])


def answers(console_text):
    """Each case's (output, report, status, runs) by its number, as the init printed them."""
    lines = console_text[console_text.index(BOOTED):].splitlines()
    found = {}
    index = 0
    while index < len(lines):
        words = lines[index].split()
        index += 1
        if len(words) != 4 or words[0] != CASE:
            continue
        number, status, runs = words[1], int(words[2]), int(words[3])
        parts = [[], []]
        part = 0
        while lines[index] != END:
            if lines[index] == REPORT:
                part = 1
            else:
                parts[part].append(lines[index])
            index += 1
        output, report = (gzip.decompress(base64.b64decode("".join(encoded))) for encoded in parts)
        found[number] = (output, report, status, runs)
    return found


def first_difference(got, wanted):
    at = next((i for i, (a, b) in enumerate(zip(got, wanted)) if a != b), min(len(got), len(wanted)))
    got_byte = f"{got[at]:#04x}" if at < len(got) else "the end"
    wanted_byte = f"{wanted[at]:#04x}" if at < len(wanted) else "the end"
    return f"byte {at}: {got_byte}, and this machine's program gives {wanted_byte}"


def host_answer(program, case):
    done = subprocess.run([program, *case.args], stdin=subprocess.DEVNULL, capture_output=True, env=environment_of(case),
                          timeout=60)
    # As the init's shell says it: a run ended by a signal is 128 and its number.
    status = done.returncode if done.returncode >= 0 else 128 - done.returncode
    return done.stdout, done.stderr, status


def compare(cases, found, host_program):
    """Each case's (name, faults): the boot's answer against this machine's program's."""
    results = []
    for number, case in enumerate(cases):
        key = f"{number:03d}"
        if key not in found:
            results.append((case.name, ["the boot printed no answer"]))
            continue
        output, report, status, runs = found[key]
        wanted_output, wanted_report, wanted_status = host_answer(host_program, case)
        faults = []
        if runs != 1:
            faults.append(f"xargs ran it {runs} times")
        if status != wanted_status:
            faults.append(f"exit status {status}, and this machine's program gives {wanted_status}")
        if output != wanted_output:
            faults.append(f"standard output differs at {first_difference(output, wanted_output)}")
        if report != wanted_report:
            faults.append(f"standard error differs at {first_difference(report, wanted_report)}")
        results.append((case.name, faults))
    return results


def guide_faults(options, console_text):
    """The download guide's row of the machine must name the kernel booted (its Debian release,
    package and Linux version), QEMU's machine and processor and, for the packaged program, the
    Debian release of its C library: the check's (name, faults)."""
    guide = options.guide.read_text(encoding="utf-8")
    section = guide[guide.index(GUIDE_SECTION):]
    rows = [line for line in section.splitlines() if line.startswith(f"| `{options.processor}` |")]
    booted = console_text[console_text.index(BOOTED):].split()[2]
    series = ".".join(booted.split(".")[:2])
    wanted = [f"Debian {options.kernel_release} `linux-image-{options.kernel_flavour}` ({series}"]
    words = options.emulator
    wanted += [f"`{words[i + 1].split(',')[0]}`" for i, word in enumerate(words[:-1]) if word in ("-M", "-cpu")]
    if options.package_of:
        wanted.append(f"(Debian {options.c_library_release})")
    missing = [text for text in wanted if not rows or text not in rows[0]]
    row = f"{options.guide.name}'s row of {options.processor} under \"{GUIDE_SECTION}\""
    return (f"{row} names the kernel booted and QEMU's machine",
            [f"{row} does not name " + ", ".join(missing)] if missing else [])


def packaged_program(cpack, build, root):
    """The build's Debian package, made by cpack and unpacked into root; its program's path there."""
    with tempfile.TemporaryDirectory() as scratch:
        made = subprocess.run([cpack, "-G", "DEB", "--config", str(build / "CPackConfig.cmake"), "-B", scratch],
                              capture_output=True, text=True)
        packages = list(Path(scratch).glob("*.deb"))
        if made.returncode != 0 or len(packages) != 1:
            raise Failure(f"cpack could not make the Debian package of {build}:\n{made.stdout}{made.stderr}")
        unpacked = Path(scratch) / "unpacked"
        subprocess.run(["dpkg-deb", "-x", str(packages[0]), str(unpacked)], check=True)
        programs = list((unpacked / "usr" / "bin").iterdir())
        if len(programs) != 1:
            raise Failure(f"{packages[0].name} holds {len(programs)} programs in /usr/bin, not one")
        print(f"the packaged program: {programs[0].name} of {packages[0].name}")
        shutil.copytree(unpacked, root, symlinks=True, dirs_exist_ok=True)
        return f"/usr/bin/{programs[0].name}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--static", type=Path, help="the static program to boot")
    parser.add_argument("--package-of", type=Path, help="the build folder whose Debian package is booted")
    parser.add_argument("--cpack", help="cpack, which makes that package")
    parser.add_argument("--c-library-release", help="the Debian release whose C library the package runs on")
    parser.add_argument("--host-program", required=True, help="this machine's program of the same kind")
    parser.add_argument("--architecture", required=True, help="the Debian architecture")
    parser.add_argument("--kernel-release", required=True)
    parser.add_argument("--kernel-flavour", required=True)
    parser.add_argument("--console", required=True)
    parser.add_argument("--kernel-option", action="append", default=[])
    parser.add_argument("--device-tree")
    parser.add_argument("--guide", type=Path, required=True, help="the download guide, whose table names the kernel")
    parser.add_argument("--processor", required=True, help="the machine's processor, as its tarball is named")
    parser.add_argument("--cache", type=Path, required=True)
    parser.add_argument("--limit", type=int, required=True, help="the seconds a boot may take")
    parser.add_argument("--emulator", action="append", required=True, metavar="WORD",
                        help="one word of the QEMU command, with its machine and processor: "
                             "--emulator=qemu-system-aarch64 --emulator=-M --emulator=virt")
    options = parser.parse_args()
    sys.stdout.reconfigure(line_buffering=True)
    try:
        return run(options)
    except Skip as reason:
        return support.skip(f"skipped: {reason}")
    except Failure as fault:
        return support.finish("boot", [("the kernel boots with the program and its cases", [str(fault)])])


def run(options):
    missing = support.missing_tool(options.emulator[0], "/usr/lib/apt/apt-helper", "dpkg-deb")
    if missing:
        raise Skip(missing)
    if options.package_of and not shutil.which(options.cpack or ""):
        raise Skip("cpack is not installed (Debian package cmake)")
    cache = options.cache
    if not writable(cache):
        raise Skip(f"the kernels' cache {cache} cannot be written by this user: set TARVELIN_KERNEL_CACHE "
                   "to a folder of its own")
    architecture = options.architecture
    kernel_suite = RELEASES[options.kernel_release]
    kernel = kept_package(cache, kernel_suite, architecture, f"linux-image-{options.kernel_flavour}",
                          members=("boot/vmlinu", "usr/lib/linux-image-"), depended=True)
    busybox = kept_package(cache, kernel_suite, architecture, "busybox-static")
    images = sorted((kernel / "boot").glob("vmlinu[xz]-*"))
    if len(images) != 1:
        raise Failure(f"the kernel package holds {len(images)} kernels in /boot, not one")
    device_tree = None
    if options.device_tree:
        trees = sorted(kernel.glob(f"usr/lib/linux-image-*/**/{options.device_tree}"))
        if len(trees) != 1:
            raise Failure(f"the kernel package holds {len(trees)} device trees {options.device_tree}, not one")
        device_tree = trees[0]
    cases = chosen_cases()
    with tempfile.TemporaryDirectory(prefix="tarvelin-boot-") as scratch:
        root = Path(scratch) / "root"
        shutil.copytree(busybox, root, symlinks=True, ignore=shutil.ignore_patterns("SOURCE"))
        if options.static:
            (root / "usr" / "bin").mkdir(parents=True, exist_ok=True)
            program = f"/usr/bin/{options.static.name}"
            shutil.copy2(options.static, root / program.lstrip("/"))
        else:
            library = kept_package(cache, RELEASES[options.c_library_release], architecture, "libc6")
            shutil.copytree(library, root, symlinks=True, dirs_exist_ok=True, ignore=shutil.ignore_patterns("SOURCE"))
            program = packaged_program(options.cpack, options.package_of, root)
        merge_usr(root)
        for name in ("proc", "tmp", "cases"):
            (root / name).mkdir(exist_ok=True)
        for applet in ("sh", "xargs", "env", "rm", "cat", "wc", "gzip", "base64", "uname", "poweroff"):
            link = root / "usr" / "bin" / applet
            if not link.exists():
                link.symlink_to("busybox")
        init = root / "init"
        init.write_text(INIT)
        init.chmod(0o755)
        for number, case in enumerate(cases):
            (root / "cases" / f"{number:03d}").write_bytes(case_words(case, program))
        initrd = Path(scratch) / "initrd.cpio"
        initrd.write_bytes(initramfs(root))
        console_text = boot(options.emulator, images[0], initrd, options.console, options.kernel_option, device_tree,
                            options.limit)
    results = compare(cases, answers(console_text), options.host_program)
    return support.finish("boot", results + [guide_faults(options, console_text)])


if __name__ == "__main__":
    sys.exit(main())
