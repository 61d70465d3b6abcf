# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack after it copied the source folder into its staging folder: the source tarball
# holds exactly the files git tracks, whatever else lies in the checkout.
cmake_policy(VERSION 3.25)
if(NOT CPACK_PACKAGE_FILE_NAME STREQUAL CPACK_SOURCE_PACKAGE_FILE_NAME)
  return()
endif()
execute_process(
  COMMAND git -C "${CPACK_TARVELIN_SOURCE_DIR}" ls-files --cached
  OUTPUT_VARIABLE tracked RESULT_VARIABLE git_failed)
if(git_failed)
  message(FATAL_ERROR "The source tarball holds the files git tracks, and git cannot list them in "
    "${CPACK_TARVELIN_SOURCE_DIR}.")
endif()
string(REGEX REPLACE "\n$" "" tracked "${tracked}")
string(REPLACE "\n" ";" tracked "${tracked}")

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
file(GLOB_RECURSE staged RELATIVE "${root}" "${root}/*")
foreach(file IN LISTS staged)
  if(NOT file IN_LIST tracked)
    file(REMOVE "${root}/${file}")
  endif()
endforeach()
foreach(file IN LISTS tracked)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "The source tarball would lack the tracked file ${file}.")
  endif()
endforeach()
# Folders that held only untracked files.
execute_process(COMMAND find "${root}" -mindepth 1 -type d -empty -delete COMMAND_ERROR_IS_FATAL ANY)
