#!/usr/bin/env bash
# Proves that the core builds freestanding, as the DOS build needs it: every core source compiles
# with g++ under -mgeneral-regs-only (any floating point is then a hard error), includes only
# freestanding headers, and together the core objects need no outside symbol beyond a short
# list. That list leaves out the exception, RTTI, guard-variable and soft-float helpers, so using
# any of them fails here. The number conversions' own headers are included nowhere outside
# textops/.
#
# With --wasm, it checks instead the core's objects of the web page's build (wasm32, clang): none
# holds a floating-point instruction, and together they need nothing beyond the same short list.
set -euo pipefail
allowed_headers='^(cstddef|cstdint|limits|new|type_traits|utility|array|string_view|textops/textops\.h|generator/run\.h|platform/platform\.h|platform/exit_status\.h)$'
internal_headers='^textops/(extended_fields|big_integer)\.h$'
allowed_symbols='^(memcpy|memmove|memset|memcmp|memchr|_ZSt7nothrow|_Zna[jm](RKSt9nothrow_t)?|_Znw[jm](RKSt9nothrow_t)?|_Zda(Pv|Pv[jm])|_Zdl(Pv|Pv[jm])|_ZN8platform[0-9A-Za-z_]+)$'

if [ "${1:-}" = --wasm ]; then
  shift
  status=0
  disassembly=$(llvm-objdump -d "$@")
  # The disassembler names the untyped select "f32.select"; it is no floating-point operation.
  if grep -E '(^|[^a-z0-9_])f(32|64)\.|_f(32|64)' <<<"$disassembly" | grep -v 'f32\.select'; then
    echo "the core's wasm objects use floating point"
    status=1
  fi
  defined=$(llvm-nm --defined-only "$@" | awk 'NF == 3 {print $3}' | sort -u)
  while read -r symbol; do
    # The stack pointer is the linker's own global in every wasm module.
    if ! [[ $symbol =~ $allowed_symbols || $symbol == __stack_pointer ]] && ! grep -qxF "$symbol" <<<"$defined"; then
      echo "the core's wasm build needs $symbol from outside"
      status=1
    fi
  done < <(llvm-nm -u "$@" | awk 'NF == 2 {print $2}' | sort -u)
  if [ "$status" -eq 0 ]; then
    echo "freestanding: $# wasm objects of the core checked"
  fi
  exit "$status"
fi

root=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for file in "$@" platform/platform.h platform/exit_status.h $(cd "$root" && ls textops/*.h generator/*.h 2>/dev/null); do
  while read -r header; do
    if [[ $header =~ $internal_headers && $file == textops/* ]]; then
      continue
    fi
    if ! [[ $header =~ $allowed_headers ]]; then
      echo "$file includes <$header>, which is not freestanding"
      status=1
    fi
  done < <(sed -n 's/^#include [<"]\([^>"]*\)[>"].*/\1/p' "$root/$file")
done
while read -r file; do
  echo "$file includes a header internal to textops/"
  status=1
done < <(cd "$root" && grep -rlE --include='*.h' --include='*.cpp' '#include "textops/(extended_fields|big_integer)\.h"' \
           generator platform tests bench || true)
for source in "$@"; do
  g++ -std=c++20 -O2 -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -mgeneral-regs-only \
      -fno-stack-protector -Wall -Wextra -Werror -I "$root" -c "$root/$source" -o "$work/$(basename "$source").o"
done
defined=$(nm --defined-only "$work"/*.o | awk 'NF == 3 {print $3}' | sort -u)
while read -r symbol; do
  if ! [[ $symbol =~ $allowed_symbols ]] && ! grep -qxF "$symbol" <<<"$defined"; then
    echo "the core needs $symbol from outside"
    status=1
  fi
done < <(nm -u "$work"/*.o | awk 'NF == 2 {print $2}' | sort -u)
if [ "$status" -eq 0 ]; then
  echo "freestanding: $# core sources checked"
fi
exit "$status"
