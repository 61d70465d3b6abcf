#!/usr/bin/env bash
# Proves that the core builds freestanding, as the DOS and Windows builds need it: every core
# source compiles with g++, and with x86_64-w64-mingw32-g++ where it is installed, under
# -mgeneral-regs-only (any floating point is then a hard error), includes only freestanding
# headers, and together the core objects need no outside symbol beyond a short list and have no
# static constructors. That list leaves out the exception, RTTI, guard-variable and soft-float
# helpers, so using any of them fails here. The number conversions' own headers are included
# nowhere outside textops/.
#
# With --wasm, it checks instead the core's objects of the web page's build (wasm32, clang): none
# holds a floating-point instruction, and together they need nothing beyond the same short list.
set -euo pipefail
allowed_headers='^(cstddef|cstdint|limits|new|type_traits|utility|array|string_view|textops/textops\.h|generator/run\.h|platform/platform\.h|platform/exit_status\.h)$'
internal_headers='^textops/(extended_fields|big_integer)\.h$'
allowed_symbols='^(memcpy|memmove|memset|memcmp|memchr|___chkstk_ms|_ZSt7nothrow|_Zna[jmy](RKSt9nothrow_t)?|_Znw[jmy](RKSt9nothrow_t)?|_Zda(Pv|Pv[jmy])|_Zdl(Pv|Pv[jmy])|_ZN8platform[0-9A-Za-z_]+)$'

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
# Compiles every core source with one compiler and checks what the objects need from outside.
# Windows mangles size_t as y where Linux has m, and its stack probe comes from libgcc.
check_objects() {
  local cxx=$1 nm=$2 objdump=$3 folder=$work/$4
  mkdir -p "$folder"
  shift 4
  for source in "$@"; do
    "$cxx" -std=c++20 -O2 -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics -mgeneral-regs-only \
        -fno-stack-protector -Wall -Wextra -Werror -I "$root" -c "$root/$source" -o "$folder/$(basename "$source").o"
  done
  defined=$("$nm" --defined-only "$folder"/*.o | awk 'NF == 3 {print $3}' | sort -u)
  while read -r symbol; do
    if ! [[ $symbol =~ $allowed_symbols ]] && ! grep -qxF "$symbol" <<<"$defined"; then
      echo "the core needs $symbol from outside ($cxx)"
      status=1
    fi
  done < <("$nm" -u "$folder"/*.o | awk 'NF == 2 {print $2}' | sort -u)
  # Nothing runs before the entry calls the run: a program without a C runtime has nobody to
  # call static constructors.
  if "$objdump" -h "$folder"/*.o | grep -qE ' \.(ctors|init_array)'; then
    echo "the core has static constructors ($cxx)"
    status=1
  fi
}
check_objects g++ nm objdump host "$@"
compilers="g++"
if command -v x86_64-w64-mingw32-g++ >/dev/null 2>&1; then
  check_objects x86_64-w64-mingw32-g++ x86_64-w64-mingw32-nm x86_64-w64-mingw32-objdump windows "$@"
  compilers="g++ and x86_64-w64-mingw32-g++"
fi
if [ "$status" -eq 0 ]; then
  echo "freestanding: $# core sources checked with $compilers"
fi
exit "$status"
