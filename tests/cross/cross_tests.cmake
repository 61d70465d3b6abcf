# The tests that only a build for another Linux machine has: the differential run of its core
# against the x86-64 core, whose twin the build for x86-64 names here.
set(TARVELIN_DIFFERENTIAL_REFERENCE "" CACHE FILEPATH
  "dos_differential_host of the x86-64 build, which the core of this machine must agree with")
if(TARVELIN_DIFFERENTIAL_REFERENCE)
  add_test(NAME cross_differential
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cross/run_differential.py ${TARVELIN_DIFFERENTIAL_REFERENCE}
      $<TARGET_FILE:dos_differential_host> ${emulator} --machine ${CMAKE_SYSTEM_PROCESSOR})
  set_tests_properties(cross_differential PROPERTIES TIMEOUT 600)
else()
  message(STATUS "No differential run against the x86-64 core: TARVELIN_DIFFERENTIAL_REFERENCE names no twin")
endif()
