# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The machine record: the machines there are programs for, one toolchain file each in
# cmake/toolchains/, named for the machine. This folder is the one list of them, which the build
# and .ci/run (cmake/missing_packages.cmake) both read, so that a machine whose packages CI
# installs is a machine the build makes.
#
# Each machine is recorded once, under its toolchain's name, and read back with
# tarvelin_machines() and tarvelin_machine(): its folder (its name, in this build folder), its
# platform layer (platform/<platform>/: posix, dos, windows, wasm), and what its tests need to
# start its programs here. Its facts are read from its toolchain file by the probe
# (machine_facts.cmake), and this build's own from its variables, both through
# tarvelin_toolchain_facts(). The files a machine's build offers users are named from the same
# facts, by tarvelin_offered_files() alone (product_names.cmake); its build is nested in this
# one (nested_builds.cmake).
#
# A machine this build cannot make is left out, with its whole reason, which its tests show as
# one skipped test (tarvelin_left_out_machines()); what would only fail later, a release without
# pins for a machine or two machines offering files of one name, stops the configure instead.
set(TARVELIN_TOOLCHAINS ${CMAKE_CURRENT_LIST_DIR}/toolchains)
include(${CMAKE_CURRENT_LIST_DIR}/machine_probes.cmake)

# tarvelin_toolchain_machines(<variable>): the name of every machine with a toolchain file.
function(tarvelin_toolchain_machines variable)
  file(GLOB toolchains RELATIVE ${TARVELIN_TOOLCHAINS} ${TARVELIN_TOOLCHAINS}/*.cmake)
  list(TRANSFORM toolchains REPLACE "\\.cmake$" "")
  # A toolchain file added or taken away changes the folder, which configures the build again
  # (the script that lists the packages has no configure to repeat).
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARVELIN_TOOLCHAINS})
  endif()
  set(${variable} ${toolchains} PARENT_SCOPE)
endfunction()

# The release's one machine, as Debian names it; its packages for the others are cross packages
# of it (cmake/debian_sysroot.cmake).
set(TARVELIN_RELEASE_ARCHITECTURE amd64)
# The facts a toolchain file states as they are, each as TARVELIN_<FACT>.
set(TARVELIN_STATED_FACTS glibc_sysroot musl_sysroot glibc_floor also_runs_on stops_on death_test_style
  guide_names_boards debian_root_release kernel_release kernel_flavour system_emulator console kernel_options
  device_tree links_with_gnu_ld)
# Every fact a machine's toolchain file decides (tarvelin_toolchain_facts()); a machine this build
# makes has two more, which this build gives it: its folder and its output, where its programs land.
set(TARVELIN_TOOLCHAIN_FACTS platform processor triple musl_triple emulator debian_architecture rpm_architecture
  windows_architecture ${TARVELIN_STATED_FACTS})
set(TARVELIN_MACHINE_FACTS folder output ${TARVELIN_TOOLCHAIN_FACTS})

# tarvelin_toolchain_facts(<prefix>): sets <prefix>_<fact>, for each of TARVELIN_TOOLCHAIN_FACTS,
# from the variables a toolchain file sets: the processor and the emulator as CMake names them,
# each other fact as TARVELIN_<FACT>, empty where the file sets none. The probe reads a machine's
# facts with it, tarvelin_this_machine() this build's.
function(tarvelin_toolchain_facts prefix)
  set(TARVELIN_PROCESSOR ${CMAKE_SYSTEM_PROCESSOR})
  set(TARVELIN_EMULATOR "${CMAKE_CROSSCOMPILING_EMULATOR}")
  foreach(fact IN LISTS TARVELIN_TOOLCHAIN_FACTS)
    string(TOUPPER ${fact} variable)
    set(${prefix}_${fact} "${TARVELIN_${variable}}" PARENT_SCOPE)
  endforeach()
endfunction()

# tarvelin_record_machines(): every machine with a toolchain file, recorded or left out.
function(tarvelin_record_machines)
  tarvelin_toolchain_machines(machines)
  tarvelin_dpkg_answer(dpkg_answer)
  tarvelin_probe_machines(${CMAKE_BINARY_DIR}/CMakeFiles/machines MACHINES ${machines} DPKG_ANSWER ${dpkg_answer})
  foreach(machine IN LISTS machines)
    tarvelin_record_machine(${machine})
  endforeach()
endfunction()

# tarvelin_record_machine(<machine>): the machine of cmake/toolchains/<machine>.cmake, of the facts
# its probe wrote, recorded, or left out with its whole reason where this machine lacks a package
# its toolchain needs. The sanitizers' and fuzzers' builds leave out every machine: they hold this
# machine's core built to find faults in it, and every other machine's programs, built by their
# own toolchains alike in any build, are the plain build's to make and test.
function(tarvelin_record_machine machine)
  tarvelin_toolchain_machine(${machine} machine)
  # Missing pins are the project's fault, not this machine's: refused whatever it has installed.
  tarvelin_refuse_missing_pins(${machine} "${machine_platform}" ${machine_glibc_sysroot} ${machine_musl_sysroot})
  if(TARVELIN_SANITIZE OR TARVELIN_FUZZ)
    tarvelin_leave_out(${machine} "the sanitizers' and fuzzers' builds make this machine's programs alone; "
      "the plain build makes and tests it")
    return()
  endif()
  if(machine_unmet_needs)
    tarvelin_leave_out(${machine} "its build needs ${machine_unmet_needs}")
    return()
  endif()
  # This build's own tarvelin already is the program for this machine's architecture, and its
  # package bears the name of the architecture dpkg says this machine is.
  tarvelin_host_debian_architecture(host_debian_architecture)
  if(machine_platform STREQUAL "posix" AND (machine_processor STREQUAL CMAKE_SYSTEM_PROCESSOR
      OR machine_triple STREQUAL CMAKE_LIBRARY_ARCHITECTURE
      OR (host_debian_architecture AND machine_debian_architecture STREQUAL host_debian_architecture)))
    tarvelin_leave_out(${machine} "it is this machine's own architecture, which this build's tarvelin is for")
    return()
  endif()

  set(machine_folder ${CMAKE_BINARY_DIR}/${machine})
  # The DOS program and the page lie beside this build's tarvelin, where the installation and
  # the packages take them from; the other machines' programs in their own folders.
  if(machine_platform STREQUAL "dos" OR machine_platform STREQUAL "wasm")
    set(machine_output ${CMAKE_BINARY_DIR})
  else()
    set(machine_output ${machine_folder})
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVELIN_MACHINES ${machine})
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS)
    set_property(GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_${fact} "${machine_${fact}}")
  endforeach()
endfunction()

# tarvelin_toolchain_machine(<machine> <prefix>): sets <prefix>_<fact>, for each of
# TARVELIN_TOOLCHAIN_FACTS, and <prefix>_missing_packages and <prefix>_unmet_needs, as the probe of
# cmake/toolchains/<machine>.cmake wrote them: any toolchain file's machine, recorded or left out.
function(tarvelin_toolchain_machine machine prefix)
  include(${CMAKE_BINARY_DIR}/CMakeFiles/machines/${machine}.cmake)
  foreach(fact IN LISTS TARVELIN_TOOLCHAIN_FACTS ITEMS missing_packages unmet_needs)
    set(${prefix}_${fact} "${machine_${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()

# tarvelin_leave_out(<machine> <reason>): the machine is not built here, for the reason.
function(tarvelin_leave_out machine reason)
  message(STATUS "The programs for ${machine} are not built: ${reason}")
  set_property(GLOBAL APPEND PROPERTY TARVELIN_LEFT_OUT_MACHINES ${machine})
  set_property(GLOBAL PROPERTY TARVELIN_LEFT_OUT_${machine} "${reason}")
endfunction()

# tarvelin_left_out_machines(<variable>): the machines with a toolchain file that this build
# leaves out; tarvelin_left_out_reason(<machine> <variable>) says why.
function(tarvelin_left_out_machines variable)
  get_property(machines GLOBAL PROPERTY TARVELIN_LEFT_OUT_MACHINES)
  set(${variable} ${machines} PARENT_SCOPE)
endfunction()

function(tarvelin_left_out_reason machine variable)
  get_property(reason GLOBAL PROPERTY TARVELIN_LEFT_OUT_${machine})
  set(${variable} "${reason}" PARENT_SCOPE)
endfunction()

# tarvelin_refuse_missing_pins(<machine> <platform> <sysroot>...): the release links every Linux
# program against the pinned C libraries its record names (debian_sysroot.cmake), glibc's for
# tarvelin and musl's for tarvelin-static; a machine whose sysroots have no pins would pass here
# and fail in its build, so the configure stops now, saying what to pin.
function(tarvelin_refuse_missing_pins machine platform)
  if(NOT TARVELIN_PINNED_SYSROOTS OR NOT platform STREQUAL "posix")
    return()
  endif()
  file(STRINGS ${TARVELIN_DEBIAN_PINS} pins REGEX "^[^#]")
  set(unpinned)
  foreach(sysroot IN LISTS ARGN)
    set(lines ${pins})
    list(FILTER lines INCLUDE REGEX "^${sysroot}[ \t]")
    if(NOT lines)
      list(APPEND unpinned ${sysroot})
    endif()
  endforeach()
  if(unpinned)
    list(JOIN unpinned " and " unpinned)
    message(FATAL_ERROR "The release build (TARVELIN_PINNED_SYSROOTS) cannot make the programs for ${machine}: "
      "${TARVELIN_DEBIAN_PINS} pins no packages for ${unpinned}, the C libraries its toolchain file names. "
      "Pin them there, or build without TARVELIN_PINNED_SYSROOTS.")
  endif()
endfunction()

# tarvelin_machines(<variable> [PLATFORM <platform>]): the machines this build makes programs
# for, of the platform when one is given.
function(tarvelin_machines variable)
  cmake_parse_arguments(PARSE_ARGV 1 wanted "" "PLATFORM" "")
  get_property(machines GLOBAL PROPERTY TARVELIN_MACHINES)
  set(chosen)
  foreach(machine IN LISTS machines)
    get_property(platform GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_platform)
    if(NOT wanted_PLATFORM OR platform STREQUAL wanted_PLATFORM)
      list(APPEND chosen ${machine})
    endif()
  endforeach()
  set(${variable} ${chosen} PARENT_SCOPE)
endfunction()

# tarvelin_machine(<machine> <prefix>): sets <prefix>_folder, <prefix>_output (where the build
# puts the programs it offers as they are), <prefix>_platform, <prefix>_processor,
# <prefix>_triple, <prefix>_musl_triple, <prefix>_emulator, <prefix>_debian_architecture,
# <prefix>_rpm_architecture and <prefix>_windows_architecture (empty where the machine has no
# such package), and the names of the files it offers, as tarvelin_offered_files() sets them.
# For a Linux machine also, each empty where its toolchain file states none:
#   <prefix>_glibc_sysroot, <prefix>_musl_sysroot  its pins' sysroots (cmake/debian_packages.txt)
#   <prefix>_glibc_floor         the oldest glibc its programs are held to, where its C library
#                                began after the one every machine is held to
#   <prefix>_also_runs_on        older processors than its emulator's default that the static
#                                program must run on too
#   <prefix>_stops_on            processors its shipped program stops on, as the download guide
#                                says
#   <prefix>_death_test_style    GoogleTest's death-test style its test programs need
#   <prefix>_guide_names_boards  ON where the download guide's row of its package names the boards
#                                its processor allows
#   <prefix>_debian_root_release the oldest Debian release with a root of its architecture,
#                                where that is not Debian 11
#   <prefix>_kernel_release, <prefix>_kernel_flavour  the Debian release and flavour of the kernel
#                                its programs are booted on (linux-image-FLAVOUR of that release)
#   <prefix>_system_emulator     the QEMU command, with its machine and processor, that boots it
#   <prefix>_console             the kernel's console on that machine
#   <prefix>_kernel_options      what else the kernel's command line needs there
#   <prefix>_device_tree         the device tree of the kernel package the machine boots with
function(tarvelin_machine machine prefix)
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS)
    get_property(${prefix}_${fact} GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_${fact})
  endforeach()
  tarvelin_offered_files(${prefix})
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS TARVELIN_OFFERED_FACTS)
    set(${prefix}_${fact} "${${prefix}_${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()

# tarvelin_this_machine(<prefix>): the same facts for the machine this build is for, from its
# toolchain file, or this machine's own in the host build; its folder is this build folder. The
# names include the source tarball's, which every build's CPack can make (the release takes the
# host build's).
function(tarvelin_this_machine prefix)
  if(NOT TARVELIN_MACHINE)
    # This machine's own packages where its packaging tools are there: without dpkg, CPack could
    # not tell the Debian package's architecture. RPM names a machine as `uname -m` does.
    tarvelin_host_debian_architecture(TARVELIN_DEBIAN_ARCHITECTURE)
    set(TARVELIN_RPM_ARCHITECTURE "")
    find_program(TARVELIN_RPMBUILD rpmbuild)
    if(TARVELIN_RPMBUILD)
      set(TARVELIN_RPM_ARCHITECTURE ${CMAKE_SYSTEM_PROCESSOR})
    endif()
    set(TARVELIN_WINDOWS_ARCHITECTURE "")
    # What a toolchain file would state of this machine's kernel, for the 64-bit PC, which has no
    # toolchain file of its own.
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
      set(TARVELIN_KERNEL_RELEASE 13)
      set(TARVELIN_KERNEL_FLAVOUR cloud-amd64)
      set(TARVELIN_SYSTEM_EMULATOR qemu-system-x86_64 -cpu qemu64)
      set(TARVELIN_CONSOLE ttyS0)
    endif()
  endif()
  tarvelin_toolchain_facts(${prefix})
  set(${prefix}_folder ${CMAKE_BINARY_DIR})
  set(${prefix}_output ${TARVELIN_OUTPUT_DIR})
  tarvelin_offered_files(${prefix} SOURCE)
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS TARVELIN_OFFERED_FACTS)
    set(${prefix}_${fact} "${${prefix}_${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()

# tarvelin_host_debian_architecture(<variable>): this machine's architecture as dpkg names it,
# asked once; empty where there is no dpkg, which the default build does not need.
function(tarvelin_host_debian_architecture variable)
  find_program(TARVELIN_DPKG dpkg)
  if(TARVELIN_DPKG AND NOT DEFINED CACHE{TARVELIN_HOST_DEBIAN_ARCHITECTURE})
    execute_process(COMMAND ${TARVELIN_DPKG} --print-architecture OUTPUT_VARIABLE architecture
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(TARVELIN_HOST_DEBIAN_ARCHITECTURE ${architecture} CACHE INTERNAL "This machine's architecture as dpkg names it")
  endif()
  if(TARVELIN_DPKG)
    set(${variable} ${TARVELIN_HOST_DEBIAN_ARCHITECTURE} PARENT_SCOPE)
  else()
    set(${variable} "" PARENT_SCOPE)
  endif()
endfunction()

# tarvelin_glibc_floors(<variable>): MACHINE=VERSION for each Linux machine whose toolchain file
# states a glibc floor, built here or left out, MACHINE its Debian architecture.
function(tarvelin_glibc_floors variable)
  set(floors)
  tarvelin_toolchain_machines(machines)
  foreach(machine IN LISTS machines)
    tarvelin_toolchain_machine(${machine} machine)
    if(machine_glibc_floor)
      list(APPEND floors ${machine_debian_architecture}=${machine_glibc_floor})
    endif()
  endforeach()
  set(${variable} ${floors} PARENT_SCOPE)
endfunction()

# tarvelin_recorded_names(<machines> <architectures> <files>): every name the record gives, for
# the check that nothing else names them (tests/build/record_names.py): each toolchain file's
# machine, whether this build makes its programs or not, the package architectures of each and of
# this machine, and every file each would make and offer.
function(tarvelin_recorded_names machines_variable architectures_variable files_variable)
  tarvelin_this_machine(this)
  set(architectures ${this_debian_architecture} ${this_rpm_architecture})
  set(files ${this_executable} ${this_files})
  tarvelin_toolchain_machines(machines)
  foreach(machine IN LISTS machines)
    tarvelin_toolchain_machine(${machine} machine)
    tarvelin_offered_files(machine)
    list(APPEND architectures ${machine_debian_architecture} ${machine_rpm_architecture} ${machine_windows_architecture})
    list(APPEND files ${machine_executable} ${machine_files})
  endforeach()
  list(REMOVE_DUPLICATES architectures)
  list(REMOVE_DUPLICATES files)
  set(${machines_variable} ${machines} PARENT_SCOPE)
  set(${architectures_variable} ${architectures} PARENT_SCOPE)
  set(${files_variable} ${files} PARENT_SCOPE)
endfunction()
