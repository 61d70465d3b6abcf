# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Real Debian roots for the tests that build or install the program as a distribution's users
do: what those tests share.

A root is made with mmdebstrap from the Debian registry that this machine's APT sources name, and
kept in a cache folder between runs and clones under a name that holds the hash of the settings
that make it (release, architecture, variant, packages): the same settings give the same root,
so a kept one serves as made, and a root of changed settings is made anew beside it. A test
changes a root only through an overlay whose changes land in its own scratch folder, inside a
mount namespace of its own, so the kept root is never touched and nothing stays mounted after
the test's process, however it ends.
"""

import contextlib
import fcntl
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
TESTS = Path(__file__).resolve().parents[1]
import support  # noqa: E402

SOURCES_LIST = Path("/etc/apt/sources.list")
SOURCES_PARTS = Path("/etc/apt/sources.list.d")
APT_HELPER = "/usr/lib/apt/apt-helper"
# Set in the runner's environment once it runs in its own mount namespace.
PRIVATE_MOUNTS = "TARVELIN_PRIVATE_MOUNTS"
# What a command run in a root finds there, whatever the test's own environment holds.
ROOT_ENVIRONMENT = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "HOME": "/root", "LC_ALL": "C.UTF-8",
                    "DEBIAN_FRONTEND": "noninteractive"}
CASE_TABLE = TESTS / "end_to_end" / "run_cases.py"
SHOWN_LINES = 40  # of a failed command's output
# A root of the extract variant is only its packages' files. Every Debian release since 11 is
# installed with /bin, /lib and /sbin as links into /usr, which the programs' loader paths take
# for granted; the other variants' packages make those links themselves.
MERGED_USR = "--hook-dir=/usr/share/mmdebstrap/hooks/merged-usr"


class Skip(Exception):
    """Why the test cannot run on this machine: it is counted as skipped, never as passed."""


class Failure(Exception):
    """What the test found wrong."""


def run(test):
    """Runs test(), which returns its exit status, and exits with it; a Skip exits with the status
    CTest counts as skipped, a Failure as failed."""
    sys.stdout.reconfigure(line_buffering=True)  # its lines in order among its commands' lines
    try:
        status = test()
    except Skip as reason:
        status = support.skip(f"skipped: {reason}")
    except Failure as fault:
        print(f"FAIL {fault}")
        status = 1
    sys.exit(status)


def require(*tools):
    """Skips the test unless it runs as root with every tool (as the table of tools,
    tests/support/tools.tsv, names it) at hand; then runs it in a mount namespace of its own."""
    if os.geteuid() != 0:
        raise Skip("it needs root, to make Debian roots with mmdebstrap, mount overlays and chroot into them")
    missing = support.missing_tool("mmdebstrap", "unshare", "chroot", APT_HELPER, *tools)
    if missing:
        raise Skip(missing)
    if not os.environ.get(PRIVATE_MOUNTS):
        os.execvpe("unshare", ["unshare", "--mount", "--propagation", "private", "--",
                               sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]],
                   dict(os.environ, **{PRIVATE_MOUNTS: "1"}))


def native_architecture():
    return subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True, text=True).stdout.strip()


def tail(text):
    return "\n".join(text.strip().splitlines()[-SHOWN_LINES:])


# The machine's APT sources, in the one-line format and in deb822, as APT reads them: sources.list,
# then the files of sources.list.d in the order of their names.
def one_line_uris(text):
    uris = []
    for line in text.splitlines():
        words = re.sub(r"\[[^]]*\]", " ", line.split("#", 1)[0]).split()
        if len(words) >= 3 and words[0] == "deb":
            uris.append(words[1])
    return uris


def deb822_uris(text):
    uris = []
    lines = [line for line in text.splitlines() if not line.startswith("#")]
    for paragraph in re.split(r"\n\s*\n", "\n".join(lines)):
        fields = dict(re.findall(r"^([\w-]+):[ \t]*((?:.*)(?:\n[ \t].*)*)", paragraph, re.MULTILINE))
        if "deb" in fields.get("Types", "").split() and fields.get("Enabled", "yes").strip() != "no":
            uris += fields.get("URIs", "").split()
    return uris


def source_uris():
    files = [SOURCES_LIST] if SOURCES_LIST.is_file() else []
    files += sorted(list(SOURCES_PARTS.glob("*.list")) + list(SOURCES_PARTS.glob("*.sources")),
                    key=lambda path: path.name)
    uris = []
    for file in files:
        read = deb822_uris if file.suffix == ".sources" else one_line_uris
        uris += [uri for uri in read(file.read_text(encoding="utf-8", errors="replace")) if uri not in uris]
    return uris


def registry_serving(suite, architecture):
    """The first source of the machine's that serves the Debian release suite for architecture:
    Debian's main archive. Its security, updates and backports archives serve other suites, as a
    local or other repository does, and are passed over. None serving it (the registry
    unreachable) skips the test."""
    answers = []
    with tempfile.TemporaryDirectory() as scratch:
        for uri in source_uris():
            release = Path(scratch) / "InRelease"
            fetched = subprocess.run([APT_HELPER, "download-file", f"{uri.rstrip('/')}/dists/{suite}/InRelease",
                                      str(release)], capture_output=True, text=True)
            if fetched.returncode == 0:
                served = re.search(r"^Architectures:(.*)$", release.read_text(errors="replace"), re.MULTILINE)
                if served and architecture in served.group(1).split():
                    return uri
                answers.append(f"{uri} serves {suite} for {served.group(1).strip() if served else 'no architecture'}")
                continue
            errors = [line for line in fetched.stdout.splitlines() + fetched.stderr.splitlines()
                      if line.startswith("E: Failed")]
            answers.append(errors[0] if errors else f"{uri}: apt-helper exits with {fetched.returncode}")
    raise Skip(f"no registry in the machine's APT sources serves Debian's {suite} for {architecture}, and no "
               f"root of it is kept: "
               + ("; ".join(answers) or "the sources name none"))


# The locks of the roots this process uses, open until it ends.
held_roots = []


def kept_root(cache, name, suite, architecture, variant, packages):
    """The root mmdebstrap makes of these settings: the kept one, else one made now and kept in
    cache. The root is held (a shared lock) until the test's process ends, so that a run of other
    settings, which removes the roots of the same name it finds unused, leaves it alone."""
    settings = [f"--variant={variant}", f"--architectures={architecture}"]
    read_by_emulator = variant == "extract"
    if read_by_emulator:
        settings.append(MERGED_USR)
    if packages:
        settings.append(f"--include={','.join(sorted(packages))}")
    key = hashlib.sha256(json.dumps([suite, *settings]).encode()).hexdigest()[:16]
    if ":" in str(cache.resolve()):
        # mmdebstrap hands the root's path to apt, which takes a colon for a list separator.
        raise Failure(f"the roots cannot be made in {cache}, as mmdebstrap cannot make one in a folder whose path "
                      f"holds a colon: set TARVELIN_ROOT_CACHE to another folder")
    cache.mkdir(parents=True, exist_ok=True)
    root = cache / f"{name}-{key}"
    lock = open(cache / f"{root.name}.lock", "w")  # held until the process ends
    fcntl.flock(lock, fcntl.LOCK_EX)
    if root.is_dir():
        print(f"the Debian root {root.name} ({suite}, {architecture}, {variant}) is kept from an earlier run")
    else:
        make_root(root, suite, architecture, settings, read_by_emulator)
    fcntl.flock(lock, fcntl.LOCK_SH)
    held_roots.append(lock)
    remove_unused(cache, name, root)
    return root


def make_root(root, suite, architecture, settings, read_by_emulator):
    registry = registry_serving(suite, architecture)
    partial = root.with_name(root.name + ".partial")
    shutil.rmtree(partial, ignore_errors=True)
    print(f"making the Debian root {root.name}: {suite} {' '.join(settings)}")
    made = subprocess.run(["mmdebstrap", "--mode=root", *settings, suite, str(partial), registry],
                          capture_output=True, text=True)
    if made.returncode != 0:
        shutil.rmtree(partial, ignore_errors=True)
        raise Failure(f"mmdebstrap could not make the {suite} root from {registry}:\n{tail(made.stderr)}")
    if read_by_emulator:
        links_within(partial)
    partial.rename(root)


def links_within(root):
    """Makes each link of root that names an absolute path name it relative to the link: the
    same file in root. qemu-user reads a machine's root from this machine's view of the files,
    where an absolute link would name this machine's file, not the root's, as its kernel would."""
    for folder, subfolders, names in os.walk(root):
        for name in subfolders + names:
            link = Path(folder) / name
            if link.is_symlink() and os.readlink(link).startswith("/"):
                inside = "/" + str(Path(folder).relative_to(root))
                target = os.path.relpath(os.readlink(link), inside)
                link.unlink()
                link.symlink_to(target)


def remove_unused(cache, name, root):
    for other in cache.glob(f"{name}-*.lock"):
        folder = other.with_suffix("")
        if folder == root or not folder.is_dir():
            continue
        with open(other, "w") as lock:
            with contextlib.suppress(BlockingIOError):
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                shutil.rmtree(folder)
                print(f"removed the unused Debian root {folder.name}")


@contextlib.contextmanager
def changeable(root):
    """root as a folder the test may change, with /proc mounted in it: an overlay over the kept
    root, whose changes land in a scratch folder and go with it."""
    with tempfile.TemporaryDirectory(prefix="tarvelin-root-") as scratch:
        folders = {part: Path(scratch) / part for part in ("changes", "work", "root")}
        for folder in folders.values():
            folder.mkdir()
        # The folders by names relative to the scratch folder (the lower one through a link), so
        # that no character of a path can be taken for the option list's commas or colons.
        (Path(scratch) / "kept").symlink_to(root)
        mount(["-t", "overlay", "overlay", "-o", "lowerdir=kept,upperdir=changes,workdir=work", "root"], scratch)
        try:
            mount(["-t", "proc", "proc", str(folders["root"] / "proc")], scratch)
            yield folders["root"]
        finally:
            subprocess.run(["umount", "--recursive", str(folders["root"])], check=True)


def mount(arguments, folder):
    done = subprocess.run(["mount", *arguments], cwd=folder, capture_output=True, text=True)
    if done.returncode != 0:
        raise Failure(f"mount {' '.join(arguments)} failed: {done.stderr.strip()}")


def in_root(root, command, network=True, environment=None):
    """Runs command in root (chroot), cut off from the network unless network is true; returns
    the finished process, its output and errors together as text."""
    cut = [] if network else ["unshare", "--net", "--"]
    return subprocess.run([*cut, "chroot", str(root), *command], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True, env=dict(ROOT_ENVIRONMENT, **(environment or {})))


def must(done, what):
    """The finished process's output; a Failure naming what it was for when it failed."""
    if done.returncode != 0:
        raise Failure(f"{what} failed (exit status {done.returncode}):\n{tail(done.stdout)}")
    return done.stdout


def case_table(program, *options):
    """Runs the project's case table against program with the runner's options; returns its exit
    status, having shown its report."""
    print(f"the case table against {program} {' '.join(options)}", flush=True)
    return subprocess.run([sys.executable, str(CASE_TABLE), str(program), *options]).returncode
