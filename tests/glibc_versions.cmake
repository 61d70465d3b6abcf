# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The shipped Linux programs, this machine's and each other Linux machine's tarvelin, need no
# newer C library than the oldest the packages support, and run on Debian 11's, which they are
# linked against (cmake/debian_sysroot.cmake). The test programs link this machine's C library
# and are not held to it. The armhf program, whose start-up code and C library are ARMv7, stops on
# the ARM1176 of the Raspberry Pi 1, Zero and Zero W, as the download guide says.
set(stops_on_armhf arm1176)
tarvelin_glibc_root(glibc_root ${TARVELIN_DEBIAN_ARCHITECTURE} ${TARVELIN_TRIPLE})
set(glibc_programs --program $<TARGET_FILE:tarvelin> --root ${glibc_root})
tarvelin_machines(linux_machines KIND linux)
foreach(machine IN LISTS linux_machines)
  tarvelin_machine(${machine} machine)
  tarvelin_glibc_root(glibc_root ${machine_debian_architecture} ${machine_triple})
  list(GET machine_emulator 0 emulator)
  list(APPEND glibc_programs --program ${machine_folder}/tarvelin --root ${glibc_root} --emulator ${emulator})
  foreach(processor IN LISTS stops_on_${machine_debian_architecture})
    list(APPEND glibc_programs --stops-on ${processor})
  endforeach()
endforeach()
add_test(NAME glibc_versions
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/glibc_versions.py
    ${CMAKE_SOURCE_DIR}/tests/end_to_end/default.out ${CMAKE_SOURCE_DIR}/doc/DOWNLOADS.md ${glibc_programs})
