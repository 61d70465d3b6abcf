#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

"""Runs the page's test: installs its pinned driver (npm ci, from the registry into the build
folder), exports the end-to-end table for it, and runs it against tarvelin.html in one browser
engine (Chromium, Firefox ESR or WebKit), with the web's own judges of the page (accessibility,
HTML validity; Lighthouse alone, in Chromium, with --lighthouse).
Skips, saying why, when Node.js, npm, the engine's packages or the npm registry are not there;
the test is declared only where the page is built (a machine left out is a skipped test of its
own)."""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

sys.dont_write_bytecode = True  # nothing the runner imports is left compiled in the source tree
import support  # noqa: E402

HERE = Path(__file__).resolve().parent
# The driver's scripts, from the checkout's root.
SCRIPTS = ["tests/web/page_test.mjs", "tests/web/browser.mjs", "tests/web/audits.mjs", "tests/web/engines.mjs"]
# What each engine needs (tests/web/engines.mjs starts them), as the table of tools names it.
ENGINE_TOOLS = {
    "chromium": ["/usr/bin/chromium"],
    "firefox": ["/usr/bin/firefox-esr"],
    "webkit": ["WebKitWebDriver", "Xvfb"],
}


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", help="the build folder that holds tarvelin.html")
    parser.add_argument("version", help="the version the page must state")
    parser.add_argument("engine", choices=[*ENGINE_TOOLS, "lighthouse"],
                        help="the engine to run the page in, or lighthouse for Lighthouse's audit alone (in Chromium)")
    options = parser.parse_args()
    tools = [*ENGINE_TOOLS.get(options.engine, ENGINE_TOOLS["chromium"]), "node", "npm"]
    why = "; ".join(filter(None, (support.missing_tool(tool) for tool in tools)))
    if why:
        return support.skip(f"{why}: the web page's tests are skipped")
    driver, why, problem = support.npm_folder(options.build, "tests/web", SCRIPTS)
    if why:
        return support.skip(f"{why}: the web page's tests are skipped")
    if problem:
        print(problem)
        return 1
    with tempfile.TemporaryDirectory() as scratch:
        table = Path(scratch) / "cases.json"
        with open(table, "w", encoding="ascii") as out:
            subprocess.run([sys.executable, str(HERE / "export_cases.py")], stdout=out, check=True)
        page = Path(options.build) / "tarvelin.html"
        return subprocess.run(["node", str(driver / "page_test.mjs"), str(page), str(table), options.version,
                               options.engine],
                              cwd=driver, stdin=subprocess.DEVNULL, check=False).returncode


if __name__ == "__main__":
    sys.exit(main())
