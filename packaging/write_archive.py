#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Writes a tar (POSIX pax) or zip archive of the files a list names, in its order, each member
owned by root/root and stamped with SOURCE_DATE_EPOCH, with the mode the file has: the same bytes
whichever user makes it, as root or not, since no writer that takes a member's owner from the file
system is asked. A zip member's time is written in UTC, the time zone of every package.

Usage: write_archive.py tar|zip ARCHIVE LIST  (run in the folder the list's names are relative to)
"""
import os
import stat
import struct
import sys
import tarfile
import time
import zipfile

ROOT = 0
ZIP_UNIX_OWNER = 0x7875  # Info-ZIP "ux": version 1, then uid and gid, 4 bytes each
ZIP_TIMES = 0x5455  # "UT": the modification time alone (flag 1), UTC seconds
ZIP_FROM_UNIX = 3  # the "made by" system whose external attributes hold a Unix mode


def write_tar(archive, names, epoch):
    with tarfile.open(archive, "w", format=tarfile.PAX_FORMAT) as tar:
        for name in names:
            member = tar.gettarinfo(name)
            member.uid = member.gid = ROOT
            member.uname = member.gname = "root"
            member.mtime = epoch
            if member.isreg():
                with open(name, "rb") as data:
                    tar.addfile(member, data)
            else:
                tar.addfile(member)


def write_zip(archive, names, epoch):
    extra = (struct.pack("<HHBI", ZIP_TIMES, 5, 1, epoch)
             + struct.pack("<HHBBIBI", ZIP_UNIX_OWNER, 11, 1, 4, ROOT, 4, ROOT))
    # DOS times have two-second steps.
    dos_time = time.gmtime(epoch - epoch % 2)[:6]
    with zipfile.ZipFile(archive, "w") as zip_file:
        for name in names:
            mode = os.lstat(name).st_mode
            if not stat.S_ISREG(mode):
                sys.exit(f"write_archive.py: {name} is no regular file, which a zip here cannot hold")
            member = zipfile.ZipInfo(name, date_time=dos_time)
            member.create_system = ZIP_FROM_UNIX
            member.external_attr = mode << 16
            member.compress_type = zipfile.ZIP_DEFLATED
            member.extra = extra
            with open(name, "rb") as data:
                zip_file.writestr(member, data.read())


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("tar", "zip"):
        sys.exit(__doc__)
    kind, archive, listing = sys.argv[1:]
    epoch = int(os.environ["SOURCE_DATE_EPOCH"])
    with open(listing, encoding="utf-8") as lines:
        names = [line.rstrip("\n") for line in lines if line.rstrip("\n")]
    (write_tar if kind == "tar" else write_zip)(archive, names, epoch)


if __name__ == "__main__":
    sys.exit(main())
