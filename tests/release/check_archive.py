#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""What a reproducible archive records about its members besides their bytes.

Usage: check_archive.py EPOCH ARCHIVE
ARCHIVE is a .zip, a .tar.gz or "-" for a tar on standard input (dpkg-deb --fsys-tarfile).
Every member must be owned by root/root, carry the time EPOCH, have mode 0755 (folders,
programs), 0644 or, for a symbolic link, 0777, and the members must come sorted folder by
folder. Prints the member names, one a line; prints each fault and exits 1 if there is one.
"""
import struct
import sys
import tarfile
import time
import zipfile

ZIP_UNIX_OWNER = 0x7875  # Info-ZIP "ux": version, then uid and gid of given sizes
ZIP_TIMES = 0x5455  # "UT": flags, then modification time (UTC seconds) first


def zip_fields(extra):
    fields = {}
    while len(extra) >= 4:
        tag, size = struct.unpack("<HH", extra[:4])
        fields[tag] = extra[4:4 + size]
        extra = extra[4 + size:]
    return fields


def zip_owner(field):
    uid_size = field[1]
    uid = int.from_bytes(field[2:2 + uid_size], "little")
    gid_size = field[2 + uid_size]
    gid = int.from_bytes(field[3 + uid_size:3 + uid_size + gid_size], "little")
    return uid, gid


def zip_members(path, epoch):
    # The DOS time of a member has two-second steps and no time zone; packages are made in UTC.
    dos_time = time.gmtime(epoch - epoch % 2)[:6]
    with zipfile.ZipFile(path) as archive:
        for info in archive.infolist():
            fields = zip_fields(info.extra)
            owner = zip_owner(fields[ZIP_UNIX_OWNER]) if ZIP_UNIX_OWNER in fields else None
            utc = struct.unpack("<I", fields[ZIP_TIMES][1:5])[0] if ZIP_TIMES in fields else epoch
            stamp_ok = info.date_time == dos_time and utc == epoch
            kind = "dir" if info.is_dir() else "file"
            yield info.filename, (info.external_attr >> 16) & 0o7777, owner == (0, 0), stamp_ok, kind


def tar_members(path, epoch):
    with (tarfile.open(fileobj=sys.stdin.buffer, mode="r|") if path == "-" else tarfile.open(path)) as archive:
        for member in archive:
            owner_ok = (member.uid, member.gid) == (0, 0) and member.uname in ("root", "") and member.gname in ("root", "")
            kind = "dir" if member.isdir() else "link" if member.issym() else "file"
            yield member.name, member.mode, owner_ok, member.mtime == epoch, kind


def main():
    epoch, path = int(sys.argv[1]), sys.argv[2]
    members = zip_members(path, epoch) if path.lower().endswith(".zip") else tar_members(path, epoch)
    faults, names = [], []
    allowed_modes = {"dir": (0o755,), "link": (0o777,), "file": (0o755, 0o644)}
    for name, mode, owner_ok, stamp_ok, kind in members:
        names.append(name)
        allowed = allowed_modes[kind]
        if mode not in allowed:
            faults.append(f"{name}: mode {mode:04o}")
        if not owner_ok:
            faults.append(f"{name}: not owned by root/root")
        if not stamp_ok:
            faults.append(f"{name}: time stamp is not the commit's ({epoch})")
    # Folder by folder, as dpkg-deb sorts: "doc/x" comes before "doc-base".
    if names != sorted(names, key=lambda name: name.split("/")):
        faults.append("members are not in sorted order: " + " ".join(names))
    if not names:
        faults.append("the archive is empty")
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    print("\n".join(names))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
