#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Static analysis of the program's own sources (not the tests): clang-tidy with the project's
# curated .clang-tidy, each source with the flags its own build compiles it with (the host's,
# the DOS build's and the Windows build's compile_commands.json), and cppcheck. Any finding fails.
# Usage: static_analysis.sh SOURCE_DIR HOST_BUILD [LAYER_BUILD]...
# A layer build is a DOS or Windows build; its compile commands say which layer it compiles.
set -euo pipefail
root=$1
host=$2
shift 2
cd "$root"
status=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The build's compile commands as clang reads them: GCC's link-time jobs are counted (-flto=1, run
# in GCC's own process), a count clang does not take, and link-time optimisation is nothing to the
# analysis.
commands_for_clang() {
  local folder
  folder=$(mktemp -d -p "$scratch")
  sed -E 's/ -flto=[0-9]+/ -flto/g' "$1/compile_commands.json" >"$folder/compile_commands.json"
  echo "$folder"
}
# Sources of one build, with that build's compile commands; extra arguments before "--".
tidy() {
  local build source extra=()
  build=$(commands_for_clang "$1")
  shift
  while [ "$1" != -- ]; do
    extra+=("--extra-arg=$1")
    shift
  done
  shift
  for source in "$@"; do
    clang-tidy -p "$build" "${extra[@]}" --quiet "$source" 2>/dev/null || status=1
  done
}
tidy "$host" -- textops/*.cpp generator/*.cpp platform/*.cpp platform/posix/*.cpp
for build in "$@"; do
  if grep -q '/platform/dos/' "$build/compile_commands.json"; then
    tidy "$build" -- platform/dos/*.cpp
  else
    # clang brings its own compiler headers, and takes mingw-w64's C++ and Windows headers from
    # the compiler that build names.
    compiler=$(sed -n 's/^ *"command": "\([^ ]*mingw32-g++\) .*/\1/p' "$build/compile_commands.json" | head -n 1)
    mapfile -t mingw_includes < <(echo | "$compiler" -x c++ -E -v - 2>&1 |
      sed -n '/<...> search starts/,/End of search/s/^ \(.*\(c++\|mingw32\/include\).*\)/-isystem\1/p')
    tidy "$build" "${mingw_includes[@]}" -- platform/windows/*.cpp
  fi
done
cppcheck --quiet --enable=warning,style,performance,portability --std=c++20 --language=c++ --error-exitcode=1 \
  --inline-suppr --suppressions-list=tests/build/cppcheck-suppressions.txt -I . -I "$host/generated" textops generator platform || status=1
[ "$status" -eq 0 ] && echo "static analysis: clang-tidy and cppcheck found nothing"
exit "$status"
