# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The test programs that run on the machine they are built for: on the host, where CTest runs
# them (tests/CMakeLists.txt), and on another Linux machine, whose build makes them beside its
# tarvelin for the host build to run under the machine's emulator (tests/cross/). Each lands in
# tests/ of its build folder.
if(TARVELIN_MACHINE)
  # Debian ships GoogleTest built for the build machine only; for another machine it is built
  # from its sources with the cross compiler.
  set(INSTALL_GTEST OFF)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
set(tests ${CMAKE_SOURCE_DIR}/tests)

add_executable(unit_tests
  ${tests}/text_test.cpp
  ${tests}/number_test.cpp
  ${tests}/number_oracle_test.cpp
  ${tests}/core_cases_test.cpp
  ${tests}/refusals_test.cpp
  ${tests}/host_address_test.cpp
  ${tests}/posix_arguments_test.cpp
)
target_link_libraries(unit_tests PRIVATE tarvelin_core tarvelin_posix GTest::gtest_main)
target_compile_definitions(unit_tests PRIVATE
  TARVELIN_CORPUS_DIR="${tests}/data/decimal-corpus")

# The real POSIX write path under injected faults; the test ends each run by unwinding, so it
# takes the core with exceptions and builds the write path itself.
add_executable(fault_injection_test ${tests}/fault_injection_test.cpp
  ${CMAKE_SOURCE_DIR}/platform/posix/posix.cpp ${CMAKE_SOURCE_DIR}/platform/refusals.cpp)
target_link_libraries(fault_injection_test PRIVATE tarvelin_core_unwinding GTest::gtest_main)
target_link_options(fault_injection_test PRIVATE -Wl,--wrap=write)
target_compile_definitions(fault_injection_test PRIVATE
  TARVELIN_GOLDEN_OUTPUT="${CMAKE_SOURCE_DIR}/tests/end_to_end/default.out")

# The host twin of the differential runs: it answers for this machine's core, against the 16-bit
# core of DIFFCORE.COM on the host, and as the other Linux machines' own core under qemu-user.
add_executable(dos_differential_host ${tests}/dos/differential_host.cpp)
target_include_directories(dos_differential_host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(dos_differential_host PRIVATE tarvelin_core tarvelin_posix)

set_target_properties(unit_tests fault_injection_test dos_differential_host
  PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
