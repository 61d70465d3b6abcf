#!/usr/bin/env bash
# The whole-process benchmark: tarvelin with its defaults, the floor (a minimal static C program
# making the same 2002 write requests for the same bytes) and the awk one-liner a user would
# otherwise write, side by side in one hyperfine run, all to /dev/null. Checks first that all
# three write identical bytes, then prints the ratios of wall time and of peak memory, and runs
# the micro-benchmarks of the text operations. Usage: bench/run_benchmarks.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/ci}
if ! command -v hyperfine >/dev/null; then
  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends hyperfine
fi
cmake --preset ci -S "$root" >/dev/null
cmake --build "$build" --target tarvelin floor textops_bench >/dev/null

tarvelin=$build/tarvelin
floor=$build/bench/floor
awk_line='BEGIN { printf "; Creating 1000 routes for interface LAN\r\n"; for (n = 1; n <= 1000; n++) printf "ROUTE 10.%d.%d.%d/32 THROUGH=LAN\r\n", int(n / 65536) % 256, int(n / 256) % 256, n % 256 }'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tarvelin" >"$work/tarvelin.out"
"$floor" >"$work/floor.out"
awk "$awk_line" >"$work/awk.out"
cmp "$work/tarvelin.out" "$work/floor.out"
cmp "$work/tarvelin.out" "$work/awk.out"
echo "all three write the same $(wc -c <"$work/tarvelin.out") bytes"

printf '%s\n' "$awk_line" >"$work/routes.awk"
hyperfine -N --warmup 100 --runs 2000 --output=null --export-json "$work/times.json" \
  -n tarvelin "$tarvelin" -n floor "$floor" -n awk "awk -f $work/routes.awk"

peak() {  # the median peak resident set of 21 runs, in KiB
  for _ in $(seq 21); do
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null
  done | sort -n | sed -n 11p
}
python3 - "$work/times.json" "$(peak "$tarvelin")" "$(peak "$floor")" "$(peak awk -f "$work/routes.awk")" <<'PY'
import json, sys
times = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
memory = dict(zip(["tarvelin", "floor", "awk"], map(int, sys.argv[2:5])))
floor = times["floor"]["mean"]
print(f"{'':10} {'wall time':>12} {'x floor':>8} {'peak memory':>12} {'x floor':>8}")
for name in ["tarvelin", "floor", "awk"]:
    mean = times[name]["mean"]
    print(f"{name:10} {mean * 1e3:9.3f} ms {mean / floor:8.2f} {memory[name]:8d} KiB {memory[name] / memory['floor']:8.2f}")
print("goal: tarvelin within 1.10x the floor's wall time and 1.20x its peak memory")
PY

"$build/bench/textops_bench"
