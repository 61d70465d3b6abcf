#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The whole-process benchmark: tarvelin with its defaults, the floor (a minimal C program, linked
# like tarvelin, making the same 2002 write requests for the same bytes) and the awk one-liner a
# user would otherwise write, all to /dev/null. Checks first that all three write identical
# bytes, then measures them side by side: wall time and peak memory (bench/interleaved_runs.c,
# run after run in turn, median of each) and instructions (callgrind), each against the floor,
# and says whether tarvelin meets its goals. Then runs the micro-benchmarks of the text
# operations.
#
# tarvelin and the floor are within a fraction of a per cent of each other, less than a single
# comparison varies from one copy of the programs to the next (where a copy's pages lie in memory
# changes its speed by as much). So the comparison is made on several fresh copies of both, and
# a goal "at most L times the floor" fails when the ratio is measurably above L: when even the
# low end of the one-sided 95% interval of the copies' mean ratio is above it. A program one per
# cent slower than the floor fails the wall-time goal.
# Usage: bench/run_benchmarks.sh [BUILD_DIR]; exits 1 when a goal is not met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/ci}

missing=()
command -v valgrind >/dev/null || missing+=(valgrind)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  echo "the benchmark needs ${missing[*]}; on Debian: apt-get install ${missing[*]}" >&2
  exit 2
fi

cmake --preset ci -S "$root" >/dev/null
cmake --build "$build" --target tarvelin floor interleaved_runs textops_bench >/dev/null

awk_line='BEGIN { printf "; Creating 1000 routes for interface LAN\r\n"; for (n = 1; n <= 1000; n++) printf "ROUTE 10.%d.%d.%d/32 THROUGH=LAN\r\n", int(n / 65536) % 256, int(n / 256) % 256, n % 256 }'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s\n' "$awk_line" >"$work/routes.awk"
names=(tarvelin floor awk)
copies=7  # bench/goals.py judges over this many
rounds=1000

# A copy of both programs as they are installed: stripped, as the package ships them (the
# build's debug information alone makes a run measurably slower to start).
make_copy() {
  mkdir "$work/copy$1"
  strip -o "$work/copy$1/tarvelin" "$build/tarvelin"
  strip -o "$work/copy$1/floor" "$build/bench/floor"
}

make_copy 0
"$work/copy0/tarvelin" >"$work/tarvelin.out"
"$work/copy0/floor" >"$work/floor.out"
awk -f "$work/routes.awk" >"$work/awk.out"
cmp "$work/tarvelin.out" "$work/floor.out"
cmp "$work/tarvelin.out" "$work/awk.out"
echo "all three write the same $(wc -c <"$work/tarvelin.out") bytes"

echo "wall time and peak memory: $copies copies, $rounds rounds each, the three in turn"
for copy in $(seq "$copies"); do
  make_copy "$copy"
  "$build/bench/interleaved_runs" "$rounds" "$work/copy$copy/tarvelin" "$work/copy$copy/floor" \
    "awk -f $work/routes.awk" >"$work/runs$copy.txt"
done

# Instructions do not vary from run to run: one run of each under callgrind.
commands=("$work/copy0/tarvelin" "$work/copy0/floor" "awk -f $work/routes.awk")
for i in "${!names[@]}"; do
  # shellcheck disable=SC2086 # the awk command is meant to split into its words
  valgrind --tool=callgrind --callgrind-out-file=/dev/null ${commands[$i]} 2>"$work/${names[$i]}.callgrind" >/dev/null
done

python3 - "$work" "$copies" "$root/bench" <<'PY'
import re, statistics, sys
work, copies = sys.argv[1], int(sys.argv[2])
sys.dont_write_bytecode = True  # nothing compiled is left in the source tree
sys.path.insert(0, sys.argv[3])
from goals import judge
names = ["tarvelin", "floor", "awk"]

def medians(copy):
    runs = [line.split() for line in open(f"{work}/runs{copy}.txt")]
    wall = {name: statistics.median(int(r[1]) for r in runs if r[0] == str(i)) / 1e9 for i, name in enumerate(names)}
    memory = {name: statistics.median(int(r[2]) for r in runs if r[0] == str(i)) for i, name in enumerate(names)}
    return wall, memory

per_copy = [medians(copy) for copy in range(1, copies + 1)]
print("copy  tarvelin/floor: wall   memory")
for copy, (wall, memory) in enumerate(per_copy, 1):
    print(f"{copy:4}  {wall['tarvelin'] / wall['floor']:20.4f}  {memory['tarvelin'] / memory['floor']:7.4f}")

def over_copies(figure, name):
    return statistics.median(figures[figure][name] for figures in per_copy)

wall = {name: over_copies(0, name) for name in names}
memory = {name: over_copies(1, name) for name in names}
instructions = {name: int(re.search(r"Collected : (\d+)", open(f"{work}/{name}.callgrind").read()).group(1))
                for name in names}

print(f"{'':9} {'wall (median)':>14} {'x floor':>8} {'instructions':>13} {'x floor':>8} {'peak memory':>12} {'x floor':>8}")
for name in names:
    print(f"{name:9} {wall[name] * 1e3:11.3f} ms {wall[name] / wall['floor']:8.3f} {instructions[name]:13,} "
          f"{instructions[name] / instructions['floor']:8.3f} {memory[name]:8.0f} KiB {memory[name] / memory['floor']:8.3f}")

ratios = {
    "wall time": [w["tarvelin"] / w["floor"] for w, _ in per_copy],
    "peak memory": [m["tarvelin"] / m["floor"] for _, m in per_copy],
}
instruction_ratio = instructions["tarvelin"] / instructions["floor"]
unmet = 0
for label, limit in [("wall time", 1.00), ("peak memory", 1.05)]:
    unmet += not judge(f"tarvelin's {label} at most {limit:.2f}x the floor's", ratios[label], limit, "x")
met = instruction_ratio <= 0.60
unmet += not met
print(f"goal: tarvelin's instructions at most 0.60x the floor's: {instruction_ratio:.4f}x, {'pass' if met else 'FAIL'}")
open(f"{work}/unmet", "w").write(str(unmet))
PY

"$build/bench/textops_bench"
[ "$(cat "$work/unmet")" -eq 0 ]
