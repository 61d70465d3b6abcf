# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""The FreeDOS package on FreeDOS: TARVELIN.ZIP made by cpack as for a release, unpacked into the
packages' folder on the floppy, and run from the folder on the PATH while another is current."""

import subprocess
import zipfile

from cases import Routes
from support import differ, expected_bytes

from freedos.qemu import Boot, unfinished

PACKAGE = "TARVELIN.ZIP"
INSTALLED = b"A:\\FDOS"  # where FreeDOS installs its packages, here on the floppy


def make_package(cpack, config, scratch):
    """TARVELIN.ZIP as cpack makes it for a release, unpacked: the path of the archive, and of the
    folder it was unpacked into."""
    folder = scratch / "package"
    folder.mkdir()
    made = subprocess.run([cpack, "--config", str(config), "-G", "External", "-B", str(folder)], cwd=folder,
                          capture_output=True, check=False)
    if made.returncode != 0 or not (folder / PACKAGE).exists():
        return None, made.stdout.decode(errors="replace")[-600:] + made.stderr.decode(errors="replace")[-600:]
    with zipfile.ZipFile(folder / PACKAGE) as archive:
        archive.extractall(folder / "unpacked")
    return folder / PACKAGE, folder / "unpacked"


def package_boot(unpacked):
    batch = [b"SET PATH=" + INSTALLED + b"\\BIN", b"MD WORK", b"CD WORK", b"TARVELIN LAN 3 > ..\\O\\PKG.OUT",
             b"ECHO %ERRORLEVEL% > ..\\O\\PKG.ST", b"CD \\", b"TYPE " + INSTALLED + b"\\APPINFO\\TARVELIN.LSM > O\\LSM.TXT"]
    return Boot("package", batch, programs=(), trees={"FDOS": unpacked})


def package_tests(run, pool, scratch, cpack, config):
    package, unpacked = make_package(cpack, config, scratch)
    if package is None:
        yield f"{PACKAGE} made by cpack", [f"cpack made no {PACKAGE}: {unpacked}"]
        return
    session = run(package_boot(unpacked))
    problems = unfinished(session)
    if not problems:
        problems += [f"output {p}" for p in differ(session.output("PKG.OUT"), expected_bytes(Routes(3)))]
        if session.status("PKG") != 0:
            problems.append(f"ERRORLEVEL {session.status('PKG')}, want 0")
        lsm = (unpacked / "APPINFO" / "TARVELIN.LSM").read_bytes()
        problems += [f"the description typed back {p}" for p in differ(session.output("LSM.TXT"), lsm)]
    yield f"{PACKAGE} installed on the PATH runs from another folder", problems
