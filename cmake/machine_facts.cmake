# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Run as `cmake -DTOOLCHAIN=<file> -DFACTS=<file> -P machine_facts.cmake`: reads one machine's
# toolchain file, as its own build would, and writes what the host build needs to know of it
# before that build is configured: the platform layer it runs, how its programs are started here,
# the architecture names of its packages (Debian's, RPM's, Windows'), what its tests must know of
# it (tarvelin_toolchain_facts(), machines.cmake), and what it lacks of this machine.
# A process of its own, so that the toolchain's settings never touch the host build's.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/machines.cmake)
set(TARVELIN_PROBING ON)
include(${TOOLCHAIN})
get_property(missing_packages GLOBAL PROPERTY TARVELIN_MISSING_PACKAGES)
get_property(missing_reasons GLOBAL PROPERTY TARVELIN_MISSING_REASONS)
list(JOIN missing_reasons ", " missing_reasons)
tarvelin_toolchain_facts(machine)
set(facts)
foreach(fact IN LISTS TARVELIN_TOOLCHAIN_FACTS)
  string(APPEND facts "set(machine_${fact} \"${machine_${fact}}\")\n")
endforeach()
file(CONFIGURE OUTPUT ${FACTS} @ONLY CONTENT [[
@facts@set(machine_missing_packages "@missing_packages@")
set(machine_unmet_needs "@missing_reasons@")
]])
