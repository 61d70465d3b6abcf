# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Run as `cmake -DTOOLCHAIN=<file> -DFACTS=<file> -DSTATED_FACTS=<facts> -P machine_facts.cmake`:
# reads one machine's toolchain file, as its own build would, and writes what the host build
# needs to know of it before that build is configured: the platform layer it runs, how its
# programs are started here, the architecture names of its packages (Debian's, RPM's,
# Windows'), what its tests must know of it, and what it lacks of this machine.
# A process of its own, so that the toolchain's settings never touch the host build's.
cmake_minimum_required(VERSION 3.25)
set(TARVELIN_PROBING ON)
include(${TOOLCHAIN})
get_property(missing_packages GLOBAL PROPERTY TARVELIN_MISSING_PACKAGES)
get_property(missing_reasons GLOBAL PROPERTY TARVELIN_MISSING_REASONS)
list(JOIN missing_reasons ", " missing_reasons)
# The facts the toolchain states as they are (TARVELIN_<FACT>), each empty where it states none.
set(stated)
foreach(fact IN LISTS STATED_FACTS)
  string(TOUPPER ${fact} variable)
  string(APPEND stated "set(machine_${fact} \"${TARVELIN_${variable}}\")\n")
endforeach()
file(CONFIGURE OUTPUT ${FACTS} @ONLY CONTENT [[
set(machine_platform "@TARVELIN_PLATFORM@")
set(machine_processor "@CMAKE_SYSTEM_PROCESSOR@")
set(machine_triple "@TARVELIN_TRIPLE@")
set(machine_musl_triple "@TARVELIN_MUSL_TRIPLE@")
set(machine_emulator "@CMAKE_CROSSCOMPILING_EMULATOR@")
set(machine_debian_architecture "@TARVELIN_DEBIAN_ARCHITECTURE@")
set(machine_rpm_architecture "@TARVELIN_RPM_ARCHITECTURE@")
set(machine_windows_architecture "@TARVELIN_WINDOWS_ARCHITECTURE@")
set(machine_missing_packages "@missing_packages@")
set(machine_unmet_needs "@missing_reasons@")
@stated@]])
