#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The page's benchmark: how long tarvelin.html takes in headless Chromium, from the press of the
# button to the shown result, for a run with the defaults (1001 lines) and for a paste of ten
# million blanks before "wan 5" into the command-line field, whose every character the page hands
# over to the run (bench/page_benchmark.mjs measures; a run that shows anything but its expected
# status fails the benchmark). Each is measured on seven fresh pages, the median of each page
# taken, and judged as the whole-process benchmark judges its figures (bench/goals.py): a goal
# fails when the time is measurably above it.
#
# The goals are what a user notices: the default run's result shows within one frame at 60 Hz
# (16.7 ms), so that the press is answered at once; a paste of ten megabytes, far more than any
# command line takes, is answered within a second, so that the page never seems to hang; and
# Lighthouse gives the page its whole performance score (the web test shows it, and leaves it here).
# Beside them, for each engine the page's tests run in (Chromium, Firefox ESR, WebKit), the time to
# the first result (from the start of the page's load to the shown result of a run with the
# defaults, pressed the moment the page has loaded) and to a 1000-route download (from the press to the
# saved file's last byte, the driver's answers included): figures to compare, with no goal, as
# the engines' drivers differ in what they add. An engine whose packages are missing is named
# and left out.
# Usage: bench/run_page_benchmark.sh [BUILD_DIR]; exits 1 when a goal is not met. It needs the
# page built, Node.js, Chromium and the web test's driver (which the web test installs in the build
# folder on its first run); it names what is missing and stops, and installs nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/ci}
page=$build/tarvelin.html
copies=7  # bench/goals.py judges over this many

missing=()
command -v node >/dev/null || missing+=("node (apt-get install nodejs)")
command -v python3 >/dev/null || missing+=("python3 (apt-get install python3)")
[ -x /usr/bin/chromium ] || missing+=("chromium (apt-get install chromium)")
# The web test installs its driver in the build folder (tests/support: npm_folder), where the
# benchmark's script runs beside a copy of the driver's.
npm=$build/npm
[ -d "$npm/tests/web/node_modules/puppeteer-core" ] || missing+=("the web test's driver (the web test installs it in $npm)")
[ -f "$page" ] || missing+=("$page (build it: cmake --build $build)")
if [ ${#missing[@]} -gt 0 ]; then
  printf 'the page benchmark needs %s\n' "${missing[@]}" >&2
  exit 2
fi

engines=(chromium)
if [ -x /usr/bin/firefox-esr ]; then engines+=(firefox); else echo "Firefox ESR not measured: apt-get install firefox-esr"; fi
if command -v WebKitWebDriver >/dev/null && command -v Xvfb >/dev/null; then
  engines+=(webkit)
else
  echo "WebKit not measured: apt-get install webkit2gtk-driver xvfb"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for name in bench/page_benchmark.mjs tests/web/audits.mjs tests/web/browser.mjs tests/web/engines.mjs tests/end_to_end/default.out; do
  mkdir -p "$(dirname "$npm/$name")" && cp "$root/$name" "$npm/$name"
done
# The figures are its last line; Lighthouse's runs are shown before them.
node "$npm/bench/page_benchmark.mjs" "$page" "$copies" "${engines[@]}" >"$work/said.txt"
head -n -1 "$work/said.txt"
tail -n 1 "$work/said.txt" >"$work/figures.json"

python3 - "$work/figures.json" "$root/bench" <<'PY'
import json, sys
sys.dont_write_bytecode = True  # nothing compiled is left in the source tree
sys.path.insert(0, sys.argv[2])
from goals import judge
figures = json.load(open(sys.argv[1]))
print("copy  default run   10 MB paste (median of each page, ms)")
for copy, (default, paste) in enumerate(zip(figures["default"], figures["paste"]), 1):
    print(f"{copy:4}  {default:11.2f}  {paste:12.2f}")
print("engine    first result   1000-route download (median of fresh pages, ms)")
for engine, measured in figures["engines"].items():
    print(f"{engine:8}  {measured['first']:12.1f}  {measured['download']:12.1f}")
met = [judge("a default run shown within 16.7 ms of the press", figures["default"], 16.7, " ms"),
       judge("a 10 MB paste shown within 1000 ms of the press", figures["paste"], 1000, " ms")]
# Lighthouse's performance score of its median run, out of 100: the page is small, offline and
# quick, and nothing less than the whole score is its goal.
score = figures["lighthouse"]
print(f"goal: Lighthouse performance of the page 100: {score}, {'pass' if score == 100 else 'FAIL'}")
met.append(score == 100)
sys.exit(0 if all(met) else 1)
PY
