# The tests of the other Linux machines' builds (cmake/toolchains/linux-*.cmake), run here under
# each machine's emulator: its unit tests and fault injection test, the end-to-end case table
# against its tarvelin, the differential run of its core against this machine's, and, for the
# machines with a Debian architecture, its packages.
get_property(cross_machines GLOBAL PROPERTY TARVELIN_CROSS_MACHINES)
foreach(machine IN LISTS cross_machines)
  if(NOT machine MATCHES "^linux-")
    continue()
  endif()
  get_property(folder GLOBAL PROPERTY TARVELIN_CROSS_FOLDER_${machine})
  include(${folder}/machine.cmake)
  # The emulator, word by word on the runners' command lines.
  list(TRANSFORM machine_emulator PREPEND --emulator= OUTPUT_VARIABLE emulator_options)
  string(REPLACE "-" "_" name ${machine})
  add_test(NAME ${name}_unit_tests COMMAND ${machine_emulator} ${folder}/tests/unit_tests)
  add_test(NAME ${name}_fault_injection COMMAND ${machine_emulator} ${folder}/tests/fault_injection_test)
  if(machine_death_test_style)
    set_tests_properties(${name}_unit_tests ${name}_fault_injection
      PROPERTIES ENVIRONMENT GTEST_DEATH_TEST_STYLE=${machine_death_test_style})
  endif()
  add_test(NAME ${name}_end_to_end
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end/run_cases.py ${folder}/tarvelin ${emulator_options})
  add_test(NAME ${name}_differential
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cross/run_differential.py
      $<TARGET_FILE:dos_differential_host> ${folder}/tests/dos_differential_host ${emulator_options}
      --machine ${machine_processor})
  set_tests_properties(${name}_unit_tests ${name}_fault_injection ${name}_end_to_end ${name}_differential
    PROPERTIES TIMEOUT 600)
  if(TARVELIN_PACKAGE_TESTS AND machine_debian_architecture)
    add_test(NAME ${name}_package
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh ${CMAKE_SOURCE_DIR} ${folder} ${machine_debian_architecture}
        ${machine_emulator})
  endif()
endforeach()
