#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""No stale programs: after a header changes, the build rebuilds every product that includes it,
and only those.

Usage: stale_products.py SOURCE_DIR --debian-cache DIR [--pinned-sysroots] [MACHINE]...
                         [--release RELEASE_COMMAND...]
The source folder is copied to a scratch folder and built there in full with Ninja, whose dry
run names every output it would rebuild and why (-d explain). Each build, this one and every
machine's nested in it, lists its products in products.txt (cmake/stale_products.cmake): what it
ships, and every program that links the core. Then each header of the core and of its port
(port/), and each of the table below, is touched in the copy, in turn; the dry run of every
build must name each product the header reaches and none that it does not. The header's time
stamp is put back before the next, so each dry run shows one header's reach alone. Each machine
named (the ones whose toolchain is installed) must have built its products; host is always
checked. The scratch build links as the build under test does: against the release's pinned
Debian sysroots where that one does (--pinned-sysroots), taken from its cache (--debian-cache) as
they are, rather than downloaded again.

With --release, followed by the release command of the build under test (packaging/release/release.cmake,
without its --output), the scratch build first makes the release, by its own target in the
freshly configured folder, in another checkout, another build folder and with the sysroots at
another path (a copy of the cache): each file must be the build under test's, byte for byte.
At the end a core source changes in the copy, and the release target must make every file of
the release anew, none the same as before.

The scratch build is also another builder's, as reprotest varies one: run as root, the test makes
it as a plain user, nobody, in a copy of its own and without fakeroot; and every run in the copy
has another language (Estonian, made with localedef, with French as the translations' fallback,
which the compilers and linkers speak), another time zone, umask 0002, another HOME and one more
PATH entry. One scratch build carries all of them, as each costs a whole build of every machine;
a file that differs is named with the first member whose bytes, owner, mode or time differ, which
tells what the user changed (the owner) from what the build's environment changed (the bytes).
Skips, saying why, without the locales package's sources.
"""
import argparse
import io
import os
import pwd
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402

# Headers outside the core: (header, the products by name that it must rebuild, and those it
# must leave alone), wherever a build makes them; "shipped" stands for every shipped product.
OTHER_HEADERS = [
    ("tests/unit/core_cases.h", {"unit_tests", "TESTCORE.COM"}, {"shipped"}),
    ("tests/differential/differential.h", {"differential_host", "DIFFCORE.COM"}, {"shipped"}),
    ("platform/code_page_437.h", {"tarvelin", "unit_tests", "fault_injection_test", "tarvelin.exe",
                                  "windows_translations_test"}, {"TARVELIN.COM"}),
]
# A program that does not link the core, whose reach the table above names.
OTHER_PRODUCTS = ["tests/windows/windows_translations_test"]
DIRTY = re.compile(r"^ninja explain: (.+) is dirty$")
IGNORED = shutil.ignore_patterns(".git", "node_modules", "__pycache__")
# The core source the release check changes, and how: a line of the help screen, which every
# program shows and the source tarball holds.
CHANGED_SOURCE = ("generator/help.cpp", "routes for testing.", "routes for testing!")
# The scratch build's environment, as reprotest's variations give it: a language of another
# collation and translated messages, a time zone far from UTC, a umask that leaves files
# group-writable, and the plain user who makes it when the test runs as root.
OTHER_LOCALE, OTHER_CHARMAP = "et_EE", "UTF-8"
OTHER_LANGUAGE = "et:fr"
OTHER_TIME_ZONE = "GMT-14"
OTHER_UMASK = 0o002
PLAIN_USER = "nobody"
LOCALE_SOURCES = "/usr/share/i18n/charmaps/UTF-8.gz"


class Builder:
    """Who runs the scratch build's commands, and in which environment; the build under test's own
    where nothing is varied."""

    def __init__(self, environment=None, user=None, umask=None, described=()):
        self.environment, self.user, self.umask, self.described = environment or {}, user, umask, described

    def run(self, command):
        process = {} if self.umask is None else {"umask": self.umask}
        if self.user:
            process.update(user=self.user.pw_uid, group=self.user.pw_gid, extra_groups=[])
        return run(command, self.environment, **process)

    def owns(self, folder):
        """Gives the folder and everything in it to the builder."""
        if self.user:
            for path in [folder, *folder.rglob("*")]:
                os.chown(path, self.user.pw_uid, self.user.pw_gid, follow_symlinks=False)


def other_builder(scratch):
    """The builder of the scratch build under reprotest's variations (the module's docstring)."""
    home, extra_path, locales = scratch / "home", scratch / "extra path", scratch / "locales"
    for folder in (home, extra_path, locales):
        folder.mkdir()
    name = f"{OTHER_LOCALE}.{OTHER_CHARMAP}"
    run(["localedef", "--no-archive", "-i", OTHER_LOCALE, "-f", OTHER_CHARMAP, str(locales / name)])
    environment = {"LOCPATH": str(locales), "LC_ALL": name, "LANGUAGE": OTHER_LANGUAGE, "TZ": OTHER_TIME_ZONE,
                   "HOME": str(home), "PATH": f"{os.environ['PATH']}:{extra_path}"}
    # Only root can hand the build to another user; anyone else makes it as themselves.
    user = None
    if os.geteuid() == 0:
        try:
            user = pwd.getpwnam(PLAIN_USER)
        except KeyError:
            pass
    described = [f"LC_ALL={name}", f"LANGUAGE={OTHER_LANGUAGE}", f"TZ={OTHER_TIME_ZONE}", f"umask {OTHER_UMASK:04o}",
                 "another HOME", "one more PATH entry",
                 f"as {PLAIN_USER}, without fakeroot" if user else "as the test's own user"]
    builder = Builder(environment, user, OTHER_UMASK, described)
    for folder in (home, extra_path, locales):
        builder.owns(folder)
    return builder


def run(command, environment=None, **process):
    # The scratch build and the builds nested in it take their number of jobs from the processors
    # the test was given, as the machine is shared.
    jobs = {"CMAKE_BUILD_PARALLEL_LEVEL": str(support.processors())}
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            env=dict(os.environ, **jobs, **(environment or {})), **process)
    if result.returncode != 0:
        sys.exit(f"FAIL {' '.join(map(str, command))} failed:\n{result.stdout[-4000:]}")
    return result.stdout


def build_folders(build):
    """The build folder and every cross build nested in it."""
    return [build] + sorted(path.parent for path in build.glob("*/build.ninja"))


def dirty_products(build, builder):
    """Every output a dry run of each build would make, as paths in the outer build folder."""
    dirty = set()
    for folder in build_folders(build):
        report = builder.run(["ninja", "-n", "-d", "explain", "-C", str(folder)])
        for line in report.splitlines():
            match = DIRTY.match(line)
            if match:
                path = Path(os.path.normpath(folder / match.group(1)))
                if path.is_relative_to(build):
                    dirty.add(path.relative_to(build).as_posix())
    return dirty


def reach_of(source, build, builder, header, must, must_not):
    """Touches the header, dry-runs the builds, puts the header's time back; returns the faults."""
    path = source / header
    stamp = path.stat()
    os.utime(path)
    try:
        dirty = dirty_products(build, builder)
    finally:
        os.utime(path, ns=(stamp.st_atime_ns, stamp.st_mtime_ns))
    faults = [f"touching {header} leaves {product} stale" for product in must if product not in dirty]
    faults += [f"touching {header} rebuilds {product}, which does not include it" for product in must_not
               if product in dirty]
    return faults


def copy_checkout(original, copy):
    """Copies the files git tracks into a checkout of their own, as the source tarball and the
    FreeDOS package take them from git, committed at the time of the original's last commit, which
    the packages are stamped with; a tree that is no checkout is copied whole."""
    tracked = subprocess.run(["git", "-C", str(original), "ls-files", "-z", "--cached"], capture_output=True)
    if tracked.returncode != 0:
        # The build folders lie at the top (build/); tests/build/ holds sources.
        top_build = {"build"}
        shutil.copytree(original, copy, symlinks=True, ignore=lambda folder, names: IGNORED(folder, names)
                        | (top_build if Path(folder) == Path(original) else set()))
        return
    for name in tracked.stdout.decode().split("\0"):
        if name and (original / name).exists():
            (copy / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(original / name, copy / name, follow_symlinks=False)
    commit_time = run(["git", "-C", str(original), "log", "-1", "--format=%ct"]).strip()
    git = ["git", "-C", str(copy), "-c", "user.name=stale products", "-c", "user.email=stale@products.invalid",
           "-c", "commit.gpgsign=false"]
    dates = {"GIT_AUTHOR_DATE": f"@{commit_time}", "GIT_COMMITTER_DATE": f"@{commit_time}"}
    for command in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "copy"]):
        run(git + command, dates)


def copy_cache(cache, copy, builder):
    """The Debian cache at another path: linked file by file where it can be, else copied. Its
    folders and lock files are the builder's, the files it only reads stay as they are (a link
    shares its owner with the original)."""
    def link_unless_lock(original, copied):
        if original.endswith("lock"):
            shutil.copy2(original, copied)
        else:
            os.link(original, copied)
    try:
        shutil.copytree(cache, copy, symlinks=True, copy_function=link_unless_lock)
    except OSError:
        shutil.rmtree(copy, ignore_errors=True)
        shutil.copytree(cache, copy, symlinks=True)
        builder.owns(copy)
        return
    if builder.user:
        for path in [copy, *copy.rglob("*")]:
            if path.name.endswith("lock") or (path.is_dir() and not path.is_symlink()):
                os.chown(path, builder.user.pw_uid, builder.user.pw_gid, follow_symlinks=False)


def release_of(build, builder):
    """Makes the scratch build's release by its target; returns each file's bytes by name."""
    builder.run(["cmake", "--build", str(build), "--target", "release"])
    return {path.name: path.read_bytes() for path in (build / "release").iterdir()}


def archive_members(name, data):
    """(member name, its bytes, what else it records by name) of a tarball or zip, in order; None
    for another file."""
    if name.endswith(".tar.gz"):
        with tarfile.open(fileobj=io.BytesIO(data)) as archive:
            return [(member.name, archive.extractfile(member).read() if member.isfile() else b"",
                     {"owner": (member.uid, member.gid, member.uname, member.gname), "mode": oct(member.mode),
                      "time": member.mtime}) for member in archive.getmembers()]
    if name.lower().endswith(".zip"):
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            return [(member.filename, archive.read(member),
                     {"owner and time": member.extra.hex(), "mode": oct(member.external_attr >> 16),
                      "time": member.date_time}) for member in archive.infolist()]
    return None


def difference(name, ours, theirs):
    """Where two files of one name differ: the first member whose bytes or records differ."""
    mine, others = archive_members(name, ours), archive_members(name, theirs)
    if mine is None or others is None:
        return ""
    for (member, data, records), (other_member, other_data, other_records) in zip(mine, others):
        if member != other_member:
            return f" (member {member}, where the build under test's has {other_member})"
        if data != other_data:
            return f" (the bytes of its member {member})"
        for record, value in records.items():
            if value != other_records[record]:
                return f" (the {record} of its member {member}: {value}, the build under test's {other_records[record]})"
    if len(mine) != len(others):
        return f" (it holds {len(mine)} members, the build under test's {len(others)})"
    return " (in what the archive records besides its members)"


def reproduction_faults(original_release, ours, builder):
    """The release of the scratch checkout against the build under test's."""
    made = "another checkout, build folder and cache, and another builder"
    with tempfile.TemporaryDirectory() as folder:
        run([*original_release, "--output", f"{folder}/release"])
        theirs = {path.name: path.read_bytes() for path in Path(folder, "release").iterdir()}
    faults = [f"the release from {made} lacks {name}" for name in sorted(theirs.keys() - ours.keys())]
    faults += [f"the release from {made} has {name} besides" for name in sorted(ours.keys() - theirs.keys())]
    faults += [f"{name} differs from {made}{difference(name, ours[name], theirs[name])}"
               for name in sorted(ours.keys() & theirs.keys()) if ours[name] != theirs[name]]
    return faults


def renewal_faults(ours, source, build, builder):
    """The scratch build's release after a core source changed, against its own before."""
    name, old, new = CHANGED_SOURCE
    path = source / name
    text = path.read_text()
    if old not in text:
        return [f"{name} holds no \"{old}\" to change"]
    path.write_text(text.replace(old, new, 1))
    changed = release_of(build, builder)
    faults = [f"after {name} changed, the release still offers the {file} of before"
              for file in sorted(ours.keys() & changed.keys()) if ours[file] == changed[file]]
    if changed.keys() != ours.keys():
        faults.append(f"after {name} changed, the release offers {sorted(changed)}, before it {sorted(ours)}")
    return faults


def products_of(build, machines):
    """The products each build lists, as (role, path in the outer build folder); the faults of a
    machine whose build lists none."""
    products, faults = set(), []
    for folder in [build] + [build / machine for machine in machines]:
        listing = folder / "products.txt"
        if not listing.exists():
            faults.append(f"the build in {folder.relative_to(build.parent)} lists no products")
            continue
        for line in listing.read_text().splitlines():
            role, path = line.split(" ", 1)
            products.add((role, Path(path).relative_to(build).as_posix()))
    products |= {("other", product) for product in OTHER_PRODUCTS}
    return products, faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source", type=Path)
    parser.add_argument("machines", nargs="*", help="the machines the build makes programs for")
    parser.add_argument("--debian-cache", type=Path, required=True,
                        help="the Debian packages and sysroots of the build under test, taken as they are")
    parser.add_argument("--pinned-sysroots", action="store_true",
                        help="the build under test links against the release's pinned sysroots")
    arguments = sys.argv[1:]
    release = arguments[arguments.index("--release") + 1:] if "--release" in arguments else None
    options = parser.parse_args(arguments[:len(arguments) - len(release) - 1] if release else arguments)
    # git gives the copy its files and its commit, Ninja's dry run tells what a change rebuilds.
    missing = support.missing_tool("git", "ninja")
    if missing:
        return support.skip(missing)

    if release and (missing := support.missing_tool(LOCALE_SOURCES)):
        return support.skip(f"{missing}: the release is not made again in another language")

    with tempfile.TemporaryDirectory() as scratch:
        builder = other_builder(Path(scratch)) if release else Builder()
        builder.owns(Path(scratch))
        source = Path(scratch) / "tarvelin"
        copy_checkout(options.source, source)
        builder.owns(source)
        build = source / "build"
        cache = options.debian_cache
        if release:
            cache = Path(scratch) / "debian"
            copy_cache(options.debian_cache, cache, builder)
        builder.run(["cmake", "-S", str(source), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                     f"-DTARVELIN_DEBIAN_CACHE={cache}",
                     f"-DTARVELIN_PINNED_SYSROOTS={'ON' if options.pinned_sysroots else 'OFF'}"])
        results = []
        if release:
            ours = release_of(build, builder)
            results.append((f"the release: the same bytes from another checkout, build folder and cache, "
                            f"{', '.join(builder.described)}", reproduction_faults(release, ours, builder)))
        builder.run(["cmake", "--build", str(build)])
        products, unlisted = products_of(build, options.machines)
        paths = {path for _, path in products}
        shipped = {path for role, path in products if role == "shipped"}
        core = {path for role, path in products if role != "other"}
        notes = [f"machines: {', '.join(['host', *options.machines])}"]
        results.append((f"the builds list and make their {len(paths)} products",
                        unlisted + [f"the build made no {path}" for path in sorted(paths) if not (build / path).exists()]))
        if results[-1][1]:
            return support.finish("stale_products", results, notes)
        leftover = dirty_products(build, builder) & paths
        results.append(("a finished build rebuilds nothing",
                        [f"a finished build would still rebuild {', '.join(sorted(leftover))}"] if leftover else []))
        if leftover:
            return support.finish("stale_products", results, notes)

        def named(names):
            return {path for path in paths if Path(path).name in names} | (shipped if "shipped" in names else set())

        core_headers = sorted(path.relative_to(source).as_posix()
                              for folder in ("textops", "generator", "port") for path in (source / folder).glob("*.h"))
        table = [(header, sorted(core), []) for header in core_headers]
        table += [(header, sorted(named(must)), sorted(named(must_not))) for header, must, must_not in OTHER_HEADERS]
        results += [(f"touching {header} rebuilds exactly the {len(must)} products that include it",
                     reach_of(source, build, builder, header, must, must_not)) for header, must, must_not in table]
        if release:
            results.append((f"the release: every file made anew after {CHANGED_SOURCE[0]} changed",
                            renewal_faults(ours, source, build, builder)))
    return support.finish("stale_products", results, notes)


if __name__ == "__main__":
    sys.exit(main())
