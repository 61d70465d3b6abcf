#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Unpacks one sysroot of Debian packages pinned in cmake/debian_packages.txt and prints its folder.

Usage: fetch_debian_packages.py PIN_FILE CACHE_DIR SYSROOT

The packages are downloaded with `apt-get download` under a private APT configuration of their
own in CACHE_DIR (sources list, state and cache), so that the machine's own package state is
neither read nor changed; the registry is Debian's archive as the machine's APT sources name it,
asked for the suite the pin names. Every download is held to its pinned SHA-256 before it is kept,
and the sysroot is unpacked from the kept files, which may also be copied into CACHE_DIR/debs by
hand where the registry cannot be reached. An unpacked sysroot keeps a manifest of its files,
checked on every run (a second run with the same pins downloads and unpacks nothing, unless a
file was changed since), and a record of the package each file came from, by which the copyright
files name the pieces of the programs. Runs for several machines may share CACHE_DIR at once.
"""

import fcntl
import hashlib
import io
import os
import pwd
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
from pathlib import Path

SOURCES_LIST = Path("/etc/apt/sources.list")
SOURCES_PARTS = Path("/etc/apt/sources.list.d")
# apt downloads as this user when it can; it must be able to write where the files land.
APT_USER = "_apt"
# What an unpacked sysroot records of itself: the pins it was unpacked from, and every file.
PINS = ".pins"
MANIFEST = ".manifest"
# Which package each file of a sysroot came from, "PACKAGE VERSION PATH" a line, for the copyright
# files, which name each piece a program holds by its package.
OWNERS = ".owners"
LOCAL_SCHEMES = ("file:", "cdrom:", "copy:")
PROGRAM_PACKAGES = {"apt-get": "apt", "apt-cache": "apt", "dpkg": "dpkg", "dpkg-deb": "dpkg"}
# Set by main(): how to fill the cache without the registry.
FILL_BY_HAND = ""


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


# The machine's APT sources, in the one-line format and in deb822, as (URIs, suites, components,
# signed-by) for every enabled "deb" entry.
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
            yield [words[1]], [words[2]], words[3:], options.get("signed-by")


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
        yield (fields.get("uris", "").split(), fields.get("suites", "").split(),
               fields.get("components", "").split(), signed_by)


def machine_registries():
    """The registries the machine's APT sources name for Debian's own suites, whatever their names
    (a codename or stable), and not for the -security, -updates or -backports ones: only the main
    archive serves the pinned suites. Which of them is Debian's archive, and not a third-party or
    local repository, the archive's own Release file tells (PrivateApt.debian_registries)."""
    entries = []
    read = []
    if SOURCES_LIST.exists():
        entries += one_line_entries(SOURCES_LIST.read_text(encoding="utf-8"))
        read.append(str(SOURCES_LIST))
    for part in sorted(SOURCES_PARTS.glob("*.list")):
        entries += one_line_entries(part.read_text(encoding="utf-8"))
        read.append(str(part))
    for part in sorted(SOURCES_PARTS.glob("*.sources")):
        entries += deb822_entries(part.read_text(encoding="utf-8"))
        read.append(str(part))
    registries = []
    for uris, suites, components, signed_by in entries:
        if "main" in components and any("-" not in suite and "/" not in suite for suite in suites):
            registries += [(uri, signed_by) for uri in uris if (uri, signed_by) not in registries]
    if not registries:
        fail(f"the machine's APT sources ({', '.join(read) or 'none'}) name no registry for a Debian suite's "
             f"main component, from which the pinned packages would come.{FILL_BY_HAND}")
    return registries


def host_architecture():
    return subprocess.run([needed("dpkg"), "--print-architecture"], check=True, capture_output=True,
                          text=True).stdout.strip()


def needed(program):
    """The program's path; without it, the release cannot be made here, and the cache filled by hand serves."""
    path = shutil.which(program)
    if not path:
        fail(f"{program} is missing: the release build fetches and unpacks its pinned Debian packages with "
             f"{program} ({PROGRAM_PACKAGES[program]}), on a Debian machine. The default build "
             f"(cmake --preset default) needs neither dpkg nor apt-get.{FILL_BY_HAND if program == 'apt-get' else ''}")
    return path


class PrivateApt:
    """An APT configuration of its own for one suite and one architecture's index."""

    def __init__(self, cache, suite, architecture):
        self.root = cache / "apt" / f"{suite}-{architecture}"
        self.suite = suite
        self.architecture = architecture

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

    def run(self, program, arguments, cwd=None):
        return subprocess.run([needed(program), "-q", *self.options(), *arguments], cwd=cwd,
                              capture_output=True, text=True)

    def reachable_debian_registries(self, registries):
        """Brings the index up to date from every registry, and keeps those that answered and whose
        Release file says they are Debian's archive. One that lacks the suite, or is not Debian's,
        is passed over; with none left, the registry is out of reach."""
        self.prepare(registries)
        update = self.run("apt-get", ["update"])
        answered = set()
        for line in update.stdout.splitlines():
            words = line.split()
            if len(words) >= 3 and words[0].split(":")[0] in ("Hit", "Get") and words[2] == self.suite:
                answered.add(words[1].rstrip("/"))
        debian = self.debian_registries()
        chosen = [(uri, signed_by) for uri, signed_by in registries
                  if uri.rstrip("/") in answered and uri.rstrip("/") in debian]
        # A repository on this machine's own disks answers without the network, and says nothing
        # of whether the registry can be reached.
        remote = [uri for uri, _ in registries if not uri.startswith(LOCAL_SCHEMES)]
        if not chosen and not answered.intersection(uri.rstrip("/") for uri in remote):
            uris = " ".join(remote)
            fail(f"the registry cannot be reached: none of the machine's Debian registries ({uris}) answered "
                 f"for {self.suite} ({self.architecture}); is the network there?\n"
                 f"{update.stdout}{update.stderr}{FILL_BY_HAND}")
        if not chosen:
            fail(f"no registry of the machine's APT sources serves Debian's {self.suite} ({self.architecture}): "
                 f"those that answered ({' '.join(sorted(answered))}) are not Debian's archive.{FILL_BY_HAND}")
        self.prepare(chosen)
        return chosen

    def debian_registries(self):
        """The registries whose index for the suite says it is Debian's own (origin and label Debian)."""
        policy = self.run("apt-cache", ["policy"]).stdout.splitlines()
        found = set()
        for line, following in zip(policy, policy[1:]):
            words = line.split()
            if len(words) >= 4 and words[2].startswith(f"{self.suite}/") and words[-1] == "Packages":
                release = dict(field.split("=", 1) for field in following.split(None, 1)[-1].split(",") if "=" in field)
                if release.get("o") == "Debian" and release.get("l") == "Debian":
                    found.add(words[1].rstrip("/"))
        return found

    def download(self, pins, folder, registries):
        """Downloads the pinned versions into folder."""
        requests = [f"{pin.package}={pin.version}" for pin in pins]
        chosen = self.reachable_debian_registries(registries)
        result = self.run("apt-get", ["download", *requests], cwd=folder)
        if result.returncode != 0:
            fail(f"the registry ({' '.join(uri for uri, _ in chosen)}) no longer serves "
                 f"{' '.join(requests)} of {self.suite} ({self.architecture}): the pins in "
                 f"cmake/debian_packages.txt need updating (each package's version and SHA-256):\n"
                 f"{result.stdout}{result.stderr}")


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
    global FILL_BY_HAND
    kept = cache / "debs"
    kept.mkdir(parents=True, exist_ok=True)
    missing = [pin for pin in pins if not (kept / pin.file_name()).exists()]
    if missing:
        FILL_BY_HAND = (f"\nWithout the registry, the cache folder (TARVELIN_DEBIAN_CACHE, here {cache}) serves "
                        f"once it holds the packages: copy the .deb files that cmake/debian_packages.txt pins into "
                        f"{kept}, from a machine that reached the registry (its cache's debs folder) or from "
                        f"Debian's archive by hand. This sysroot lacks "
                        + " ".join(pin.file_name() for pin in missing))
        registries = machine_registries()
        host = host_architecture()
        groups = {}
        for pin in missing:
            index = host if pin.architecture == "all" else pin.architecture
            groups.setdefault((pin.suite, index), []).append(pin)
        for (suite, index), group in groups.items():
            apt = PrivateApt(cache, suite, index)
            with tempfile.TemporaryDirectory(dir=cache) as download:
                writable_for_apt(download)
                apt.download(group, download, registries)
                for pin in group:
                    downloaded = Path(download) / pin.file_name()
                    if not downloaded.exists():
                        fail(f"apt-get download left no {pin.file_name()}")
                    if sha256(downloaded) != pin.sha256:
                        fail(f"the registry's {pin.file_name()} has SHA-256 {sha256(downloaded)}, and "
                             f"cmake/debian_packages.txt pins {pin.sha256}: it is not the pinned file, and was "
                             f"not kept. Either the registry serves another build of that version, or the pin "
                             f"is wrong.")
                    shutil.move(downloaded, kept / pin.file_name())
    for pin in pins:
        if sha256(kept / pin.file_name()) != pin.sha256:
            fail(f"{kept / pin.file_name()} does not have the SHA-256 that cmake/debian_packages.txt pins "
                 f"({pin.sha256}); remove it, and the next configure downloads it again")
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
        subprocess.run([needed("dpkg-deb"), "-x", str(file), str(folder)], check=True)
    make_links_relative(folder)


def owners(pins, files):
    """Every file and link of the packages, below the sysroot, with the package it came from."""
    lines = []
    for pin, file in zip(pins, files):
        data = subprocess.run([needed("dpkg-deb"), "--fsys-tarfile", str(file)], check=True, capture_output=True).stdout
        with tarfile.open(fileobj=io.BytesIO(data)) as members:
            lines += [f"{pin.package} {pin.version} {os.path.normpath(member.name)}"
                      for member in members if not member.isdir()]
    return "".join(line + "\n" for line in sorted(lines))


def manifest(root):
    """Every file and link the sysroot holds, with its size and SHA-256 (a link: its target), one a
    line, sorted; the stamps the fetcher writes itself are not part of it."""
    lines = []
    for path in sorted(root.rglob("*")):
        name = path.relative_to(root).as_posix()
        if name in (PINS, MANIFEST, OWNERS):
            continue
        if path.is_symlink():
            lines.append(f"link {os.readlink(path)} {name}")
        elif path.is_file():
            lines.append(f"file {path.stat().st_size} {sha256(path)} {name}")
    return "".join(line + "\n" for line in lines)


def damage(sysroot, wanted_pins):
    """What is wrong with an unpacked sysroot: unpacked from other pins, or changed since; None if
    it is as it was unpacked."""
    stamp, recorded = sysroot / PINS, sysroot / MANIFEST
    if not stamp.exists() or not recorded.exists():
        return "it was never wholly unpacked" if sysroot.exists() else None
    if stamp.read_text(encoding="utf-8") != wanted_pins:
        return "its pins changed"
    expected = recorded.read_text(encoding="utf-8").splitlines()
    found = manifest(sysroot).splitlines()
    if expected != found:
        changed = sorted({line.rsplit(" ", 1)[-1] for line in set(expected).symmetric_difference(found)})
        return "its files no longer match its manifest: " + ", ".join(changed[:5])
    return None


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    pin_file, cache, name = sys.argv[1], Path(sys.argv[2]).resolve(), sys.argv[3]
    # apt's words, which the registry's answers are read by, in the C locale whatever the builder's.
    os.environ["LC_ALL"] = "C"
    os.environ.pop("LANGUAGE", None)
    pins = read_pins(pin_file, name)
    (cache / "sysroots").mkdir(parents=True, exist_ok=True)
    sysroot = cache / "sysroots" / name
    wanted = "".join(pin.line() + "\n" for pin in pins)
    # Each sysroot is checked and unpacked under a lock of its own; the downloads, which share the
    # private APT folders, under the cache's.
    with open(cache / "sysroots" / f".{name}.lock", "w", encoding="utf-8") as sysroot_lock:
        fcntl.flock(sysroot_lock, fcntl.LOCK_EX)
        reason = damage(sysroot, wanted)
        if reason or not sysroot.exists():
            if reason:
                print(f"the sysroot {name} in {cache} is unpacked again: {reason}", file=sys.stderr)
            with open(cache / "lock", "w", encoding="utf-8") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                files = fetch(pins, cache)
            staging = cache / "sysroots" / f".{name}.new"
            shutil.rmtree(staging, ignore_errors=True)
            staging.mkdir(parents=True)
            unpack(files, staging)
            (staging / MANIFEST).write_text(manifest(staging), encoding="utf-8")
            (staging / OWNERS).write_text(owners(pins, files), encoding="utf-8")
            (staging / PINS).write_text(wanted, encoding="utf-8")
            # The damaged sysroot moved aside and the new one put in its place, one rename each,
            # before the old is removed: another build compiling against it meanwhile, which holds
            # no lock, misses its files for the instant between the renames, not for the removal.
            old = cache / "sysroots" / f".{name}.old"
            shutil.rmtree(old, ignore_errors=True)
            if sysroot.exists():
                sysroot.rename(old)
            staging.rename(sysroot)
            shutil.rmtree(old, ignore_errors=True)
        elif not (sysroot / OWNERS).exists():
            # Unpacked before sysroots recorded their packages' files: the record is made from the
            # kept packages, which its manifest has just shown it was unpacked from.
            with open(cache / "lock", "w", encoding="utf-8") as lock:
                fcntl.flock(lock, fcntl.LOCK_EX)
                files = fetch(pins, cache)
            record = sysroot / f"{OWNERS}.new"
            record.write_text(owners(pins, files), encoding="utf-8")
            record.rename(sysroot / OWNERS)
    print(sysroot)


if __name__ == "__main__":
    main()
