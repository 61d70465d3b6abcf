# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The shipped Linux programs, this machine's and each other Linux machine's tarvelin, need no
# newer C library than the oldest the packages support, and run on Debian 11's, which they are
# linked against (cmake/debian_sysroot.cmake). The test programs link this machine's C library
# and are not held to it. A machine's toolchain file names the processors its program stops on
# and, where its C library began later than the oldest one, the glibc it is held to.
tarvelin_glibc_root(glibc_root ${TARVELIN_GLIBC_SYSROOT} ${TARVELIN_TRIPLE})
set(glibc_programs --program $<TARGET_FILE:tarvelin> --root ${glibc_root})
tarvelin_machines(linux_machines PLATFORM posix)
foreach(machine IN LISTS linux_machines)
  tarvelin_machine(${machine} machine)
  tarvelin_glibc_root(glibc_root ${machine_glibc_sysroot} ${machine_triple})
  list(GET machine_emulator 0 emulator)
  list(APPEND glibc_programs --program ${machine_output}/${machine_executable} --root ${glibc_root} --emulator ${emulator})
  if(machine_glibc_floor)
    list(APPEND glibc_programs --floor ${machine_glibc_floor})
  endif()
  foreach(processor IN LISTS machine_stops_on)
    list(APPEND glibc_programs --stops-on ${processor})
  endforeach()
endforeach()
add_test(NAME glibc_versions
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/glibc_versions.py
    ${CMAKE_SOURCE_DIR}/tests/end_to_end/default.out ${CMAKE_SOURCE_DIR}/doc/DOWNLOADS.md ${glibc_programs})
