# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The flags every build shares, whatever its platform: the language, the project's warnings, the
# sanitizers', the names of the checkout, the build folder and the Debian cache in the debug
# information, and the freestanding flags of the core; then the flags of the build's platform,
# from its own file beside this one (posix_flags.cmake, windows_flags.cmake, dos_flags.cmake,
# wasm_flags.cmake). Included by the top CMakeLists.txt before any target is made, so that every
# object of the build, the core's among them, is compiled with them. What one machine's compiler
# needs besides (its target, its tools, its sysroot) is its toolchain file's. The freestanding
# check (tests/build/check_freestanding.sh) holds the core's and the platforms' objects to a list of
# its own.

# A build's platform is its toolchain file's; a build without one is for this machine, whose C
# library the core is linked with into a hosted program. Every other platform has the core and
# its own few lines alone.
if(NOT DEFINED TARVELIN_PLATFORM)
  set(TARVELIN_PLATFORM posix)
endif()
if(TARVELIN_PLATFORM STREQUAL "posix")
  set(TARVELIN_HOSTED ON)
else()
  set(TARVELIN_HOSTED OFF)
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The project's warnings, for its C++ only (the DOS start-up code is assembly).
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wall> $<$<COMPILE_LANGUAGE:CXX>:-Wextra> $<$<COMPILE_LANGUAGE:CXX>:-Wpedantic>)
if(TARVELIN_WERROR)
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()

# Where the pinned Debian packages and their sysroots are kept (cmake/debian_sysroot.cmake): named
# here, as its name is mapped below.
set(TARVELIN_DEBIAN_CACHE ${CMAKE_BINARY_DIR}/debian CACHE PATH
  "Where the pinned Debian packages and the sysroots unpacked from them are kept")
if(TARVELIN_SANITIZE OR TARVELIN_FUZZ)
  # The fuzzers link the sanitizers themselves; everything else carries them too, so that any
  # fault in the core shows wherever the core runs.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
else()
  # The stripped program carries a build ID, taken over the whole link including the debug
  # information, which names the folders of the checkout and the build, and the sysroots' headers
  # in the Debian cache; named alike everywhere, the same commit gives the same program in any
  # folder. (When one map fits, the last one wins: the build folder's, even inside the checkout,
  # and the cache's, even inside either.) Not for the sanitizer and fuzzing builds, which are
  # never packaged and whose reports name the real folders.
  tarvelin_refuse_unmappable_folder("checkout" ${PROJECT_SOURCE_DIR})
  tarvelin_refuse_unmappable_folder("build folder" ${CMAKE_BINARY_DIR})
  tarvelin_refuse_unmappable_folder("Debian cache (TARVELIN_DEBIAN_CACHE)" ${TARVELIN_DEBIAN_CACHE})
  set(TARVELIN_PREFIX_MAPS
    -fdebug-prefix-map=${PROJECT_SOURCE_DIR}=/usr/src/tarvelin
    -fdebug-prefix-map=${CMAKE_BINARY_DIR}=/usr/src/tarvelin/build
    -ffile-prefix-map=${TARVELIN_DEBIAN_CACHE}=/usr/src/tarvelin/debian)
  add_compile_options(${TARVELIN_PREFIX_MAPS})
endif()

# Freestanding: no exceptions, RTTI or guard variables on any machine; on a machine without a C
# library no hosted library and no stack protector either, and the core itself with the general
# registers only where the compiler can say so, which makes any floating point a hard error.
# Whatever runs the core links this target: the programs, their platform layers and runtimes.
add_library(tarvelin_freestanding INTERFACE)
target_compile_options(tarvelin_freestanding INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
if(NOT TARVELIN_HOSTED)
  target_compile_options(tarvelin_freestanding INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-ffreestanding -fno-stack-protector>)
  include(CheckCXXCompilerFlag)
  # A compiler that takes the flag without meaning it only warns; the check counts that as no.
  set(CMAKE_REQUIRED_FLAGS -Werror)
  check_cxx_compiler_flag(-mgeneral-regs-only TARVELIN_GENERAL_REGISTERS_ONLY)
  unset(CMAKE_REQUIRED_FLAGS)
endif()

# tarvelin_platform_core_flags(<core>): what the platform adds to the core library; nothing, but
# where the platform's flags file (included next) says otherwise, so that the core is built as
# every other object of its platform.
function(tarvelin_platform_core_flags core)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/${TARVELIN_PLATFORM}_flags.cmake)

# tarvelin_core_flags(<core>): the core library (cmake/core.cmake) as every program links it:
# freestanding, and as its platform builds it (tarvelin_platform_core_flags(), in the platform's
# flags file).
function(tarvelin_core_flags core)
  target_link_libraries(${core} PUBLIC tarvelin_freestanding)
  if(TARVELIN_GENERAL_REGISTERS_ONLY)
    target_compile_options(${core} PRIVATE -mgeneral-regs-only)
  endif()
  tarvelin_platform_core_flags(${core})
endfunction()
