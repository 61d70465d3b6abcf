#!/usr/bin/env bash
# Static analysis of the program's own sources (not the tests): clang-tidy with the project's
# curated .clang-tidy, the DOS layer with its 16-bit flags, the Windows layer with mingw-w64's
# headers, and cppcheck. Any finding fails.
# Usage: static_analysis.sh SOURCE_DIR BUILD_DIR (a build with compile_commands.json)
set -euo pipefail
root=$1
build=$2
cd "$root"
status=0
for source in textops/*.cpp generator/*.cpp platform/*.cpp platform/posix/*.cpp; do
  clang-tidy -p "$build" --quiet "$source" 2>/dev/null || status=1
done
for source in platform/dos/*.cpp; do
  clang-tidy --quiet "$source" -- -m16 -march=i386 -ffreestanding -fno-exceptions -fno-rtti -std=c++20 -I. 2>/dev/null \
    || status=1
done
# The Windows layer against mingw-w64's headers, when they are here.
if command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1; then
  # The C++ and Windows headers only: clang brings its own compiler headers.
  mingw_includes=$(echo | x86_64-w64-mingw32-g++ -x c++ -E -v - 2>&1 |
    sed -n '/<...> search starts/,/End of search/s/^ \(.*\(c++\|mingw32\/include\).*\)/-isystem \1/p')
  for source in platform/windows/*.cpp; do
    # shellcheck disable=SC2086  # one option per word
    clang-tidy --quiet "$source" -- --target=x86_64-w64-mingw32 $mingw_includes -ffreestanding -fno-exceptions \
      -fno-rtti -std=c++20 -I. 2>/dev/null || status=1
  done
fi
cppcheck --quiet --enable=warning,style,performance,portability --std=c++20 --language=c++ --error-exitcode=1 \
  --inline-suppr --suppressions-list=tests/cppcheck-suppressions.txt -I . textops generator platform || status=1
[ "$status" -eq 0 ] && echo "static analysis: clang-tidy and cppcheck found nothing"
exit "$status"
