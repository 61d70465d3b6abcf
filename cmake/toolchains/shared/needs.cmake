# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# What a machine's toolchain needs of this machine, each need a Debian package and the program or
# file it brings. The toolchain files state their needs with tarvelin_needs(); a real configure
# stops at the first that is missing, with the package to install. The probe of a machine
# (cmake/machine_facts.cmake) sets TARVELIN_PROBING and collects them all instead, so that the
# host build can leave the machine out with its whole reason, and .ci/run can install every
# package any machine lacks.
#
# Where dpkg keeps the machine's packages, its word decides: a misspelt or removed package is
# missing even when a file of the same name lies about. Without dpkg (the default build needs
# none) the program or file is the only evidence there is.

# tarvelin_needs(<package> PROGRAM <name> | FILE <glob>)
function(tarvelin_needs package kind evidence)
  find_program(TARVELIN_DPKG_QUERY dpkg-query)
  if(TARVELIN_DPKG_QUERY)
    # An architecture-qualified name (wine32:i386) is asked for as it is; the abbreviated status
    # of an installed package begins "ii", of one removed with its configuration left "rc".
    execute_process(COMMAND ${TARVELIN_DPKG_QUERY} --show --showformat=\${db:Status-Abbrev} ${package}
      OUTPUT_VARIABLE status ERROR_QUIET)
    if(status MATCHES "^ii")
      return()
    endif()
    set(reason "${package} (dpkg: not installed)")
  else()
    if(kind STREQUAL "PROGRAM")
      find_program(found ${evidence} NO_CACHE)
    else()
      file(GLOB found ${evidence})
    endif()
    if(found)
      return()
    endif()
    set(reason "${package} (no ${evidence})")
  endif()
  if(NOT TARVELIN_PROBING)
    message(FATAL_ERROR "this machine's build needs ${reason}")
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVELIN_MISSING_PACKAGES ${package})
  set_property(GLOBAL APPEND PROPERTY TARVELIN_MISSING_REASONS "${reason}")
endfunction()

# Called after a toolchain's needs: in a probe with a need missing, the rest of the toolchain
# file, which takes its tools for granted, is not read. A macro, so that its return() leaves the
# toolchain file that calls it.
macro(tarvelin_return_if_needs_missing)
  get_property(tarvelin_missing GLOBAL PROPERTY TARVELIN_MISSING_PACKAGES)
  if(tarvelin_missing)
    return()
  endif()
endmacro()
