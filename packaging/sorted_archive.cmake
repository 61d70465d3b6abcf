# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack after it made a package. CMake's archive generators add the staged files in
# the order the file system lists them, which differs from one file system to the next, and
# they have no setting for it, nor for the members' owner, which they take from the user who runs
# cpack; the Debian generator sorts the files, but puts md5sums before control. So each package is
# written again here, with the same members and metadata, in sorted order and owned by root: the
# Debian package by dpkg-deb, the archives by write_archive.py.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/archive_steps.cmake)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(tree "${package}.members")
  file(REMOVE_RECURSE "${tree}")
  if(CPACK_GENERATOR STREQUAL "DEB")
    execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
    normalise_tree("${tree}")
    file(REMOVE "${package}")
    # dpkg-deb clamps every time stamp to SOURCE_DATE_EPOCH, as package_settings.cmake sets it.
    execute_process(
      COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${package}"
      OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
    continue()
  endif()

  file(ARCHIVE_EXTRACT INPUT "${package}" DESTINATION "${tree}")
  normalise_tree("${tree}")
  write_sorted_member_list("${tree}" "${tree}.list")
  if(CPACK_GENERATOR STREQUAL "ZIP")
    set(format zip)
    set(unpacked "${package}")
  else()
    set(format tar)
    string(REGEX REPLACE "\\.gz$" "" unpacked "${package}")
  endif()
  file(REMOVE "${package}")
  # Every member is stamped with SOURCE_DATE_EPOCH, as package_settings.cmake sets it.
  execute_process(
    COMMAND "${CPACK_TARVELIN_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/write_archive.py" ${format} "${unpacked}" "${tree}.list"
    WORKING_DIRECTORY "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  if(CPACK_GENERATOR STREQUAL "TGZ")
    # gzip -n: no name and no time stamp in the header.
    execute_process(COMMAND gzip -9n "${unpacked}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE_RECURSE "${tree}" "${tree}.list")
endforeach()
