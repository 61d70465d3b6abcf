# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack after it copied the source folder into its staging folder: the source tarball
# holds exactly the files git tracks, whatever else lies in the checkout, and the list of them
# with their commit's time (source_release.cmake), so that it builds and packages without git.
cmake_policy(VERSION 3.25)
include("${CPACK_TARVELIN_PACKAGING_DIR}/source_release.cmake")
tarvelin_source_release("${CPACK_TARVELIN_SOURCE_DIR}" tracked time)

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
tarvelin_write_source_release("${root}" "${tracked}" ${time})
# Folders that held only untracked files.
execute_process(COMMAND find "${root}" -mindepth 1 -type d -empty -delete COMMAND_ERROR_IS_FATAL ANY)
