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
# A need is met only where the program or file is there and, where dpkg keeps the machine's
# packages, dpkg says its package is installed: a misspelt or removed package is missing even
# when a file of the same name lies about, and an installed one whose files a stripped image
# has deleted is missing too. Without dpkg (the default build needs none), or with a dpkg that
# keeps none of them (installed on a distribution of another package manager, where dpkg itself
# is not among its packages), the program or file is the only evidence there is.

# tarvelin_dpkg_installed(<package> <variable>): whether dpkg says the package is installed. An
# architecture-qualified name (wine32:i386) is asked for as it is; the abbreviated status of an
# installed package begins "ii", of one removed with its configuration left "rc".
function(tarvelin_dpkg_installed package variable)
  execute_process(COMMAND ${TARVELIN_DPKG_QUERY} --show --showformat=\${db:Status-Abbrev} ${package}
    OUTPUT_VARIABLE status ERROR_QUIET)
  if(status MATCHES "^ii")
    set(${variable} ON PARENT_SCOPE)
  else()
    set(${variable} OFF PARENT_SCOPE)
  endif()
endfunction()

# tarvelin_dpkg_keeps_packages(<variable>): whether there is a dpkg that keeps this machine's
# packages, as it does where it is one of them itself; asked once a process.
function(tarvelin_dpkg_keeps_packages variable)
  get_property(asked GLOBAL PROPERTY TARVELIN_DPKG_KEEPS_PACKAGES SET)
  if(NOT asked)
    find_program(TARVELIN_DPKG_QUERY dpkg-query)
    set(keeps OFF)
    if(TARVELIN_DPKG_QUERY)
      tarvelin_dpkg_installed(dpkg keeps)
    endif()
    set_property(GLOBAL PROPERTY TARVELIN_DPKG_KEEPS_PACKAGES ${keeps})
  endif()
  get_property(keeps GLOBAL PROPERTY TARVELIN_DPKG_KEEPS_PACKAGES)
  set(${variable} ${keeps} PARENT_SCOPE)
endfunction()

# tarvelin_needs(<package> PROGRAM <name> | FILE <glob>)
function(tarvelin_needs package kind evidence)
  tarvelin_dpkg_keeps_packages(dpkg_keeps)
  set(installed ON)
  if(dpkg_keeps)
    tarvelin_dpkg_installed(${package} installed)
  endif()
  if(kind STREQUAL "PROGRAM")
    find_program(found ${evidence} NO_CACHE)
  else()
    file(GLOB found ${evidence})
  endif()
  if(installed AND found)
    return()
  elseif(NOT installed)
    set(reason "${package} (dpkg: not installed)")
  else()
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
