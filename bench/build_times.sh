#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The build a newcomer meets, timed on fresh copies of the checkout's committed tree: the
# README's first build (its configure, then its build command) against a plain Ninja build of the
# same tree on every core, the two side by side in turn so that a busy moment falls on both; the
# first configure alone; and a build with nothing changed. Says whether each goal is met:
# - the README's first build at most 1.3 times the plain Ninja build (the median of the rounds);
# - the first configure at most 5 s;
# - a build with nothing changed at most 0.3 s (the median of several).
# Usage: bench/build_times.sh [ROUNDS]; exits 1 when a goal is not met.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 2; }
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f\n", e - s }'
}
fresh_copy() {
  rm -rf "$1"
  git -C "$root" worktree add --detach --force "$1" HEAD >/dev/null 2>&1 || { echo "no copy of HEAD in $1" >&2; exit 2; }
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

readme=() plain=() configure=()
for round in $(seq "$rounds"); do
  fresh_copy "$work/readme"
  configure+=("$(cd "$work/readme" && seconds cmake --preset default)")
  build=$(cd "$work/readme" && seconds cmake --build --preset default)
  readme+=("$(awk -v c="${configure[-1]}" -v b="$build" 'BEGIN { printf "%.2f\n", c + b }')")
  fresh_copy "$work/plain"
  plain+=("$(cd "$work/plain" && seconds sh -c 'cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo && ninja -C build')")
  echo "round $round: README's first build ${readme[-1]} s (configure ${configure[-1]} s), plain Ninja ${plain[-1]} s"
done
unchanged=()
for run in 1 2 3 4 5; do
  unchanged+=("$(cd "$work/readme" && seconds cmake --build --preset default)")
done
for copy in readme plain; do
  git -C "$root" worktree remove --force "$work/$copy"
done

python3 - "$(median "${readme[@]}")" "$(median "${plain[@]}")" "$(median "${configure[@]}")" "$(median "${unchanged[@]}")" <<'PYTHON'
import sys
readme, plain, configure, unchanged = map(float, sys.argv[1:])
goals = [
    (f"the README's first build at most 1.3x a plain Ninja build: {readme:.1f} s / {plain:.1f} s = {readme / plain:.2f}x",
     readme <= 1.3 * plain),
    (f"the first configure at most 5 s: {configure:.2f} s", configure <= 5),
    (f"a build with nothing changed at most 0.3 s: {unchanged:.2f} s", unchanged <= 0.3),
]
for text, met in goals:
    print(f"goal: {text}, {'pass' if met else 'FAIL'}")
sys.exit(0 if all(met for _, met in goals) else 1)
PYTHON
