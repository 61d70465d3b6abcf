# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The tests of the other Linux machines' builds (cmake/toolchains/linux-*.cmake), run here under
# each machine's emulator: its unit tests and fault injection test, the end-to-end case table
# against its tarvelin, the differential run of its core against this machine's, and, for the
# machines with a Debian architecture, its packages.

# Their GoogleTest programs are built from GoogleTest's sources, where those are here.
tarvelin_tool_missing(gtest_sources_missing /usr/src/googletest/CMakeLists.txt)
tarvelin_machines(linux_machines PLATFORM posix)
foreach(machine IN LISTS linux_machines)
  tarvelin_machine(${machine} machine)
  set(folder ${machine_folder})
  # The emulator, word by word on the runners' command lines.
  list(TRANSFORM machine_emulator PREPEND --emulator= OUTPUT_VARIABLE emulator_options)
  string(REPLACE "-" "_" name ${machine})
  add_test(NAME ${name}_locale
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cross/make_locale.py ${machine_output}/${machine_executable} ${folder}/locale)
  set_tests_properties(${name}_locale PROPERTIES FIXTURES_SETUP ${name}_locale)
  set(environment LOCPATH=${folder}/locale)
  if(machine_death_test_style)
    list(APPEND environment GTEST_DEATH_TEST_STYLE=${machine_death_test_style})
  endif()
  set(emulated ${name}_end_to_end)
  if(gtest_sources_missing)
    tarvelin_skipped_test(${name}_unit_tests
      "its unit tests and fault injection test are not built: ${gtest_sources_missing}")
  else()
    add_test(NAME ${name}_unit_tests COMMAND ${machine_emulator} ${folder}/tests/unit_tests)
    add_test(NAME ${name}_fault_injection COMMAND ${machine_emulator} ${folder}/tests/fault_injection_test)
    list(APPEND emulated ${name}_unit_tests ${name}_fault_injection)
  endif()
  add_test(NAME ${name}_end_to_end
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end/run_cases.py ${machine_output}/${machine_executable} ${emulator_options})
  set_tests_properties(${emulated} PROPERTIES ENVIRONMENT "${environment}" FIXTURES_REQUIRED ${name}_locale)
  set_tests_properties(${emulated} PROPERTIES TIMEOUT 1800)
  # Its lines shared out among three emulators at once.
  tarvelin_runner_test(NAME ${name}_differential TIMEOUT 1800 PROCESSORS 3
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/cross/run_differential.py
      $<TARGET_FILE:differential_host> ${folder}/tests/differential_host ${emulator_options}
      --machine ${machine_processor})
  if(TARVELIN_PACKAGE_TESTS AND machine_debian_architecture)
    set(boards)
    if(machine_guide_names_boards)
      set(boards --names-boards)
    endif()
    tarvelin_runner_test(NAME ${name}_package
      COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/release/package_test.sh ${CMAKE_SOURCE_DIR} ${folder}
        --architecture ${machine_debian_architecture} ${boards} --emulator ${machine_emulator})
  endif()
endforeach()
