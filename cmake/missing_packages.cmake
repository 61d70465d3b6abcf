# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Run as `cmake -P cmake/missing_packages.cmake`: prints, one a line, every Debian package that a
# machine's toolchain file needs and this machine lacks, for .ci/run to install; each toolchain is
# read by the same probe the build uses, in a process of its own.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/machines.cmake)
tarvelin_toolchain_machines(machines)
set(facts ${CMAKE_CURRENT_BINARY_DIR}/missing_packages_facts.cmake)
# The configure that runs this script hands on its answer from dpkg (cmake/toolchains/shared/needs.cmake).
set(dpkg_answer)
if(DEFINED TARVELIN_DPKG_ANSWER)
  set(dpkg_answer -DTARVELIN_DPKG_ANSWER=${TARVELIN_DPKG_ANSWER})
endif()
set(missing)
foreach(machine IN LISTS machines)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DTOOLCHAIN=${TARVELIN_TOOLCHAINS}/${machine}.cmake -DFACTS=${facts} ${dpkg_answer}
      -P ${CMAKE_CURRENT_LIST_DIR}/machine_facts.cmake
    COMMAND_ERROR_IS_FATAL ANY)
  include(${facts})
  list(APPEND missing ${machine_missing_packages})
endforeach()
file(REMOVE ${facts})
list(REMOVE_DUPLICATES missing)
foreach(package IN LISTS missing)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${package})
endforeach()
