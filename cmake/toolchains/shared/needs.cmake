# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# What a machine's toolchain needs of this machine, each need a Debian package and the program or
# file that shows it installed. The toolchain files state their needs with tarvelin_needs(); a
# real configure stops at the first that is missing, with the package to install. The probe of
# a machine (cmake/machine_facts.cmake) sets TARVELIN_PROBING and collects them all instead, so
# that the host build can leave the machine out with its whole reason, and .ci/run can install
# every package any machine lacks.

# tarvelin_needs(<package> PROGRAM <name> | FILE <glob>)
function(tarvelin_needs package kind evidence)
  if(kind STREQUAL "PROGRAM")
    find_program(found ${evidence} NO_CACHE)
  else()
    file(GLOB found ${evidence})
  endif()
  if(found)
    return()
  endif()
  if(NOT TARVELIN_PROBING)
    message(FATAL_ERROR "this machine's build needs ${package}: no ${evidence} is installed")
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVELIN_MISSING_PACKAGES ${package})
  set_property(GLOBAL APPEND PROPERTY TARVELIN_MISSING_REASONS "${package} (no ${evidence})")
endfunction()

# Called after a toolchain's needs: in a probe with a need missing, the rest of the toolchain
# file, which takes its tools for granted, is not read (a macro's return() leaves the file that
# calls it).
macro(tarvelin_needs_checked)
  get_property(tarvelin_missing GLOBAL PROPERTY TARVELIN_MISSING_PACKAGES)
  if(tarvelin_missing)
    return()
  endif()
endmacro()
