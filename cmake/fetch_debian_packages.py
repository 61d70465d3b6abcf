#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Unpacks one sysroot of Debian packages pinned in cmake/debian_packages.txt and prints its folder.

Usage: fetch_debian_packages.py PIN_FILE CACHE_DIR SYSROOT

The packages are downloaded with `apt-get download` under a private APT configuration of their
own in CACHE_DIR (sources list, state and cache), so that the machine's own package state is
neither read nor changed; the registry is the one the machine's APT sources name for its Debian
release, asked for the suite the pin names. Every download is held to its pinned SHA-256 before
it is kept, and the sysroot is unpacked from the kept files: a second run with the same pins
downloads and unpacks nothing. Runs for several machines may share CACHE_DIR at once.
"""

import fcntl
import hashlib
import os
import pwd
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

SOURCES_LIST = Path("/etc/apt/sources.list")
SOURCES_PARTS = Path("/etc/apt/sources.list.d")
OS_RELEASE = Path("/etc/os-release")
# apt downloads as this user when it can; it must be able to write where the files land.
APT_USER = "_apt"


class Pin:
    def __init__(self, line):
        self.sysroot, self.suite, self.architecture, self.package, self.version, self.sha256 = line.split()

    def file_name(self):
        # As apt-get download names it: the epoch's colon is escaped.
        return f"{self.package}_{self.version.replace(':', '%3a')}_{self.architecture}.deb"

    def line(self):
        return " ".join((self.sysroot, self.suite, self.architecture, self.package, self.version, self.sha256))


def fail(message):
    sys.exit(f"fetch_debian_packages: {message}")


def read_pins(pin_file, sysroot):
    pins = []
    for line in Path(pin_file).read_text(encoding="utf-8").splitlines():
        line = line.split("#", 1)[0].strip()
        if line:
            pin = Pin(line)
            if pin.sysroot == sysroot:
                pins.append(pin)
    if not pins:
        fail(f"{pin_file} pins no package for the sysroot {sysroot}")
    return pins


# The machine's APT sources, in the one-line format and in deb822, as (URIs, suites, signed-by)
# for every enabled "deb" entry.
def one_line_entries(text):
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if not words or words[0] != "deb":
            continue
        options = {}
        if len(words) > 1 and words[1].startswith("["):
            end = next(i for i, word in enumerate(words) if word.endswith("]"))
            for option in " ".join(words[1:end + 1]).strip("[]").split():
                key, _, value = option.partition("=")
                options[key.lower()] = value
            words = [words[0]] + words[end + 1:]
        if len(words) >= 3:
            yield [words[1]], [words[2]], options.get("signed-by")


def deb822_entries(text):
    for stanza in re.split(r"\n\s*\n", text):
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line.startswith("#"):
                continue
            if line[:1] in (" ", "\t") and key:
                fields[key] += "\n" + line.strip()
            elif ":" in line:
                key, _, value = line.partition(":")
                key = key.strip().lower()
                fields[key] = value.strip()
        if "deb" not in fields.get("types", "").split() or fields.get("enabled", "yes").lower() == "no":
            continue
        signed_by = fields.get("signed-by")
        # An inline key block cannot be handed on as a file name; the machine's keyrings serve.
        if signed_by and "\n" in signed_by:
            signed_by = None
        yield fields.get("uris", "").split(), fields.get("suites", "").split(), signed_by


def machine_registries():
    """The registries the machine takes its own Debian release from: the entries for its codename."""
    release = dict(
        line.split("=", 1) for line in OS_RELEASE.read_text(encoding="utf-8").splitlines() if "=" in line)
    codename = release.get("VERSION_CODENAME", "").strip('"')
    entries = []
    if SOURCES_LIST.exists():
        entries += one_line_entries(SOURCES_LIST.read_text(encoding="utf-8"))
    for part in sorted(SOURCES_PARTS.glob("*.list")):
        entries += one_line_entries(part.read_text(encoding="utf-8"))
    for part in sorted(SOURCES_PARTS.glob("*.sources")):
        entries += deb822_entries(part.read_text(encoding="utf-8"))
    registries = []
    for uris, suites, signed_by in entries:
        if codename and codename in suites:
            registries += [(uri, signed_by) for uri in uris if (uri, signed_by) not in registries]
    if not registries:
        fail(f"the machine's APT sources name no registry for its Debian release ({codename or 'unknown'})")
    return registries


def host_architecture():
    return subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True, text=True).stdout.strip()


class PrivateApt:
    """An APT configuration of its own for one suite and one architecture's index."""

    def __init__(self, cache, suite, architecture):
        self.root = cache / "apt" / f"{suite}-{architecture}"
        self.suite = suite
        self.architecture = architecture
        self.updated = False

    def options(self):
        root = self.root
        return [
            "-o", f"Dir::Etc={root}/etc",
            "-o", f"Dir::Etc::SourceList={root}/etc/sources.list",
            "-o", f"Dir::Etc::SourceParts={root}/etc/sources.list.d",
            # The keys the machine trusts, read as they are.
            "-o", "Dir::Etc::Trusted=/etc/apt/trusted.gpg",
            "-o", "Dir::Etc::TrustedParts=/etc/apt/trusted.gpg.d",
            "-o", f"Dir::State={root}/state",
            "-o", f"Dir::State::status={root}/state/status",
            "-o", f"Dir::Cache={root}/cache",
            "-o", f"APT::Architecture={self.architecture}",
            "-o", f"APT::Architectures::={self.architecture}",
        ]

    def prepare(self, registries):
        for folder in ("etc/sources.list.d", "etc/preferences.d", "state/lists/partial", "cache/archives/partial"):
            (self.root / folder).mkdir(parents=True, exist_ok=True)
        (self.root / "state/status").touch()
        lines = []
        for uri, signed_by in registries:
            options = f"arch={self.architecture}" + (f" signed-by={signed_by}" if signed_by else "")
            lines.append(f"deb [{options}] {uri} {self.suite} main\n")
        (self.root / "etc/sources.list").write_text("".join(lines), encoding="utf-8")

    def run(self, arguments, cwd=None):
        return subprocess.run(["apt-get", "-q", *self.options(), *arguments], cwd=cwd,
                              capture_output=True, text=True)

    def update(self):
        result = self.run(["update"])
        if result.returncode != 0:
            fail(f"apt-get update for {self.suite} ({self.architecture}) failed:\n{result.stdout}{result.stderr}")
        self.updated = True

    def download(self, pins, folder):
        """Downloads the pinned versions into folder, bringing the index up to date when it lacks one."""
        requests = [f"{pin.package}={pin.version}" for pin in pins]
        if not any((self.root / "state/lists").glob("*_Packages*")):
            self.update()
        result = self.run(["download", *requests], cwd=folder)
        if result.returncode != 0 and not self.updated:
            self.update()
            result = self.run(["download", *requests], cwd=folder)
        if result.returncode != 0:
            fail(f"the registry does not serve {' '.join(requests)} of {self.suite} "
                 f"({self.architecture}); the pins may need updating:\n{result.stdout}{result.stderr}")


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as file:
        for block in iter(lambda: file.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def writable_for_apt(folder):
    # As root apt downloads as its own user, who must be able to write the folder; otherwise it
    # warns and downloads as root.
    if os.geteuid() == 0:
        try:
            os.chown(folder, pwd.getpwnam(APT_USER).pw_uid, -1)
        except KeyError:
            pass


def fetch(pins, cache):
    """The pinned packages' files in the cache, each downloaded once and checked against its pin."""
    kept = cache / "debs"
    kept.mkdir(parents=True, exist_ok=True)
    missing = [pin for pin in pins if not (kept / pin.file_name()).exists()]
    if missing:
        registries = machine_registries()
        host = host_architecture()
        groups = {}
        for pin in missing:
            index = host if pin.architecture == "all" else pin.architecture
            groups.setdefault((pin.suite, index), []).append(pin)
        for (suite, index), group in groups.items():
            apt = PrivateApt(cache, suite, index)
            apt.prepare(registries)
            with tempfile.TemporaryDirectory(dir=cache) as download:
                writable_for_apt(download)
                apt.download(group, download)
                for pin in group:
                    downloaded = Path(download) / pin.file_name()
                    if not downloaded.exists():
                        fail(f"apt-get download left no {pin.file_name()}")
                    if sha256(downloaded) != pin.sha256:
                        fail(f"{pin.file_name()} has SHA-256 {sha256(downloaded)}, the pin says {pin.sha256}")
                    shutil.move(downloaded, kept / pin.file_name())
    for pin in pins:
        if sha256(kept / pin.file_name()) != pin.sha256:
            fail(f"{kept / pin.file_name()} no longer has its pinned SHA-256; remove it to download it again")
    return [kept / pin.file_name() for pin in pins]


def make_links_relative(root):
    # The packages link some files by absolute paths, meant for their own machine; inside the
    # sysroot they must point into it, or a linker would follow them into this machine's files.
    for path in root.rglob("*"):
        if path.is_symlink():
            target = os.readlink(path)
            if target.startswith("/"):
                path.unlink()
                path.symlink_to(os.path.relpath(root / target.lstrip("/"), path.parent))


def unpack(files, folder):
    for file in files:
        subprocess.run(["dpkg-deb", "-x", str(file), str(folder)], check=True)
    make_links_relative(folder)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    pin_file, cache, name = sys.argv[1], Path(sys.argv[2]).resolve(), sys.argv[3]
    pins = read_pins(pin_file, name)
    cache.mkdir(parents=True, exist_ok=True)
    sysroot = cache / "sysroots" / name
    stamp = sysroot / ".pins"
    wanted = "".join(pin.line() + "\n" for pin in pins)
    with open(cache / "lock", "w", encoding="utf-8") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not stamp.exists() or stamp.read_text(encoding="utf-8") != wanted:
            files = fetch(pins, cache)
            staging = cache / "sysroots" / f".{name}.new"
            shutil.rmtree(staging, ignore_errors=True)
            staging.mkdir(parents=True)
            unpack(files, staging)
            (staging / ".pins").write_text(wanted, encoding="utf-8")
            shutil.rmtree(sysroot, ignore_errors=True)
            staging.rename(sysroot)
    print(sysroot)


if __name__ == "__main__":
    main()
