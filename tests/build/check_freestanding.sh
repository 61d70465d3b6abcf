#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Proves that the core is freestanding, as the DOS, Windows and web builds need it:
# - every source and header of the core and of its port (port/) includes only freestanding
#   headers and their own, never a platform's; the number conversions' own headers are included
#   nowhere outside textops/, and the run's steps (generator/steps.h) nowhere in platform/, whose
#   programs call the run through generator/run.h alone;
# - in each build given, with its platform as the machine record names it (posix for this
#   machine's own build, dos, windows, wasm), the core's objects, compiled as that build compiles
#   them (its compile_commands.json names them; the flags come from the core's one list in
#   cmake/toolchains/shared/project_flags.cmake), need from outside only what that machine's
#   runtime defines: the symbols of the build's own platform objects, and on the host the three
#   memory calls of the C library that every bare runtime defines too. Exception, RTTI,
#   guard-variable and soft-float helpers are defined by none, so using any of them fails here;
# - the core has no static constructors, and the web build's core no floating-point instruction
#   (elsewhere the core is compiled with the general registers only, where floating point is a
#   compile error);
# - the compile commands carry the flags that hold all this, as each platform's flags file and
#   toolchain give them (flags_missing below): the core's freestanding flags in every build,
#   DOS's 16-bit code and the page's wasm32 in their core and platform objects, and on Linux the
#   link-time optimisation of the core and the layer and the C library's checked calls in the
#   layer.
# Usage: check_freestanding.sh SOURCE_DIR PLATFORM BUILD_DIR [PLATFORM BUILD_DIR]...
set -euo pipefail
allowed_headers='^(cstddef|cstdint|limits|new|type_traits|utility|array|string_view|textops/textops\.h|generator/run\.h|generator/steps\.h|generator/version\.h|port/platform\.h|port/exit_status\.h)$'
internal_headers='^textops/(extended_fields|big_integer)\.h$'
# What each toolchain itself gives every program: libgcc's stack probe on Windows, and on 32-bit
# Windows its 64-bit division, and the stack pointer that wasm-ld makes in every module.
toolchain_symbols='^(___chkstk_ms|___udivmoddi4|__stack_pointer)$'
host_c_library='^(memcpy|memmove|memset)$'

root=$1
shift
status=0
source "$root/tests/support/tools.sh"
# The objects are read with LLVM's tools, which read every machine's format; without them the
# check cannot be made, and CTest is told it was skipped (tests/support/runner_test.cmake),
# naming the package as the table of tools does. Each is run once here, as a tool that is there
# but does not run would leave the lists below empty.
for tool in llvm-nm llvm-objdump; do
  "$tool" --version >/dev/null 2>&1 ||
    { not_installed "$tool"; echo "$missing: the freestanding check is skipped"; exit 77; }
done
for file in $(cd "$root" && ls textops/*.cpp generator/*.cpp textops/*.h generator/*.h port/*.h); do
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
while read -r file; do
  echo "$file includes the run's steps, which are the generator's own"
  status=1
done < <(cd "$root" && grep -rl --include='*.h' --include='*.cpp' '#include "generator/steps\.h"' platform || true)

# The objects of one part of a build, one a line, from its compile commands: the core library's,
# or the platform layer's as the programs link it (not the copies that tests compile for
# themselves).
objects_of() {
  python3 - "$1" "$root" "$2" <<'PYTHON'
import json, os, shlex, sys
build, root, part = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3]
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    source = os.path.relpath(os.path.realpath(entry["file"]), root)
    words = shlex.split(entry["command"])
    if "-o" not in words:
        continue  # the resource compiler's, which names its object last
    output = os.path.relpath(os.path.join(entry["directory"], words[words.index("-o") + 1]), build)
    if part == "core" and "/tarvelin_core.dir/" in output:
        print(os.path.join(build, output))
    elif part == "platform" and source.startswith("platform/") and not output.startswith("tests/"):
        print(os.path.join(build, output))
PYTHON
}

# What each compile command of the core and of the platform layer must carry, for the build's
# platform; one line for each flag missing from an object.
flags_missing() {
  python3 - "$1" "$2" "$root" <<'PYTHON'
import json, os, shlex, sys
build, platform_name, root = sys.argv[1], sys.argv[2], os.path.realpath(sys.argv[3])
core = ["-fno-exceptions", "-fno-rtti", "-fno-threadsafe-statics"]
if platform_name != "posix":
    core += ["-ffreestanding", "-fno-stack-protector"]
if platform_name in ("dos", "windows"):
    core += ["-mgeneral-regs-only"]
platform = {"dos": ["-m16"], "wasm": ["--target=wasm32"], "posix": ["-flto"]}.get(platform_name, [])
layer = ["-D_FORTIFY_SOURCE="] if platform_name == "posix" else []
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    source = os.path.relpath(os.path.realpath(entry["file"]), root)
    words = shlex.split(entry["command"])
    if "-o" not in words:
        continue
    output = words[words.index("-o") + 1]
    if "/tarvelin_core.dir/" in output:
        wanted = core + platform
    elif source.startswith("platform/") and not output.startswith("tests/"):
        wanted = platform + (layer if "/tarvelin_posix.dir/" in output else [])
    else:
        continue
    # A distribution's flags may hand a definition to the preprocessor (-Wp,-D_FORTIFY_SOURCE=3).
    for flag in wanted:
        if not any(word.startswith(flag) or f",{flag}" in word for word in words):
            print(f"{output} in {build} is compiled without {flag}")
PYTHON
}

check_build() {
  local platform_name=$1 build=$2 nm=llvm-nm allowed=$toolchain_symbols core platform defined
  mapfile -t core < <(objects_of "$build" core | sort -u)
  mapfile -t platform < <(objects_of "$build" platform | sort -u)
  if [ ${#core[@]} -eq 0 ] || [ ${#platform[@]} -eq 0 ]; then
    echo "$build: the compile commands name no core or no platform objects"
    status=1
    return
  fi
  while read -r missing; do
    echo "$missing"
    status=1
  done < <(flags_missing "$build" "$platform_name")
  if [ "$platform_name" = posix ]; then
    # The host's objects are optimised at link time; binutils' nm reads them through the plugin.
    nm=nm
    allowed="$allowed|$host_c_library"
  fi
  defined=$("$nm" --defined-only "${core[@]}" "${platform[@]}" 2>/dev/null | awk 'NF == 3 {print $3}' | sort -u)
  while read -r symbol; do
    if ! [[ $symbol =~ $allowed ]] && ! grep -qxF "$symbol" <<<"$defined"; then
      echo "the core needs $symbol, which the runtime of $build does not define"
      status=1
    fi
  done < <("$nm" -u "${core[@]}" 2>/dev/null | awk 'NF == 2 {print $2}' | sort -u)
  # Nothing runs before the entry calls the run: a program without a C runtime has nobody to
  # call static constructors.
  if llvm-objdump -h "${core[@]}" | grep -qE ' \.(ctors|init_array)'; then
    echo "the core has static constructors in $build"
    status=1
  fi
  if [ "$platform_name" = wasm ]; then
    # The disassembler names the untyped select "f32.select"; it is no floating-point operation.
    if llvm-objdump -d "${core[@]}" | grep -E '(^|[^a-z0-9_])f(32|64)\.|_f(32|64)' | grep -v 'f32\.select'; then
      echo "the core's wasm objects use floating point"
      status=1
    fi
  fi
  echo "$build: ${#core[@]} core objects, against the ${#platform[@]} objects of its platform layer"
}
builds=0
while [ $# -ge 2 ]; do
  case $1 in
    posix | dos | windows | wasm) check_build "$1" "$2"; builds=$((builds + 1)) ;;
    *) echo "$2: no build of the platform $1 is known here"; status=1 ;;
  esac
  shift 2
done
if [ $# -ne 0 ]; then
  echo "$1: a build folder is given with no platform"
  status=1
fi
if [ "$builds" -eq 0 ]; then
  echo "no build is given to check"
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "freestanding: the core in $builds builds"
fi
exit "$status"
