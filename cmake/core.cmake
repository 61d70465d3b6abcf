# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The core (textops/, generator/), written once and built once by every build, host or cross:
# the one list of flags that holds it freestanding, the library itself, and the version it shows.

# A build with a C library (this machine's, or another Linux machine's) links the core into a
# hosted program; every other platform has the core and its own few lines alone.
if(NOT DEFINED TARVELIN_PLATFORM)
  set(TARVELIN_PLATFORM posix)
endif()
if(TARVELIN_PLATFORM STREQUAL "posix")
  set(TARVELIN_HOSTED ON)
else()
  set(TARVELIN_HOSTED OFF)
endif()

# Freestanding: no exceptions, RTTI or guard variables on any machine; on a machine without a C
# library no hosted library and no stack protector either, and the core itself with the general
# registers only where the compiler can say so, which makes any floating point a hard error.
# The programs link this target, and the freestanding check and the static analysis read the
# flags back from each build's compile_commands.json.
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

# The version, written once in the top CMakeLists.txt, for the help screen and its tests.
set(TARVELIN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${TARVELIN_GENERATED_DIR}/generator/version.h @ONLY)

set(core_sources
  textops/text.cpp
  textops/big_integer.cpp
  textops/number_reading.cpp
  textops/number_writing.cpp
  textops/whole_numbers.cpp
  textops/fatal.cpp
  generator/run.cpp
  generator/host_address.cpp
  generator/parameters.cpp
  generator/help.cpp
  generator/system_requests.cpp
)
# Object files rather than an archive: every program links them all, in this order, and the
# linker keeps what it reaches, as it would from the program's own objects.
function(tarvelin_core_library name)
  add_library(${name} OBJECT ${core_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${TARVELIN_GENERATED_DIR})
endfunction()

tarvelin_core_library(tarvelin_core)
target_link_libraries(tarvelin_core PUBLIC tarvelin_freestanding)
if(TARVELIN_GENERAL_REGISTERS_ONLY)
  target_compile_options(tarvelin_core PRIVATE -mgeneral-regs-only)
endif()
# A hosted core is built as the POSIX platform's flags say.
if(TARVELIN_HOSTED)
  include(${CMAKE_CURRENT_LIST_DIR}/toolchains/shared/posix_flags.cmake)
  tarvelin_posix_core_flags(tarvelin_core)
endif()

# The core with exceptions, for the tests that end a run by unwinding where the process would
# end: the fault injection test and the whole-run fuzzer.
if(TARVELIN_HOSTED AND (TARVELIN_TESTS OR TARVELIN_FUZZ))
  tarvelin_core_library(tarvelin_core_unwinding)
endif()
