#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The shipped Linux programs ask for no C library newer than the oldest one supported.

Usage: glibc_versions.py GOLDEN GUIDE (--program PROGRAM --root ROOT [--emulator EMULATOR]
                           [--floor VERSION] [--stops-on PROCESSOR]...)...

For each program: its ELF header names its machine; every version it needs of the C library
(readelf's version needs, which the dynamic loader checks at start-up) must be a numbered GLIBC_
version no newer than the oldest supported below, or than VERSION where the machine's C library
began later; and run with the old C library it was linked against (ROOT holds it as that
machine's root would: the loader named by the program's interpreter and libc.so.6), under
EMULATOR (qemu-user) for another machine, it writes the golden output. On each PROCESSOR that
the emulator has and the program's machine does not support, the program stops before its first
system call, killed by a signal, and the download guide's paragraph on that processor with
Debian 11's C library names that signal and no other.
"""

import re
import signal
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the test imports is left compiled in the source tree
import support  # noqa: E402

# The oldest glibc the programs are held to: 2.17 (CentOS 7). A machine whose C library began
# later is held to its first version instead, which its toolchain file names (--floor).
OLDEST_SUPPORTED = (2, 17)
# A bound for a run that hangs, which holds under an emulator on two busy processors.
RUN_SECONDS = 300


def version_text(version):
    return ".".join(str(part) for part in version)


def readelf(program, option):
    return subprocess.run(["readelf", "--wide", option, str(program)], check=True, capture_output=True,
                          text=True).stdout


def c_library_versions(program):
    """The versions the program needs of libc.so.6, from its version needs section."""
    versions = []
    library = None
    for line in readelf(program, "--version-info").splitlines():
        file_match = re.search(r"File: (\S+)", line)
        if file_match:
            library = file_match.group(1)
        name_match = re.search(r"Name: (\S+)", line)
        if name_match and library == "libc.so.6":
            versions.append(name_match.group(1))
    return versions


def symbols_needing(program, version):
    return sorted(set(re.findall(r"(\w+)@" + re.escape(version) + r"\b", readelf(program, "--dyn-syms"))))


def interpreter_of(program):
    match = re.search(r"Requesting program interpreter: ([^\]]+)\]", readelf(program, "--program-headers"))
    if not match:
        sys.exit(f"{program} names no program interpreter")
    return match.group(1)


def machine_of(program):
    """The machine the program's ELF header names, as readelf describes it."""
    match = re.search(r"^\s*Machine:\s*(.+)$", readelf(program, "--file-header"), re.M)
    if not match:
        sys.exit(f"{program} is not an ELF file")
    return match.group(1).strip()


def check_versions(program, floor):
    name = machine_of(program)
    limit = max(OLDEST_SUPPORTED, floor)
    faults = []
    numbered = []
    for version in c_library_versions(program):
        match = re.fullmatch(r"GLIBC_(\d+(?:\.\d+)*)", version)
        if not match:
            faults.append(f"it needs {version} of the C library, which no release guarantees")
            continue
        numbered.append(tuple(int(part) for part in match.group(1).split(".")))
    if not numbered:
        faults.append("it needs no version of libc.so.6: is it linked with the C library?")
        return name, None, faults
    newest = max(numbered)
    if newest > limit:
        symbols = ", ".join(symbols_needing(program, f"GLIBC_{version_text(newest)}"))
        faults.append(f"it needs GLIBC_{version_text(newest)} ({symbols}), above {version_text(limit)}")
    return name, newest, faults


def run_command(program, root, emulator, emulator_options=()):
    """The command that runs the program on the C library in root."""
    # Named for the loader, the old C library's folders come before any it would find through
    # this machine's own library cache (which the emulator falls back on).
    folders = sorted({"/" + str(path.parent.relative_to(root)) for path in root.rglob("libc.so.6")})
    if emulator:
        return [emulator, *emulator_options, "-L", str(root), "-E", "LD_LIBRARY_PATH=" + ":".join(folders),
                str(program)]
    loader = root / interpreter_of(program).lstrip("/")
    return [str(loader), "--library-path", ":".join(str(root) + folder for folder in folders), str(program)]


def check_run(program, root, emulator, golden):
    """The program's output when it runs on the C library in root."""
    run = subprocess.run(run_command(program, root, emulator), capture_output=True, timeout=RUN_SECONDS)
    if run.returncode != 0 or run.stdout != golden:
        return [f"run on the C library in {root} it exits with {run.returncode} and "
                f"{'the golden output' if run.stdout == golden else 'other output'}: "
                f"{run.stderr.decode(errors='replace').strip()}"]
    return []


# The ways a program can stop at its start on a processor it is not built for.
STOPPING_SIGNALS = (signal.SIGILL, signal.SIGSEGV, signal.SIGBUS)


def check_stops(program, root, emulator, processor, readme):
    """On the processor the program is killed by a signal before its first system call, and the
    download guide's paragraph on it says which."""
    run = subprocess.run(run_command(program, root, emulator, ("-cpu", processor, "-strace")), capture_output=True,
                         timeout=RUN_SECONDS)
    calls = [line for line in run.stderr.decode(errors="replace").splitlines() if re.match(r"\d+ \w+\(", line)]
    if run.returncode >= 0 or run.stdout or calls:
        return [f"on {processor} it exits with {run.returncode} after {len(calls)} system calls"]
    stop = signal.Signals(-run.returncode)
    print(f"{program}: on {processor} with the C library in {root}, {stop.name} before its first system call")
    said = [paragraph for paragraph in Path(readme).read_text().split("\n\n")
            if f"-cpu {processor}" in paragraph and "Debian 11's C library" in paragraph]
    if not said:
        return [f"the download guide has no paragraph on {processor} with Debian 11's C library"]
    words = " ".join(said[0].split())
    wrong = [name for other in STOPPING_SIGNALS if other != stop
             for name in (other.name, signal.strsignal(other)) if name in words]
    if stop.name not in words or wrong:
        return [f"on {processor} it stops with {stop.name}, and the download guide says: {words}"]
    return []


def machines(words):
    """The groups of the command line: each --program with the --root and --emulator after it."""
    if len(words) % 2:
        sys.exit(__doc__)
    groups = []
    for option, value in zip(words[::2], words[1::2]):
        if option == "--program":
            groups.append({"program": Path(value), "root": None, "emulator": None, "floor": (), "stops-on": []})
        elif option in ("--root", "--emulator") and groups:
            groups[-1][option[2:]] = value
        elif option == "--floor" and re.fullmatch(r"\d+(\.\d+)*", value) and groups:
            groups[-1]["floor"] = tuple(int(part) for part in value.split("."))
        elif option == "--stops-on" and groups:
            groups[-1]["stops-on"].append(value)
        else:
            sys.exit(__doc__)
    if not groups or any(group["root"] is None for group in groups):
        sys.exit(__doc__)
    return groups


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    golden, readme = Path(sys.argv[1]).read_bytes(), sys.argv[2]
    results = []
    for group in machines(sys.argv[3:]):
        program = group["program"]
        name, newest, faults = check_versions(program, group["floor"])
        faults += check_run(program, Path(group["root"]), group["emulator"], golden)
        for processor in group["stops-on"]:
            faults += check_stops(program, Path(group["root"]), group["emulator"], processor, readme)
        newest_text = f"GLIBC_{version_text(newest)}" if newest else "none"
        results.append((f"{program}: {name}, newest C library version needed {newest_text}, "
                        f"{program.stat().st_size} bytes", faults))
    return support.finish("glibc_versions", results)


if __name__ == "__main__":
    sys.exit(main())
