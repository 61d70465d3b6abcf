#!/usr/bin/env python3
"""No stale programs: after a header changes, the build rebuilds every product that includes it,
and only those.

Usage: stale_products.py SOURCE_DIR --debian-cache DIR [--machine NAME]...
The source folder is copied to a scratch folder and built there in full with Ninja, whose dry
run names every output it would rebuild and why (-d explain). Then each header of the table
below is touched in the copy, in turn; the dry run of the build, and of every cross build nested
in it, must name each product the header reaches and none that it does not. The header's time
stamp is put back before the next, so each dry run shows one header's reach alone. Products of a
machine not named with --machine (its toolchain is missing) are left out; host is always checked.
The scratch build takes the Debian sysroots of the build under test (--debian-cache) as they are,
rather than download them again.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# The other Linux machines, each built in linux-MACHINE/ (cmake/toolchains/linux-*.cmake).
LINUX_MACHINES = ("aarch64", "armhf", "i686", "s390x")
# Every product that holds the core, by the machine that builds it; paths in the build folder.
CORE_PRODUCTS = {
    "tarvelin": "host",
    "tests/unit_tests": "host",
    "tests/fault_injection_test": "host",
    "tests/dos_differential_host": "host",
    "TARVELIN.COM": "dos",
    "TESTCORE.COM": "dos",
    "DIFFCORE.COM": "dos",
    "windows/tarvelin.exe": "windows-x86_64",
    "tarvelin.html": "wasm32",
    **{f"linux-{machine}/{product}": f"linux-{machine}" for machine in LINUX_MACHINES
       for product in ("tarvelin", "tests/unit_tests")},
}
SHIPPED = ["tarvelin", "TARVELIN.COM", "windows/tarvelin.exe", "tarvelin.html",
           *(f"linux-{machine}/tarvelin" for machine in LINUX_MACHINES)]

# Headers outside the core: (header, products it must rebuild, products it must leave alone).
OTHER_HEADERS = [
    ("tests/core_cases.h", ["tests/unit_tests", "TESTCORE.COM",
                            *(f"linux-{machine}/tests/unit_tests" for machine in LINUX_MACHINES)],
     SHIPPED),
    ("tests/dos/differential.h", ["tests/dos_differential_host", "DIFFCORE.COM"], SHIPPED),
    ("platform/code_page_437.h", ["tarvelin", "tests/unit_tests", "tests/fault_injection_test", "windows/tarvelin.exe",
                                  "tests/windows/windows_translations_test"], ["TARVELIN.COM"]),
]
MACHINE_OF = dict(CORE_PRODUCTS, **{"tests/windows/windows_translations_test": "host"})
DIRTY = re.compile(r"^ninja explain: (.+) is dirty$")
IGNORED = shutil.ignore_patterns("build", ".git", "node_modules", "__pycache__")


# The nested builds take their number of jobs from here; the machine is shared.
JOBS = {"CMAKE_BUILD_PARALLEL_LEVEL": "4"}


def run(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            env=dict(os.environ, **JOBS))
    if result.returncode != 0:
        sys.exit(f"FAIL {' '.join(map(str, command))} failed:\n{result.stdout[-4000:]}")
    return result.stdout


def build_folders(build):
    """The build folder and every cross build nested in it."""
    return [build] + sorted(path.parent for path in build.glob("*/build.ninja"))


def dirty_products(build):
    """Every output a dry run of each build would make, as paths in the outer build folder."""
    dirty = set()
    for folder in build_folders(build):
        report = run(["ninja", "-n", "-d", "explain", "-C", str(folder)])
        for line in report.splitlines():
            match = DIRTY.match(line)
            if match:
                path = Path(os.path.normpath(folder / match.group(1)))
                if path.is_relative_to(build):
                    dirty.add(path.relative_to(build).as_posix())
    return dirty


def reach_of(source, build, header, must, must_not):
    """Touches the header, dry-runs the builds, puts the header's time back; returns the faults."""
    path = source / header
    stamp = path.stat()
    os.utime(path)
    try:
        dirty = dirty_products(build)
    finally:
        os.utime(path, ns=(stamp.st_atime_ns, stamp.st_mtime_ns))
    faults = [f"touching {header} leaves {product} stale" for product in must if product not in dirty]
    faults += [f"touching {header} rebuilds {product}, which does not include it" for product in must_not
               if product in dirty]
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source", type=Path)
    parser.add_argument("--machine", action="append", default=[], help="a cross machine the build makes programs for")
    parser.add_argument("--debian-cache", type=Path, required=True,
                        help="the Debian packages and sysroots of the build under test, taken as they are")
    options = parser.parse_args()
    machines = {"host", *options.machine}

    def present(products):
        return [product for product in products if MACHINE_OF[product] in machines]

    with tempfile.TemporaryDirectory() as scratch:
        source = Path(scratch) / "tarvelin"
        shutil.copytree(options.source, source, ignore=IGNORED, symlinks=True)
        build = source / "build"
        run(["cmake", "-S", str(source), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
             f"-DTARVELIN_DEBIAN_CACHE={options.debian_cache}"])
        run(["cmake", "--build", str(build)])
        missing = [product for product in present(CORE_PRODUCTS) if not (build / product).exists()]
        if missing:
            print(f"FAIL the build made no {', '.join(missing)}")
            return 1
        leftover = dirty_products(build) & set(MACHINE_OF)
        if leftover:
            print(f"FAIL a finished build would still rebuild {', '.join(sorted(leftover))}")
            return 1

        core_headers = sorted(path.relative_to(source).as_posix()
                              for folder in ("textops", "generator") for path in (source / folder).glob("*.h"))
        table = [(header, present(CORE_PRODUCTS), []) for header in core_headers]
        table += [(header, present(must), present(must_not)) for header, must, must_not in OTHER_HEADERS]
        faults = []
        for header, must, must_not in table:
            faults += reach_of(source, build, header, must, must_not)
    for fault in faults:
        print(f"FAIL {fault}")
    if not faults:
        print(f"stale products: {len(table)} headers each rebuild exactly the products that include them "
              f"(machines: {', '.join(sorted(machines))})")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
