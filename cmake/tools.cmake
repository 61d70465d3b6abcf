# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The build's reading of the one table of the tools the build and its tests need
# (tests/support/tools.tsv), which the test runners (tests/support) and .ci/run read too.
#
# tarvelin_tool_missing(<variable> <tool>...): why the first of the tools (as the table names it)
# that is not on this machine is missing, with its Debian package, as the runners say it; empty
# when all are there. A tool the table does not name stops the configure: .ci/run would not know
# its package either.
#
# tarvelin_require_every_tool(): for the build that must run every test (TARVELIN_REQUIRE_TOOLS,
# CI's): stops the configure once, naming in one command every package this machine lacks, of the
# table and of every machine's toolchain file (cmake/missing_packages.cmake), rather than leaving
# a test to be skipped or to stop on the first.
set(TARVELIN_TOOLS_TABLE ${CMAKE_CURRENT_LIST_DIR}/../tests/support/tools.tsv)
# The toolchains' needs, whose one question to dpkg this build asks for the probes it starts.
include(${CMAKE_CURRENT_LIST_DIR}/toolchains/shared/needs.cmake)

# tarvelin_tool_rows(<tools> <packages> <whys>): the table, row by row in three lists.
function(tarvelin_tool_rows tools_variable packages_variable whys_variable)
  file(STRINGS ${TARVELIN_TOOLS_TABLE} lines REGEX "^[^#]")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARVELIN_TOOLS_TABLE})
  set(tools)
  set(packages)
  set(whys)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^\t]+)\t([^\t]+)\t(.+)$")
      message(FATAL_ERROR "${TARVELIN_TOOLS_TABLE}: the line \"${line}\" is not a tool, a package and why, apart by tabs")
    endif()
    list(APPEND tools "${CMAKE_MATCH_1}")
    list(APPEND packages "${CMAKE_MATCH_2}")
    list(APPEND whys "${CMAKE_MATCH_3}")
  endforeach()
  set(${tools_variable} "${tools}" PARENT_SCOPE)
  set(${packages_variable} "${packages}" PARENT_SCOPE)
  set(${whys_variable} "${whys}" PARENT_SCOPE)
endfunction()

# tarvelin_tool_here(<tool> <variable>): whether the command is on the PATH, or the file (an
# absolute path or glob) is there.
function(tarvelin_tool_here tool variable)
  if(tool MATCHES "^/")
    file(GLOB found ${tool})
  else()
    find_program(found ${tool} NO_CACHE)
  endif()
  if(found)
    set(${variable} ON PARENT_SCOPE)
  else()
    set(${variable} OFF PARENT_SCOPE)
  endif()
endfunction()

function(tarvelin_tool_missing variable)
  tarvelin_tool_rows(tools packages whys)
  foreach(tool IN LISTS ARGN)
    list(FIND tools "${tool}" row)
    if(row EQUAL -1)
      message(FATAL_ERROR "${tool} is not in ${TARVELIN_TOOLS_TABLE}, the table of the tools the tests need")
    endif()
    tarvelin_tool_here("${tool}" here)
    if(NOT here)
      list(GET packages ${row} package)
      list(GET whys ${row} why)
      set(${variable} "${tool} is not installed (Debian package ${package}: ${why})" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${variable} "" PARENT_SCOPE)
endfunction()

function(tarvelin_require_every_tool)
  tarvelin_tool_rows(tools packages whys)
  set(missing)
  foreach(tool package IN ZIP_LISTS tools packages)
    tarvelin_tool_here("${tool}" here)
    if(NOT here)
      list(APPEND missing ${package})
    endif()
  endforeach()
  tarvelin_dpkg_answer(dpkg_answer)
  execute_process(COMMAND ${CMAKE_COMMAND} -DTARVELIN_DPKG_ANSWER=${dpkg_answer} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/missing_packages.cmake
    OUTPUT_VARIABLE toolchain_packages COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\n$" "" toolchain_packages "${toolchain_packages}")
  string(REPLACE "\n" ";" toolchain_packages "${toolchain_packages}")
  list(APPEND missing ${toolchain_packages})
  if(NOT missing)
    return()
  endif()
  list(REMOVE_DUPLICATES missing)
  list(SORT missing)
  list(JOIN missing " " command)
  # A package of another architecture is installed once dpkg takes that architecture too.
  set(foreign)
  if(command MATCHES ":([a-z0-9]+)")
    set(foreign " (after dpkg --add-architecture ${CMAKE_MATCH_1} and apt-get update, for the :${CMAKE_MATCH_1} ones)")
  endif()
  # The command on a line of its own, indented, which CMake prints as it is rather than wrapped.
  message(FATAL_ERROR "This build (TARVELIN_REQUIRE_TOOLS, as the ci preset sets it) runs every test and makes "
    "every machine's programs, and this machine lacks these Debian packages${foreign}; install them, "
    "as .ci/run does, and configure again:\n"
    " apt-get install --no-install-recommends ${command}\n"
    "The default preset builds without them, its tests skipped naming what each needs.")
endfunction()
