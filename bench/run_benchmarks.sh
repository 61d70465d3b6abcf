#!/usr/bin/env bash
# The whole-process benchmark: tarvelin with its defaults, the floor (a minimal C program, linked
# like tarvelin, making the same 2002 write requests for the same bytes) and the awk one-liner a
# user would otherwise write, all to /dev/null. Checks first that all three write identical
# bytes, then measures them side by side, interleaved round by round so that the machine's drift
# falls on all three alike: wall time (hyperfine, median of all runs), instructions (callgrind)
# and peak memory (median of the runs), each against the floor, and says whether tarvelin meets
# its goals. Then runs the micro-benchmarks of the text operations.
# Usage: bench/run_benchmarks.sh [BUILD_DIR]; exits 1 when a goal is not met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/ci}

missing=()
command -v hyperfine >/dev/null || missing+=(hyperfine)
command -v valgrind >/dev/null || missing+=(valgrind)
[ -x /usr/bin/time ] || missing+=(time)
command -v python3 >/dev/null || missing+=(python3)
if [ ${#missing[@]} -gt 0 ]; then
  echo "the benchmark needs ${missing[*]}; on Debian: apt-get install ${missing[*]}" >&2
  exit 2
fi

cmake --preset ci -S "$root" >/dev/null
cmake --build "$build" --target tarvelin floor textops_bench >/dev/null

awk_line='BEGIN { printf "; Creating 1000 routes for interface LAN\r\n"; for (n = 1; n <= 1000; n++) printf "ROUTE 10.%d.%d.%d/32 THROUGH=LAN\r\n", int(n / 65536) % 256, int(n / 256) % 256, n % 256 }'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Both programs as they are installed: stripped, as the package ships them (the build's debug
# information alone makes a run measurably slower to start).
tarvelin=$work/tarvelin
floor=$work/floor
strip -o "$tarvelin" "$build/tarvelin"
strip -o "$floor" "$build/bench/floor"
printf '%s\n' "$awk_line" >"$work/routes.awk"
names=(tarvelin floor awk)
commands=("$tarvelin" "$floor" "awk -f $work/routes.awk")

"$tarvelin" >"$work/tarvelin.out"
"$floor" >"$work/floor.out"
awk -f "$work/routes.awk" >"$work/awk.out"
cmp "$work/tarvelin.out" "$work/floor.out"
cmp "$work/tarvelin.out" "$work/awk.out"
echo "all three write the same $(wc -c <"$work/tarvelin.out") bytes"

# Many short rounds, each starting with a different program, so that the load of the machine
# and the order of the programs fall on all three alike.
rounds=200
runs_per_round=10
echo "wall time: $rounds rounds of $runs_per_round runs of each, interleaved"
for round in $(seq "$rounds"); do
  order=()
  for offset in 0 1 2; do
    i=$(((round + offset) % 3))
    order+=(-n "${names[$i]}" "${commands[$i]}")
  done
  hyperfine -N --style none --warmup 3 --runs "$runs_per_round" --output=null --export-json "$work/times$round.json" \
    "${order[@]}" >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
done

# Instructions do not vary from run to run: one run of each under callgrind.
for i in "${!names[@]}"; do
  # shellcheck disable=SC2086 # the awk command is meant to split into its words
  valgrind --tool=callgrind --callgrind-out-file=/dev/null ${commands[$i]} 2>"$work/${names[$i]}.callgrind" >/dev/null
done

# Peak resident memory in KiB, 21 rounds of one run each, interleaved.
for _ in $(seq 21); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086
    /usr/bin/time -f %M -a -o "$work/${names[$i]}.memory" ${commands[$i]} >/dev/null
  done
done

python3 - "$work" "$rounds" <<'PY'
import json, re, statistics, sys
work, rounds = sys.argv[1], int(sys.argv[2])
names = ["tarvelin", "floor", "awk"]
times = {name: [] for name in names}
for r in range(1, rounds + 1):
    for result in json.load(open(f"{work}/times{r}.json"))["results"]:
        times[result["command"]] += result["times"]
wall = {name: statistics.median(times[name]) for name in names}
instructions = {name: int(re.search(r"Collected : (\d+)", open(f"{work}/{name}.callgrind").read()).group(1))
                for name in names}
memory = {name: statistics.median(int(line) for line in open(f"{work}/{name}.memory")) for name in names}

print(f"{'':9} {'wall (median)':>14} {'x floor':>8} {'instructions':>13} {'x floor':>8} {'peak memory':>12} {'x floor':>8}")
for name in names:
    print(f"{name:9} {wall[name] * 1e3:11.3f} ms {wall[name] / wall['floor']:8.2f} {instructions[name]:13,} "
          f"{instructions[name] / instructions['floor']:8.2f} {memory[name]:8.0f} KiB {memory[name] / memory['floor']:8.2f}")

goals = [("wall time", wall, 1.00), ("instructions", instructions, 0.60), ("peak memory", memory, 1.05)]
unmet = 0
for label, figures, limit in goals:
    ratio = figures["tarvelin"] / figures["floor"]
    met = ratio <= limit
    unmet += not met
    print(f"goal: tarvelin's {label} at most {limit:.2f}x the floor's: {ratio:.3f}x, {'pass' if met else 'FAIL'}")
open(f"{work}/unmet", "w").write(str(unmet))
PY

"$build/bench/textops_bench"
[ "$(cat "$work/unmet")" -eq 0 ]
