# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The package test of this build (package_test.sh), told by the record what the packages carry
# of the other machines' builds and under which names: the DOS program and its FreeDOS package,
# the page, each Windows program and its zip.
set(package_options)
tarvelin_machines(carried_machines)
foreach(machine IN LISTS carried_machines)
  tarvelin_machine(${machine} carried)
  if(carried_freedos)
    list(APPEND package_options --dos-program ${carried_output}/${carried_program} --freedos ${carried_freedos}.ZIP)
  elseif(carried_platform STREQUAL "wasm")
    list(APPEND package_options --page ${carried_output}/${carried_program})
  elseif(carried_zip)
    list(APPEND package_options --windows ${carried_output}/${carried_executable} ${carried_zip}.zip)
  endif()
endforeach()
tarvelin_runner_test(NAME package
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${package_options})
