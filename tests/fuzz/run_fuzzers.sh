#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs each fuzz target for a bounded time from its committed seeds (copied, so the repository is
# left as it is) and prints what it did. The targets run at once, as each is bounded by time, not
# by the processors it gets. Fails when one crashed; the crashing input is kept in the folder named
# in the output. Usage: run_fuzzers.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=${2:-60}
targets=(numeric_value decimal_text run)
work=$(mktemp -d)

fuzz() {
  local name=$1
  local options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$name-")
  mkdir -p "$work/$name"
  cp "$here/corpus/$name"/* "$work/$name/"
  [ -f "$here/$name.dict" ] && options+=(-dict="$here/$name.dict")
  [ "$name" = run ] && options+=(-max_len=33000)
  "$build/tests/fuzz/fuzz_$name" "${options[@]}" "$work/$name" >"$work/$name.log" 2>&1
}

pids=()
for name in "${targets[@]}"; do
  fuzz "$name" &
  pids+=($!)
done
failed=0
for index in "${!targets[@]}"; do
  name=${targets[$index]}
  if ! wait "${pids[$index]}"; then
    echo "fuzz_$name: FAILED; input and log in $work"
    tail -30 "$work/$name.log"
    failed=$((failed + 1))
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log")
  coverage=$(grep -o 'cov: [0-9]*' "$work/$name.log" | tail -1)
  corpus=$(ls "$work/$name" | wc -l)
  echo "fuzz_$name: $runs executions in ${seconds}s, $coverage edges, corpus of $corpus inputs, no crash"
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ] && rm -rf "$work"
exit $((failed > 0))
