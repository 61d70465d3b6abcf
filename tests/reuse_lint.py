#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Every file of the sources names its copyright and licence, as the REUSE tool reads them: in a
header of its own or in .reuse/dep5, with each licence's text in LICENSES/ (reuse lint).

The tool reads a copy of the sources, so that a build folder inside them (build/ci, a
distribution's folder, a folder of any other name) is not taken for sources: the files git
tracks and those it does not ignore, in a checkout; in a tree without git (the source tarball),
every file the tree's own .gitignore files leave. The copy is linted once as it is, and once with
a file that names nothing, which the tool must find: a lint that finds nothing proves nothing.
Skips, saying why, when reuse or git is not installed.

Usage: reuse_lint.py SOURCE_DIR BUILD_DIR
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402

UNMARKED = "unmarked.txt"
LISTING = ["ls-files", "-z", "--others", "--exclude-standard"]


def listed(command):
    output = subprocess.run(command, check=True, capture_output=True).stdout.decode()
    return [name for name in output.split("\0") if name]


def source_files(source):
    """The files of the source tree as git sees them: tracked or not ignored. A tree that is no
    checkout is read through an empty repository of its own, which applies its .gitignore files."""
    in_checkout = subprocess.run(["git", "-C", str(source), "rev-parse", "--git-dir"],
                                 capture_output=True).returncode == 0
    if in_checkout:
        return listed(["git", "-C", str(source), *LISTING, "--cached"])
    with tempfile.TemporaryDirectory() as repository:
        subprocess.run(["git", "init", "--quiet", "--bare", repository], check=True)
        return listed(["git", f"--git-dir={repository}", f"--work-tree={source}", *LISTING])


def copy_sources(source, build, copy):
    """Copies the source files but those under the build folder; a tracked file deleted from the
    checkout is left out, as the checkout no longer holds it."""
    for name in source_files(source):
        path = source / name
        if path.is_relative_to(build) or not (path.exists() or path.is_symlink()):
            continue
        (copy / name).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(path, copy / name, follow_symlinks=False)


def lint(copy):
    """reuse lint's status and report, with the files named as in the sources."""
    run = subprocess.run(["reuse", "--root", str(copy), "lint"], capture_output=True, text=True)
    return run.returncode, (run.stdout + run.stderr).replace(f"{copy}/", "")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, build = (Path(argument).resolve() for argument in sys.argv[1:])
    missing = support.missing_tool("reuse", "git")
    if missing:
        return support.skip(f"{missing}: the sources' licences are not linted")
    if build == source:
        return support.skip("the build folder is the source folder, whose build files cannot be told from its "
                            "sources: the sources' licences are not linted")
    with tempfile.TemporaryDirectory() as scratch:
        copy = Path(scratch)
        copy_sources(source, build, copy)
        status, report = lint(copy)
        print(report)
        results = [("every file names its copyright and licence", [] if status == 0 else
                    [f"reuse lint exits with {status}: the files it names above lack their copyright or licence"])]
        (copy / UNMARKED).write_text("A file that names no copyright and no licence.\n")
        status, report = lint(copy)
        found = status != 0 and f"* {UNMARKED}" in report.splitlines()
        results.append(("a file that names nothing is found", [] if found else
                        [f"reuse lint exits with {status} and does not name {UNMARKED}:\n{report}"]))
    return support.finish("reuse_lint", results)


if __name__ == "__main__":
    sys.exit(main())
