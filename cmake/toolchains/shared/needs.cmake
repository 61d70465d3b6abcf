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

# dpkg is asked once, for every package it keeps: each call reads its whole database, whichever
# package it is asked about. The host build asks at each configure and hands the answer to every
# probe it starts (TARVELIN_DPKG_ANSWER, the file tarvelin_dpkg_answer() writes), so that a
# package installed or removed since the last configure is seen; any other process (a machine's
# own build, the script that lists the packages for .ci/run) asks for itself, once.

# tarvelin_ask_dpkg(<variable>): every package dpkg says is installed, each by its name and by its
# name with its architecture (wine32:i386); empty where there is no dpkg-query. The abbreviated
# status of an installed package begins "ii", of one removed with its configuration left "rc".
function(tarvelin_ask_dpkg variable)
  find_program(dpkg_query dpkg-query NO_CACHE)
  set(installed)
  if(dpkg_query)
    execute_process(COMMAND ${dpkg_query} --show "--showformat=\${db:Status-Abbrev}|\${Package}|\${Architecture}\n"
      OUTPUT_VARIABLE listing ERROR_QUIET)
    string(REGEX MATCHALL "ii \\|[^|\n]+\\|[^\n]*" installed "${listing}")
    list(TRANSFORM installed REPLACE "^ii \\|([^|]+)\\|(.*)$" "\\1;\\1:\\2")
  endif()
  set(${variable} "${installed}" PARENT_SCOPE)
endfunction()

# tarvelin_installed_packages(<variable>): tarvelin_ask_dpkg()'s answer, asked once a process, or
# read from the host build's where it hands one.
function(tarvelin_installed_packages variable)
  get_property(asked GLOBAL PROPERTY TARVELIN_INSTALLED_PACKAGES SET)
  if(NOT asked)
    if(DEFINED TARVELIN_DPKG_ANSWER)
      include(${TARVELIN_DPKG_ANSWER})
    else()
      tarvelin_ask_dpkg(installed)
    endif()
    set_property(GLOBAL PROPERTY TARVELIN_INSTALLED_PACKAGES "${installed}")
  endif()
  get_property(installed GLOBAL PROPERTY TARVELIN_INSTALLED_PACKAGES)
  set(${variable} "${installed}" PARENT_SCOPE)
endfunction()

# tarvelin_dpkg_answer(<variable>): the file of this configure's answer, for the probes it starts,
# written at the first call.
function(tarvelin_dpkg_answer variable)
  set(answer ${CMAKE_BINARY_DIR}/CMakeFiles/dpkg_answer.cmake)
  get_property(written GLOBAL PROPERTY TARVELIN_DPKG_ANSWER_WRITTEN)
  if(NOT written)
    tarvelin_installed_packages(installed)
    file(WRITE ${answer} "set(installed \"${installed}\")\n")
    set_property(GLOBAL PROPERTY TARVELIN_DPKG_ANSWER_WRITTEN ON)
  endif()
  set(${variable} ${answer} PARENT_SCOPE)
endfunction()

# tarvelin_dpkg_installed(<package> <variable>): whether dpkg says the package is installed; an
# architecture-qualified name (wine32:i386) is that architecture's package.
function(tarvelin_dpkg_installed package variable)
  tarvelin_installed_packages(installed)
  list(FIND installed "${package}" found)
  if(found GREATER -1)
    set(${variable} ON PARENT_SCOPE)
  else()
    set(${variable} OFF PARENT_SCOPE)
  endif()
endfunction()

# tarvelin_dpkg_keeps_packages(<variable>): whether there is a dpkg that keeps this machine's
# packages, as it does where it is one of them itself.
function(tarvelin_dpkg_keeps_packages variable)
  tarvelin_dpkg_installed(dpkg keeps)
  set(${variable} ${keeps} PARENT_SCOPE)
endfunction()

# tarvelin_needs(<package> PROGRAM <name> | FILE <glob>)
function(tarvelin_needs package evidence_type evidence)
  tarvelin_dpkg_keeps_packages(dpkg_keeps)
  set(installed ON)
  if(dpkg_keeps)
    tarvelin_dpkg_installed(${package} installed)
  endif()
  if(evidence_type STREQUAL "PROGRAM")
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
