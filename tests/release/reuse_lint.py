#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Every file of the sources names its copyright and licence, as the REUSE tool reads them: in a
header of its own or in .reuse/dep5, with each licence's text in LICENSES/ (reuse lint).

The tool reads a copy of the sources, so that a build folder inside them (build/ci, a
distribution's folder, a folder of any other name) is not taken for sources: in a source release
(the source tarball, unpacked anywhere, inside another git tree too), the files its
source_release.txt lists and that list itself; in a checkout, the files git tracks and those it
does not ignore. The copy is linted once as it is, and once with a file that names nothing, which
the tool must find: a lint that finds nothing proves nothing. The lint must have read every file
copied but the licence texts and the empty ones, and a source release must hold every file it
lists. Skips, saying why, when reuse is not installed, or git in a checkout.

Usage: reuse_lint.py SOURCE_DIR BUILD_DIR
"""

import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402

UNMARKED = "unmarked.txt"
LISTING = ["ls-files", "-z", "--others", "--exclude-standard", "--cached"]
# The list a source release holds of its files (packaging/source_release.cmake): its time on the
# first line, then a file a line.
SOURCE_RELEASE = "source_release.txt"
# What reuse counts of the files it read: all but the licence texts (in LICENSES/ and any file
# named LICENSE or COPYING), its own folder and the empty files, which hold nothing to name.
READ = re.compile(r"^\* Files with copyright information: (\d+) / (\d+)$", re.MULTILINE)
NOT_READ_FOLDERS = ("LICENSES", ".reuse")
LICENCE_TEXT = re.compile(r"^(LICENSE|COPYING)(\..*)?$")


def listed(command):
    output = subprocess.run(command, check=True, capture_output=True).stdout.decode()
    return [name for name in output.split("\0") if name]


def source_files(source):
    """The files of the sources: a source release's list, read first as the build reads it, or the
    files of the checkout that git tracks or does not ignore."""
    release = source / SOURCE_RELEASE
    if release.exists():
        return [SOURCE_RELEASE] + [name for name in release.read_text(encoding="utf-8").splitlines()[1:] if name]
    return listed(["git", "-C", str(source), *LISTING])


def copy_sources(source, build, copy):
    """Copies the source files but those under the build folder; a tracked file deleted from the
    checkout is left out, as the checkout no longer holds it. Returns the faults: a file that a
    source release lists and does not hold."""
    in_release = (source / SOURCE_RELEASE).exists()
    faults = []
    for name in source_files(source):
        path = source / name
        if path.is_relative_to(build):
            continue
        if not (path.exists() or path.is_symlink()):
            if in_release:
                faults.append(f"{SOURCE_RELEASE} lists {name}, which the source release does not hold")
            continue
        (copy / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(path, copy / name, follow_symlinks=False)
    return faults


def unread(copy, report):
    """The faults of a lint that did not read every file of the copy but the licence texts."""
    copied = sum(1 for path in copy.rglob("*") if path.is_file() and path.stat().st_size
                 and path.relative_to(copy).parts[0] not in NOT_READ_FOLDERS and not LICENCE_TEXT.match(path.name))
    counted = READ.search(report)
    if not counted:
        return [f"reuse lint does not say how many files it read:\n{report}"]
    if copied == 0 or int(counted.group(2)) != copied:
        return [f"reuse lint read {counted.group(2)} files of the {copied} copied"]
    return []


def lint(copy):
    """reuse lint's status and report, with the files named as in the sources."""
    run = subprocess.run(["reuse", "--root", str(copy), "lint"], capture_output=True, text=True)
    return run.returncode, (run.stdout + run.stderr).replace(f"{copy}/", "")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, build = (Path(argument).resolve() for argument in sys.argv[1:])
    missing = support.missing_tool("reuse", *(() if (source / SOURCE_RELEASE).exists() else ("git",)))
    if missing:
        return support.skip(f"{missing}: the sources' licences are not linted")
    if build == source:
        return support.skip("the build folder is the source folder, whose build files cannot be told from its "
                            "sources: the sources' licences are not linted")
    with tempfile.TemporaryDirectory() as scratch:
        copy = Path(scratch)
        held = copy_sources(source, build, copy)
        status, report = lint(copy)
        print(report)
        results = [("the source release holds every file it lists", held),
                   ("every file of the sources is read", unread(copy, report)),
                   ("every file names its copyright and licence", [] if status == 0 else
                    [f"reuse lint exits with {status}: the files it names above lack their copyright or licence"])]
        (copy / UNMARKED).write_text("A file that names no copyright and no licence.\n")
        status, report = lint(copy)
        found = status != 0 and f"* {UNMARKED}" in report.splitlines()
        results.append(("a file that names nothing is found", [] if found else
                        [f"reuse lint exits with {status} and does not name {UNMARKED}:\n{report}"]))
    return support.finish("reuse_lint", results)


if __name__ == "__main__":
    sys.exit(main())
