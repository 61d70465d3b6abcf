#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# How much of the core the fuzzers reach: builds the targets with source-based coverage, fuzzes
# each for a while from its seeds, replays what it found, and reports the line and region
# coverage of textops/ and generator/. Usage: tests/fuzz/coverage.sh [SECONDS_PER_TARGET]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
seconds=${1:-60}
cd "$root"
cmake --preset fuzz-coverage >/dev/null
cmake --build --preset fuzz-coverage >/dev/null
build=$root/build/fuzz-coverage
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
objects=()
for name in numeric_value decimal_text run; do
  target=$build/tests/fuzz/fuzz_$name
  mkdir -p "$work/$name"
  cp tests/fuzz/corpus/$name/* "$work/$name/"
  dictionary=()
  [ -f tests/fuzz/$name.dict ] && dictionary=(-dict=tests/fuzz/$name.dict)
  LLVM_PROFILE_FILE=/dev/null "$target" -max_total_time="$seconds" -max_len=33000 "${dictionary[@]}" "$work/$name" >/dev/null 2>&1
  LLVM_PROFILE_FILE="$work/$name.profraw" "$target" -runs=0 "$work/$name" >/dev/null 2>&1
  objects+=(-object "$target")
done
llvm-profdata merge -sparse "$work"/*.profraw -o "$work/all.profdata"
llvm-cov report -instr-profile="$work/all.profdata" "${objects[@]:1}" \
  "$root/textops" "$root/generator"
