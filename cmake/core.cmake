# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The core (textops/, generator/), written once and built once by every build, host or cross:
# the library itself and the version it shows. (Its flags are cmake/toolchains/shared/
# project_flags.cmake's and its platform's.)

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
tarvelin_core_flags(tarvelin_core)

# The core with exceptions, for the tests that end a run by unwinding where the process would
# end: the fault injection test and the whole-run fuzzer.
if(TARVELIN_HOSTED AND (TARVELIN_TESTS OR TARVELIN_FUZZ))
  tarvelin_core_library(tarvelin_core_unwinding)
endif()
