#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Builds the project from a fresh copy of the checkout the ways users and distributions do, one
row of the table below each: offline, without dpkg or apt-get, with a dpkg of another machine,
from other APT sources, in folders with a blank, the shell's own characters and a non-ASCII
letter, with a damaged sysroot, from the source tarball without git, and the release from a
filled and from an empty cache.

Usage: build_anywhere.py SOURCE --debian-cache CACHE --processors N [--downloads] [--release FOLDER]
                         [--dos-machine MACHINE]... [--wasm-machine MACHINE]...

The DOS program and the page come from the builds of the machines named with --dos-machine and
--wasm-machine, the record's own (tests/build/build_tests.cmake), which the row from the source
tarball builds as well.

The row in odd folders makes the release, from a checkout and a cache whose folders hold a blank,
a quote, "(", "&", "$" and a backquote, and it must equal FOLDER, the release test's own release,
byte for byte; without --release (a build that makes no release) it is skipped, saying so.

A row either builds, and its tarvelin (and tarvelin-static, where it is made) then passes the
end-to-end case table, or fails as it must, with every text of its cause and remedy in its
output. What a row hides or cuts is hidden in a mount namespace of its own (dpkg and apt-get
bind-mounted over with /dev/null, which CMake's find_program sees as well as the PATH does; the
APT sources over with a folder of the row's) and the network cut with a network namespace: both
need root, and without it those rows are skipped, saying so. Each row asks for the tools it
runs (the table of tools.tsv names them) and is skipped without one, naming its package. The rows
that fetch Debian packages run only with --downloads, which the builds that fetch them give (the
default build promises no network); the rows that build the release from a filled cache take the
packages of CACHE, the build's own; where that holds none, they are skipped, saying so. Every
skipped row is named in the output, on a line "SKIP <row>: <reason>" (which CI reads); the test
is skipped when every row is. The rows run side by side, each building with one job, as many at
once as the N processors the test declares (or fewer, where this process may use fewer)."""

import argparse
import concurrent.futures
import dataclasses
import functools
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import urllib.parse
from pathlib import Path

sys.dont_write_bytecode = True
import support  # noqa: E402

HIDDEN_TOOLS = {"dpkg": ("dpkg", "dpkg-deb", "dpkg-query", "apt-get", "apt"), "apt-get": ("apt-get", "apt")}
# In each of the checkout's, the build's and the cache's folders: a blank, a quote, a comma, the
# shell's "(", "&", "$" and backquote, and a non-ASCII letter. (CMake cannot take ";", '"', "\" or "#"
# in a build folder's name, nor the compilers "=": doc/BUILDING.md says so, and the configure.)
ODD = "O'Brien, (R&D) $x `y` ä"
SOURCES_PARTS = Path("/etc/apt/sources.list.d")
SOURCES_LIST = Path("/etc/apt/sources.list")
# The host's programs and the manual as text, which the packages take, beside the DOS program and
# the page, whose machines' builds the test is given (--dos-machine, --wasm-machine).
PACKAGED_PROGRAMS = ("tarvelin", "tarvelin-static", "manual_text")
UNREACHABLE = ("registry cannot be reached", "TARVELIN_DEBIAN_CACHE")
# The static program's tools: libc++'s headers, and musl where the build takes this machine's.
LIBCXX = "/usr/include/c++/v1/__config_site"
MUSL = "/usr/lib/x86_64-linux-musl/libc.a"
# What every row runs: git makes its copy of the checkout, CMake and Ninja build it.
ROW_TOOLS = ("git", "cmake", "ninja")
# The list of its files that a source release holds (packaging/source_release.cmake): its time on
# the first line, then a file a line.
SOURCE_RELEASE = "source_release.txt"
# The tests that read the sources rather than what the build made.
SOURCE_TREE_TESTS = "^(reuse_lint|record_names|readme)$"
# The static program's musl pin, which the host's configure fetches first of all.
MUSL_PIN = "musl-amd64      bookworm  amd64         musl-dev                         1.2.3-1            7c34"


@dataclasses.dataclass
class Row:
    name: str
    preset: str = "default"
    hide: str = ""              # "dpkg" (with apt-get and apt), "apt-get" (with apt)
    dpkg_answers: str = ""      # a dpkg that says this machine is of that architecture
    sources: str = ""           # "stable": the suites named so; "local": an extra local repository
    offline: bool = False
    cache: str = "empty"        # "filled": the build's packages, copied
    odd_folders: bool = False
    damaged_sysroot: bool = False
    source_tarball: bool = False
    pins: tuple = ()            # (text, replacement) in the copy's cmake/debian_packages.txt
    targets: tuple = ("tarvelin",)
    packaged_machines: bool = False  # it builds the DOS program and the page besides its targets
    release: bool = False       # the row makes the release, which must equal the release test's
    fails_with: tuple = ()      # the texts the failing configure must print; none: it builds
    tools: tuple = ()           # what the row needs beyond every row's tools, as tools.tsv names them


ROWS = [
    # Every machine's build, first: the longest row, beside which the others run.
    Row("odd_folders", preset="release", cache="filled", odd_folders=True, targets=("release",), release=True),
    Row("no_network", offline=True),
    Row("no_dpkg", hide="dpkg"),
    Row("dpkg_without_apt_get", hide="apt-get"),
    Row("dpkg_answering_arm64", dpkg_answers="arm64"),
    Row("stable_sources", preset="release", sources="stable"),
    Row("extra_bookworm_local_repository", preset="release", sources="local"),
    # The README's first command as a user of another distribution runs it: offline, without dpkg,
    # in a folder with a blank.
    Row("odd_folder_offline_without_dpkg", offline=True, hide="dpkg", odd_folders=True),
    Row("truncated_sysroot_file", preset="release", cache="filled", damaged_sysroot=True),
    Row("source_tarball_without_git", source_tarball=True, targets=PACKAGED_PROGRAMS, packaged_machines=True,
        tools=(LIBCXX, MUSL)),
    Row("release_offline_filled_cache", preset="release", offline=True, cache="filled"),
    Row("release_offline_empty_cache", preset="release", offline=True, fails_with=UNREACHABLE),
    Row("release_without_dpkg", preset="release", hide="dpkg", cache="filled", fails_with=("dpkg", "default")),
    Row("release_without_apt_get_empty_cache", preset="release", hide="apt-get",
        fails_with=("apt-get is missing", "TARVELIN_DEBIAN_CACHE")),
    Row("release_without_apt_get_filled_cache", preset="release", hide="apt-get", cache="filled"),
    Row("release_pin_no_longer_served", preset="release", pins=(MUSL_PIN, MUSL_PIN.replace("1.2.3-1 ", "1.2.3-0 ")),
        fails_with=("no longer serves musl-dev=1.2.3-0", "need updating"), tools=(LIBCXX,)),
    Row("release_sha256_differs", preset="release", pins=(MUSL_PIN, MUSL_PIN.replace("7c34", "0c34")),
        fails_with=("has SHA-256 7c34", "pins 0c34", "not kept"), tools=(LIBCXX,)),
]


class RowFailed(Exception):
    pass


def run(command, log, cwd=None, env=None):
    """Runs a step of a row, its output appended to the row's log; its status and output."""
    result = subprocess.run(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True, errors="replace")
    with open(log, "a", encoding="utf-8") as out:
        out.write(f"$ {' '.join(str(word) for word in command)}\n{result.stdout}\n(status {result.returncode})\n")
    return result.returncode, result.stdout


def must(command, log, **options):
    status, output = run(command, log, **options)
    if status != 0:
        raise RowFailed(f"{' '.join(str(word) for word in command)} failed (status {status})")
    return output


def copy_checkout(source, folder, log):
    """A fresh clone's equal: the tracked files as they are in the checkout, committed anew at the
    time of the checkout's last commit, which the release's time stamps are; from a source release
    (the source tarball, which has no git), a fresh unpacking's: the files it lists and the list."""
    if (source / SOURCE_RELEASE).exists():
        listed = (source / SOURCE_RELEASE).read_text(encoding="utf-8").splitlines()[1:]
        for name in [SOURCE_RELEASE, *filter(None, listed)]:
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source / name, folder / name, follow_symlinks=False)
        return
    files = must(["git", "-C", source, "ls-files", "-z", "--cached"], log).split("\0")
    for name in filter(None, files):
        if (source / name).is_file():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(source / name, folder / name, follow_symlinks=False)
    identity = ["-c", "user.name=build_anywhere", "-c", "user.email=build_anywhere@tests.invalid"]
    must(["git", "init", "-q", str(folder)], log)
    must(["git", "-C", str(folder), "add", "-A"], log)
    time = must(["git", "-C", source, "log", "-1", "--format=%ct"], log).strip()
    must(["git", "-C", str(folder), *identity, "commit", "-q", "-m", "checkout"], log,
         env=dict(os.environ, GIT_AUTHOR_DATE=f"{time} +0000", GIT_COMMITTER_DATE=f"{time} +0000"))


def fill_cache(debian_cache, cache):
    """The build's downloaded packages in the row's own cache: linked where they can be, copied
    where not; the row unpacks its own sysroots from them."""
    (cache / "debs").mkdir(parents=True)
    for deb in (debian_cache / "debs").glob("*.deb"):
        try:
            os.link(deb, cache / "debs" / deb.name)
        except OSError:
            shutil.copy2(deb, cache / "debs" / deb.name)


def namespace_setup(row, scratch):
    """The shell lines that set a row's mount namespace up, and unshare's options; none when the
    row changes nothing of the machine."""
    lines = ["set -e"]
    for tool in HIDDEN_TOOLS.get(row.hide, ()):
        path = shutil.which(tool, path="/usr/bin:/bin:/usr/sbin:/sbin")
        if path:
            lines.append(f"mount --bind /dev/null '{os.path.realpath(path)}'")
    if row.dpkg_answers:
        real = scratch / "dpkg.real"
        shutil.copy2(os.path.realpath(shutil.which("dpkg")), real)
        fake = scratch / "dpkg"
        fake.write_text(f'#!/bin/sh\n[ "$1" = --print-architecture ] && {{ echo {row.dpkg_answers}; exit 0; }}\n'
                        f'exec "{real}" "$@"\n', encoding="utf-8")
        fake.chmod(0o755)
        lines.append(f"mount --bind '{fake}' '{os.path.realpath(shutil.which('dpkg'))}'")
    if row.sources:
        parts = scratch / "sources.list.d"
        parts.mkdir()
        for part in SOURCES_PARTS.glob("*.sources"):
            text = part.read_text(encoding="utf-8")
            if row.sources == "stable":
                text = text.replace(f"{codename()}-", "stable-").replace(f" {codename()}", " stable")
            (parts / part.name).write_text(text, encoding="utf-8")
        for part in SOURCES_PARTS.glob("*.list"):
            shutil.copy2(part, parts / part.name)
        if row.sources == "local":
            repository = scratch / "local-repository"
            (repository / "dists" / codename() / "main" / "binary-amd64").mkdir(parents=True)
            (repository / "dists" / codename() / "main" / "binary-amd64" / "Packages").write_text("")
            (parts / "local.list").write_text(f"deb [trusted=yes] file:{repository} {codename()} main\n",
                                              encoding="utf-8")
        lines.append(f"mount --bind '{parts}' {SOURCES_PARTS}")
        if SOURCES_LIST.exists() and row.sources == "stable":
            listed = scratch / "sources.list"
            listed.write_text(SOURCES_LIST.read_text(encoding="utf-8").replace(f" {codename()}", " stable"))
            lines.append(f"mount --bind '{listed}' {SOURCES_LIST}")
    mounts = len(lines) > 1
    if not mounts and not row.offline:
        return None
    setup = scratch / "namespace.sh"
    setup.write_text("\n".join(lines + ['exec "$@"']) + "\n", encoding="utf-8")
    return ["unshare"] + (["-m"] if mounts else []) + (["-n"] if row.offline else []) + ["bash", str(setup)]


@functools.cache
def mount_namespace_missing():
    """Why unshare cannot give a row a mount namespace of its own here (in a chroot, whose root is
    no mount point, it cannot make the row's mounts private); None where it can."""
    result = subprocess.run(["unshare", "-m", "true"], capture_output=True, text=True)
    if result.returncode != 0:
        return f"it hides tools or APT sources in a mount namespace, which unshare cannot make here: {result.stderr.strip()}"
    return None


def codename():
    for line in Path("/etc/os-release").read_text(encoding="utf-8").splitlines():
        if line.startswith("VERSION_CODENAME="):
            return line.split("=", 1)[1].strip('"')
    return ""


def needs_registry(row):
    return row.preset == "release" and row.cache == "empty" and not row.offline and row.hide != "apt-get"


def registry_missing(source):
    """Why Debian's registry cannot be reached from here (as the release's fetcher finds it in the
    machine's APT sources), None where it answers."""
    sys.path.insert(0, str(source / "cmake"))
    import fetch_debian_packages  # noqa: E402
    try:
        registries = fetch_debian_packages.machine_registries()
    except SystemExit as failure:
        return str(failure)
    reason = "none of them is reached by http or https"
    for uri, _ in registries:
        address = urllib.parse.urlsplit(uri)
        if address.scheme in ("http", "https"):
            try:
                socket.create_connection((address.hostname, address.port or (443 if address.scheme == "https" else 80)),
                                         timeout=10).close()
                return None
            except OSError as error:
                reason = f"{uri}: {error}"
    return f"it fetches packages from Debian's registry, which cannot be reached ({reason})"


def row_tools(row):
    """The tools the row runs, as the table of tools names them."""
    tools = [*ROW_TOOLS, *row.tools]
    if row.hide or row.dpkg_answers or row.sources or row.offline:
        tools.append("unshare")
    if row.hide or row.dpkg_answers or row.sources:
        tools.append("mount")
    if row.preset == "release" and row.hide != "dpkg":
        tools.append("dpkg-deb")  # the release unpacks its pinned packages with dpkg
    if needs_registry(row):
        tools.append("/usr/lib/apt/apt-helper")
    return tools


def not_a_clone(source):
    """Why the rows cannot copy the sources as git tracks them; None in a git clone or a source
    release, which lists its files itself (or where git is missing, which each row says itself)."""
    if (source / SOURCE_RELEASE).exists():
        return None
    if shutil.which("git") and subprocess.run(["git", "-C", source, "rev-parse", "--git-dir"],
                                              capture_output=True).returncode != 0:
        return f"it copies the checkout as git tracks it, and {source} is no git clone (a source release, say)"
    return None


def why_not(row, debian_cache, registry, downloads, source, release):
    """Why the row cannot run on this machine, or in this build; None where it can."""
    if row.release and not release:
        return ("it compares its release with the release test's, and this build makes no release "
                "(TARVELIN_PACKAGE_TESTS)")
    changes_machine = row.hide or row.dpkg_answers or row.sources or row.offline
    if changes_machine and os.geteuid() != 0:
        return "it hides tools, changes the APT sources or cuts the network in namespaces of its own, which needs root"
    if missing := support.missing_tool(*row_tools(row)) or not_a_clone(source):
        return missing
    if (row.hide or row.dpkg_answers or row.sources) and (missing := mount_namespace_missing()):
        return missing
    if needs_registry(row) and not downloads:
        return "it fetches Debian packages, which this build does not (the release and ci builds run it)"
    if needs_registry(row) and registry:
        return registry
    if row.cache == "filled" and not any((debian_cache / "debs").glob("*.deb")):
        return f"it builds the release from a filled cache, and {debian_cache}/debs holds no package (a release build fills it)"
    if row.dpkg_answers and not shutil.which("dpkg"):
        return "it stands a dpkg of another machine in for this machine's, which has none"
    if row.sources and not codename():
        return "it rewrites APT sources that name this machine's Debian release, and /etc/os-release names none"
    return None


def case_tables(build, checkout, log):
    """The end-to-end table on the row's programs, with the answers of the C library each is linked
    against."""
    cache = (build / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
    host_options = ["--musl"] if "TARVELIN_C_LIBRARY:INTERNAL=musl" in cache else []
    table = checkout / "tests" / "end_to_end" / "run_cases.py"
    must([sys.executable, table, build / "tarvelin", *host_options], log)
    if (build / "tarvelin-static").exists():
        must([sys.executable, table, build / "tarvelin-static", "--musl"], log)


def existing_targets(build, targets, log):
    """The wanted targets this build has: a machine whose toolchain this machine lacks has none."""
    listed = must(["ninja", "-C", build, "-t", "targets", "all"], log)
    names = {line.split(": ", 1)[0] for line in listed.splitlines()}
    return [target for target in targets if target in names]


def release_differences(made, expected):
    """The row's release against the release test's, file by file."""
    if not (expected / "SHA256SUMS").is_file():
        return [f"{expected} holds no release (the release test makes it)"]
    ours = {path.name: path.read_bytes() for path in made.iterdir()}
    theirs = {path.name: path.read_bytes() for path in expected.iterdir()}
    return ([f"it lacks {name}" for name in sorted(theirs.keys() - ours.keys())]
            + [f"it has {name} besides" for name in sorted(ours.keys() - theirs.keys())]
            + [f"its {name} differs" for name in sorted(ours.keys() & theirs.keys()) if ours[name] != theirs[name]])


def run_row(row, source, debian_cache, release, dos_builds, wasm_builds):
    scratch = Path(tempfile.mkdtemp(prefix=f"build_anywhere-{row.name}-"))
    log = scratch / "log"
    try:
        place = scratch / ODD if row.odd_folders else scratch
        checkout = place / "tarvelin"
        checkout.mkdir(parents=True)
        copy_checkout(source, checkout, log)
        if row.pins:
            pins = checkout / "cmake" / "debian_packages.txt"
            text = pins.read_text(encoding="utf-8")
            if row.pins[0] not in text:
                raise RowFailed(f"{pins} has no line beginning {row.pins[0]!r} to change")
            pins.write_text(text.replace(*row.pins), encoding="utf-8")
        cache = (place / f"cache {ODD}") if row.odd_folders else scratch / "cache"
        if row.cache == "filled":
            fill_cache(debian_cache, cache)
        wrapper = namespace_setup(row, scratch) or []
        env = dict(os.environ, CMAKE_BUILD_PARALLEL_LEVEL="1")
        if not row.release:
            env.pop("SOURCE_DATE_EPOCH", None)
        if row.source_tarball:
            checkout = source_release(checkout, scratch, log, env)
        build = checkout / "build" / (f"folder {ODD}" if row.odd_folders else row.preset)
        configure = [*wrapper, "cmake", "--preset", row.preset, "-B", build, f"-DTARVELIN_DEBIAN_CACHE={cache}"]
        damaged = []
        if row.damaged_sysroot:
            first = must(configure, log, cwd=checkout, env=env)
            damaged = damage_sysroots(cache, first)
        status, output = run(configure, log, cwd=checkout, env=env)
        # The next configure of the same build finds every damaged file, this machine's sysroot's
        # and another machine's, names it and unpacks its sysroot again.
        words = " ".join(output.split())
        unnoticed = [str(file.relative_to(cache)) for file, original in damaged
                     if file.relative_to(cache / "sysroots").as_posix().split("/", 1)[1] not in words
                     or file.read_bytes() != original]
        if unnoticed:
            raise RowFailed(f"the next configure did not name and unpack again {', '.join(unnoticed)}")
        if row.fails_with:
            # CMake wraps its messages' lines: the texts are looked for with the blanks run together.
            words = " ".join(output.split())
            absent = [text for text in row.fails_with if text not in words]
            if status == 0 or absent:
                raise RowFailed(f"the configure must fail naming {', '.join(row.fails_with)}; it "
                                f"{'succeeded' if status == 0 else 'failed without naming ' + ', '.join(absent)}")
            return None
        if status != 0:
            raise RowFailed(f"the configure failed (status {status})")
        wanted = (*row.targets, *dos_builds, *wasm_builds) if row.packaged_machines else row.targets
        targets = existing_targets(build, wanted, log)
        must([*wrapper, "cmake", "--build", build, "--target", *targets], log, env=env)
        case_tables(build, checkout, log)
        if row.release and (differences := release_differences(build / "release", release)):
            raise RowFailed(f"the release from {checkout} with the cache {cache} is not the release test's "
                            f"({release}): {'; '.join(differences)}")
        if row.source_tarball:
            # Packaged as a clone is, the time stamps the release's own.
            must(["cpack", "-G", "External;TGZ"], log, cwd=build, env=env)
            made = sorted(path.name for path in build.glob("*.ZIP")) + sorted(path.name for path in build.glob("*.tar.gz"))
            if "TARVELIN.ZIP" not in made and any(target in dos_builds for target in targets):
                raise RowFailed(f"cpack made no TARVELIN.ZIP from the source release (it made {made})")
            # The tests that read the sources as a tree, not the build's products, each passing on
            # the source release's own files, or skipped with its reason.
            must(["ctest", "--test-dir", build, "-R", SOURCE_TREE_TESTS, "--no-tests=error", "--output-on-failure"],
                 log, env=env)
        return None
    except RowFailed as failure:
        return f"{failure}; the row's log:\n{log.read_text(encoding='utf-8', errors='replace')}"
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def damage_sysroots(cache, configured):
    """Damages a file of this machine's glibc sysroot (truncated) and, where the build makes the
    arm64 programs, one of that machine's (four bytes written over its code, which would still
    link); each file with its bytes as unpacked."""
    files = [(cache / "sysroots" / "glibc-amd64" / "usr" / "lib" / "x86_64-linux-gnu" / "Scrt1.o", None)]
    if "The programs for linux-aarch64 are not built" not in configured:
        files.append((cache / "sysroots" / "glibc-arm64" / "usr" / "aarch64-linux-gnu" / "lib" / "Scrt1.o", b"\x1f\x20\x03\xd5"))
    damaged = []
    for file, written in files:
        original = file.read_bytes()
        with open(file, "r+b") as out:
            if written:
                out.seek(0x40)
                out.write(written)
            else:
                out.truncate(100)
        damaged.append((file, original))
    return damaged


def source_release(checkout, scratch, log, env):
    """The source tarball of the checkout, made as the release makes it, unpacked outside any git
    tree; its folder."""
    packaging = scratch / "source package"
    must(["cmake", "--preset", "default", "-B", packaging], log, cwd=checkout, env=env)
    must(["cpack", "--config", packaging / "CPackSourceConfig.cmake", "-B", packaging], log, cwd=packaging, env=env)
    tarballs = list(packaging.glob("tarvelin-*.tar.gz"))
    if len(tarballs) != 1:
        raise RowFailed(f"the source package made {len(tarballs)} tarballs")
    unpacked = scratch / "unpacked"
    unpacked.mkdir()
    must(["tar", "-xzf", tarballs[0], "-C", unpacked], log)
    (folder,) = unpacked.iterdir()
    if (folder / ".git").exists():
        raise RowFailed("the source tarball holds git's folder")
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("--debian-cache", type=Path, required=True)
    parser.add_argument("--processors", type=int, required=True)
    parser.add_argument("--downloads", action="store_true", help="run the rows that fetch Debian packages")
    parser.add_argument("--release", type=Path)
    parser.add_argument("--dos-machine", action="append", default=[],
                        help="a DOS machine, whose program the packages take")
    parser.add_argument("--wasm-machine", action="append", default=[],
                        help="a wasm machine, whose page the packages take")
    options = parser.parse_args()
    dos_builds = [f"{machine}_build" for machine in options.dos_machine]
    wasm_builds = [f"{machine}_build" for machine in options.wasm_machine]
    workers = max(1, min(options.processors, len(os.sched_getaffinity(0))))
    fetching = options.downloads and any(map(needs_registry, ROWS))
    registry = registry_missing(options.source.resolve()) if fetching else None
    runnable, skipped = [], []
    for row in ROWS:
        reason = why_not(row, options.debian_cache, registry, options.downloads, options.source, options.release)
        (skipped if reason else runnable).append((row, reason))
    skipped = [(row.name, reason) for row, reason in skipped]
    if not runnable:
        support.print_skipped(skipped)
        return support.skip(f"no row can run here: {'; '.join(sorted({reason for _, reason in skipped}))}")
    results = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        futures = {pool.submit(run_row, row, options.source.resolve(), options.debian_cache.resolve(),
                               options.release and options.release.resolve(), dos_builds, wasm_builds): row
                   for row, _ in runnable}
        for future in concurrent.futures.as_completed(futures):
            row = futures[future]
            try:
                problem = future.result()
            except OSError as error:
                # Whatever stops a row unforeseen fails that row alone, saying what it was.
                problem = f"the row stopped: {error}"
            results.append((row.name, [problem] if problem else []))
    return support.finish("build_anywhere", results, skipped=skipped)


if __name__ == "__main__":
    sys.exit(main())
