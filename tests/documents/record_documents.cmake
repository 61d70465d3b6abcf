# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The documents' lists of the machines, held to the record, and every pin read by a machine
# (record_documents.py). The documents describe the release, which is made on the release's
# machine: the lists name its architectures beside every toolchain file's, so they are read where
# this machine is that one, and where the build reads the pins, so are they.
tarvelin_this_machine(this)
if(NOT this_debian_architecture STREQUAL TARVELIN_RELEASE_ARCHITECTURE OR NOT this_rpm_architecture)
  string(CONCAT record_skip_reason "the documents list the machines of the release, which is built on a Debian "
    "${TARVELIN_RELEASE_ARCHITECTURE} machine with dpkg and rpmbuild (Debian packages dpkg and rpm); here dpkg says "
    "'${this_debian_architecture}', and rpmbuild is ${TARVELIN_RPMBUILD}")
  tarvelin_skipped_test(record_documents "${record_skip_reason}")
  return()
endif()
set(record_arguments --linux
  ":${this_debian_architecture}:${this_rpm_architecture}:${this_processor}:${this_triple}:${this_kernel_release}:${this_kernel_flavour}:$<BOOL:${this_links_with_gnu_ld}>")
set(record_sysroots ${this_glibc_sysroot} ${this_musl_sysroot})
# Every toolchain file's machine, whether this build makes its programs or not.
tarvelin_toolchain_machines(record_machines)
foreach(machine IN LISTS record_machines)
  tarvelin_toolchain_machine(${machine} machine)
  if(machine_platform STREQUAL "posix")
    list(APPEND record_arguments --linux
      "${machine}:${machine_debian_architecture}:${machine_rpm_architecture}:${machine_processor}:${machine_triple}:${machine_kernel_release}:${machine_kernel_flavour}:$<BOOL:${machine_links_with_gnu_ld}>")
    list(APPEND record_sysroots ${machine_glibc_sysroot} ${machine_musl_sysroot})
  elseif(machine_platform STREQUAL "windows")
    list(APPEND record_arguments --windows ${machine})
  endif()
endforeach()
if(this_glibc_sysroot)
  list(TRANSFORM record_sysroots PREPEND "--sysroot;")
  list(APPEND record_arguments --pins ${TARVELIN_DEBIAN_PINS} ${record_sysroots})
endif()
tarvelin_runner_test(NAME record_documents
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/record_documents.py ${CMAKE_SOURCE_DIR} ${record_arguments})
