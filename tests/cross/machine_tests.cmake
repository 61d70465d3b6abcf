# The tests of the other Linux machines' builds (cmake/toolchains/linux-*.cmake), run here under
# each machine's emulator: its unit tests and fault injection test, the end-to-end case table
# against its tarvelin, the differential run of its core against this machine's, and, for the
# machines with a Debian architecture, its packages.
get_property(cross_machines GLOBAL PROPERTY TARVELIN_CROSS_MACHINES)
set(emulated_tests)
foreach(machine IN LISTS cross_machines)
  if(NOT machine MATCHES "^linux-")
    continue()
  endif()
  get_property(folder GLOBAL PROPERTY TARVELIN_CROSS_FOLDER_${machine})
  include(${folder}/machine.cmake)
  # The emulator, word by word on the runners' command lines.
  list(TRANSFORM machine_emulator PREPEND --emulator= OUTPUT_VARIABLE emulator_options)
  string(REPLACE "-" "_" name ${machine})
  # The C.UTF-8 locale in the machine's byte order: the emulator hands the machine's C library
  # this machine's locale files, which a C library of the other byte order cannot read (s390x).
  string(TOLOWER "${machine_byte_order}" byte_order)
  string(REPLACE "_" "-" byte_order "${byte_order}")
  file(MAKE_DIRECTORY ${folder}/locale)
  add_test(NAME ${name}_locale
    COMMAND localedef --${byte_order} -i C -f UTF-8 ${folder}/locale/C.utf8)
  set_tests_properties(${name}_locale PROPERTIES FIXTURES_SETUP ${name}_locale)
  set(environment LOCPATH=${folder}/locale)
  if(machine_death_test_style)
    list(APPEND environment GTEST_DEATH_TEST_STYLE=${machine_death_test_style})
  endif()
  add_test(NAME ${name}_unit_tests COMMAND ${machine_emulator} ${folder}/tests/unit_tests)
  add_test(NAME ${name}_fault_injection COMMAND ${machine_emulator} ${folder}/tests/fault_injection_test)
  add_test(NAME ${name}_end_to_end
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end/run_cases.py ${folder}/tarvelin ${emulator_options})
  set_tests_properties(${name}_unit_tests ${name}_fault_injection ${name}_end_to_end
    PROPERTIES ENVIRONMENT "${environment}" FIXTURES_REQUIRED ${name}_locale)
  add_test(NAME ${name}_differential
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cross/run_differential.py
      $<TARGET_FILE:dos_differential_host> ${folder}/tests/dos_differential_host ${emulator_options}
      --machine ${machine_processor})
  set_tests_properties(${name}_unit_tests ${name}_fault_injection ${name}_end_to_end ${name}_differential
    PROPERTIES TIMEOUT 600)
  list(APPEND emulated_tests ${name}_unit_tests ${name}_fault_injection ${name}_end_to_end ${name}_differential)
  if(TARVELIN_PACKAGE_TESTS AND machine_debian_architecture)
    add_test(NAME ${name}_package
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/package_test.sh ${CMAKE_SOURCE_DIR} ${folder} ${machine_debian_architecture}
        ${machine_emulator})
    set_tests_properties(${name}_package PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endforeach()
