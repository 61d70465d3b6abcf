# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The probes of the machines (cmake/machine_facts.cmake), which the record (cmake/machines.cmake)
# and the script that lists the packages for .ci/run (cmake/missing_packages.cmake) run at every
# configure. Each probe is a process of its own, so that no toolchain's settings touch another's
# or the build's; they are started side by side, so that the configure waits for the slowest of
# them rather than for each in turn.
#
# tarvelin_probe_machines(<folder> MACHINES <machine>... [DPKG_ANSWER <file>]): writes the facts
# of each machine to <folder>/<machine>.cmake, each probe handed the configure's answer
# from dpkg (cmake/toolchains/shared/needs.cmake) where there is one. A toolchain file that cannot
# be read stops the configure, with what its probe said; so does a probe that fails beside the
# others and passes alone.
set(TARVELIN_MACHINE_FACTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/machine_facts.cmake)

function(tarvelin_probe_machines folder)
  cmake_parse_arguments(PARSE_ARGV 1 probe "" "DPKG_ANSWER" "MACHINES")
  set(dpkg_answer)
  if(probe_DPKG_ANSWER)
    set(dpkg_answer -DTARVELIN_DPKG_ANSWER=${probe_DPKG_ANSWER})
  endif()
  set(commands)
  foreach(machine IN LISTS probe_MACHINES)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DTOOLCHAIN=${TARVELIN_TOOLCHAINS}/${machine}.cmake
      -DFACTS=${folder}/${machine}.cmake ${dpkg_answer} -P ${TARVELIN_MACHINE_FACTS_SCRIPT})
  endforeach()
  # One execute_process of several commands starts them all at once, as a pipeline, whose
  # streams no probe reads or writes but for its errors.
  execute_process(${commands} RESULTS_VARIABLE results OUTPUT_QUIET ERROR_QUIET)
  foreach(machine result IN ZIP_LISTS probe_MACHINES results)
    if(NOT result EQUAL 0)
      # Alone again, for what it says, which the others' would garble.
      execute_process(COMMAND ${CMAKE_COMMAND} -DTOOLCHAIN=${TARVELIN_TOOLCHAINS}/${machine}.cmake
        -DFACTS=${folder}/${machine}.cmake ${dpkg_answer}
        -P ${TARVELIN_MACHINE_FACTS_SCRIPT}
        RESULT_VARIABLE solo_result OUTPUT_QUIET ERROR_VARIABLE errors)
      # A probe that passes alone after failing beside the others still stops the configure: its
      # facts would then rest on a run whose failure nobody has explained.
      if(solo_result EQUAL 0)
        message(FATAL_ERROR "The probe of ${TARVELIN_TOOLCHAINS}/${machine}.cmake failed with status "
          "${result} beside the other machines' probes and passed alone, so the configure takes none of its "
          "facts; configure again.")
      endif()
      message(FATAL_ERROR "The toolchain file ${TARVELIN_TOOLCHAINS}/${machine}.cmake cannot be read:\n${errors}")
    endif()
  endforeach()
endfunction()
