# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Run as `cmake -P cmake/missing_packages.cmake`: prints, one a line, every Debian package that a
# machine's toolchain file needs and this machine lacks, for .ci/run to install; each toolchain is
# read by the same probe the build uses, in a process of its own.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/machines.cmake)
tarvelin_toolchain_machines(machines)
set(facts ${CMAKE_CURRENT_BINARY_DIR}/missing_packages_facts)
# The answer from dpkg (cmake/toolchains/shared/needs.cmake) is handed on only when a configure
# runs this script; .ci/run runs it alone, and then each probe asks dpkg itself.
set(answer)
if(TARVELIN_DPKG_ANSWER)
  set(answer DPKG_ANSWER ${TARVELIN_DPKG_ANSWER})
endif()
tarvelin_probe_machines(${facts} MACHINES ${machines} ${answer})
set(missing)
foreach(machine IN LISTS machines)
  include(${facts}/${machine}.cmake)
  list(APPEND missing ${machine_missing_packages})
endforeach()
file(REMOVE_RECURSE ${facts})
list(REMOVE_DUPLICATES missing)
foreach(package IN LISTS missing)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${package})
endforeach()
