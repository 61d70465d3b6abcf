#!/usr/bin/env python3
"""No stale programs: after a header changes, the build rebuilds every product that includes it,
and only those.

Usage: stale_products.py SOURCE_DIR --debian-cache DIR [--pinned-sysroots] [MACHINE]...
The source folder is copied to a scratch folder and built there in full with Ninja, whose dry
run names every output it would rebuild and why (-d explain). Each build, this one and every
machine's nested in it, lists its products in products.txt (cmake/products.cmake): what it
ships, and every program that links the core. Then each header of the core, and each of the
table below, is touched in the copy, in turn; the dry run of every build must name each product
the header reaches and none that it does not. The header's time stamp is put back before the
next, so each dry run shows one header's reach alone. Each machine named (the ones whose
toolchain is installed) must have built its products; host is always checked. The scratch build
links as the build under test does: against the release's pinned Debian sysroots where that
one does (--pinned-sysroots), taken from its cache (--debian-cache) as they are, rather than
downloaded again.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

# Headers outside the core: (header, the products by name that it must rebuild, and those it
# must leave alone), wherever a build makes them; "shipped" stands for every shipped product.
OTHER_HEADERS = [
    ("tests/core_cases.h", {"unit_tests", "TESTCORE.COM"}, {"shipped"}),
    ("tests/dos/differential.h", {"dos_differential_host", "DIFFCORE.COM"}, {"shipped"}),
    ("platform/code_page_437.h", {"tarvelin", "unit_tests", "fault_injection_test", "tarvelin.exe",
                                  "windows_translations_test"}, {"TARVELIN.COM"}),
]
# A program that does not link the core, whose reach the table above names.
OTHER_PRODUCTS = ["tests/windows/windows_translations_test"]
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
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as scratch:
        source = Path(scratch) / "tarvelin"
        shutil.copytree(options.source, source, ignore=IGNORED, symlinks=True)
        build = source / "build"
        run(["cmake", "-S", str(source), "-B", str(build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
             f"-DTARVELIN_DEBIAN_CACHE={options.debian_cache}",
             f"-DTARVELIN_PINNED_SYSROOTS={'ON' if options.pinned_sysroots else 'OFF'}"])
        run(["cmake", "--build", str(build)])
        products, faults = products_of(build, options.machines)
        paths = {path for _, path in products}
        shipped = {path for role, path in products if role == "shipped"}
        core = {path for role, path in products if role != "other"}
        missing = sorted(path for path in paths if not (build / path).exists())
        for fault in faults + [f"the build made no {path}" for path in missing]:
            print(f"FAIL {fault}")
        if faults or missing:
            return 1
        leftover = dirty_products(build) & paths
        if leftover:
            print(f"FAIL a finished build would still rebuild {', '.join(sorted(leftover))}")
            return 1

        def named(names):
            return {path for path in paths if Path(path).name in names} | (shipped if "shipped" in names else set())

        core_headers = sorted(path.relative_to(source).as_posix()
                              for folder in ("textops", "generator") for path in (source / folder).glob("*.h"))
        table = [(header, sorted(core), []) for header in core_headers]
        table += [(header, sorted(named(must)), sorted(named(must_not))) for header, must, must_not in OTHER_HEADERS]
        for header, must, must_not in table:
            faults += reach_of(source, build, header, must, must_not)
    for fault in faults:
        print(f"FAIL {fault}")
    if not faults:
        print(f"stale products: {len(table)} headers each rebuild exactly the {len(paths)} products that include them "
              f"(machines: {', '.join(['host', *options.machines])})")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
