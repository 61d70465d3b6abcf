# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The unit tests' programs, which run on the machine they are built for: on the host, where CTest
# runs them (tests/unit/unit_tests.cmake), and on another Linux machine, whose build makes them
# beside its tarvelin for the host build to run under the machine's emulator (tests/cross/), as it
# does the differential run's host twin (tests/differential/programs.cmake). Each lands in tests/
# of its build folder.
# The GoogleTest programs are built where GoogleTest is here, and TARVELIN_GTEST_MISSING says why
# not where it is not, for the host build to show their tests as skipped with it.
if(TARVELIN_MACHINE)
  # Debian ships GoogleTest built for the build machine only; for another machine it is built
  # from its sources with the cross compiler.
  tarvelin_tool_missing(TARVELIN_GTEST_MISSING /usr/src/googletest/CMakeLists.txt)
  if(NOT TARVELIN_GTEST_MISSING)
    set(INSTALL_GTEST OFF)
    add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  endif()
else()
  # Wherever this machine keeps it (a prefix of its own, GTest_DIR); where it finds none, the
  # table says which package brings it.
  find_package(GTest QUIET)
  set(TARVELIN_GTEST_MISSING)
  if(NOT GTest_FOUND)
    tarvelin_tool_missing(TARVELIN_GTEST_MISSING /usr/include/gtest/gtest.h)
    if(NOT TARVELIN_GTEST_MISSING)
      find_package(GTest REQUIRED)
    endif()
  endif()
endif()
set(tests ${CMAKE_SOURCE_DIR}/tests)
if(TARVELIN_GTEST_MISSING)
  return()
endif()

add_executable(unit_tests
  ${tests}/unit/text_test.cpp
  ${tests}/unit/number_test.cpp
  ${tests}/unit/number_oracle_test.cpp
  ${tests}/unit/core_cases_test.cpp
  ${tests}/unit/refusals_test.cpp
  ${tests}/unit/host_address_test.cpp
  ${tests}/unit/posix_arguments_test.cpp
)
target_link_libraries(unit_tests PRIVATE tarvelin_core tarvelin_posix GTest::gtest_main)
target_compile_definitions(unit_tests PRIVATE
  TARVELIN_CORPUS_DIR="${tests}/data/decimal-corpus")

# The real POSIX write path under injected faults; the test ends each run by unwinding, so it
# takes the core with exceptions and builds the write path itself.
add_executable(fault_injection_test ${tests}/unit/fault_injection_test.cpp
  ${CMAKE_SOURCE_DIR}/platform/posix/posix.cpp ${CMAKE_SOURCE_DIR}/platform/refusals.cpp)
target_link_libraries(fault_injection_test PRIVATE tarvelin_core_unwinding GTest::gtest_main)
target_link_options(fault_injection_test PRIVATE -Wl,--wrap=write)
target_compile_definitions(fault_injection_test PRIVATE
  TARVELIN_GOLDEN_OUTPUT="${CMAKE_SOURCE_DIR}/tests/end_to_end/default.out")

set_target_properties(unit_tests fault_injection_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
