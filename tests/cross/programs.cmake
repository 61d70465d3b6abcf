# The build for another Linux machine makes the test programs (tests/programs.cmake) beside its
# tarvelin, and writes what the host build needs to know to run them under the machine's
# emulator into machine.cmake in its build folder, for tests/cross/machine_tests.cmake.
include(${CMAKE_SOURCE_DIR}/tests/programs.cmake)
get_property(TARVELIN_GLIBC_ROOT GLOBAL PROPERTY TARVELIN_GLIBC_ROOT)
if(TARGET tarvelin-static)
  set(TARVELIN_STATIC_PROGRAM ${TARVELIN_OUTPUT_DIR}/tarvelin-static)
endif()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/machine.cmake @ONLY CONTENT [[
set(machine_processor "@CMAKE_SYSTEM_PROCESSOR@")
set(machine_byte_order "@CMAKE_CXX_BYTE_ORDER@")
set(machine_emulator "@CMAKE_CROSSCOMPILING_EMULATOR@")
set(machine_debian_architecture "@TARVELIN_DEBIAN_ARCHITECTURE@")
set(machine_death_test_style "@TARVELIN_DEATH_TEST_STYLE@")
set(machine_glibc_root "@TARVELIN_GLIBC_ROOT@")
set(machine_static_program "@TARVELIN_STATIC_PROGRAM@")
]])
