# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack through package_settings.cmake when it makes the Windows zips, whose members
# windows_zip.cmake declares: each machine's component in a zip of its own, and none of the
# Debian package's steps; the archive is sorted and normalised afterwards like every other.
cmake_policy(VERSION 3.25)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_BUILD_DIR};tarvelin;ALL;/")
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL)
foreach(zip IN LISTS CPACK_TARVELIN_WINDOWS_ZIPS)
  string(REPLACE "=" ";" zip "${zip}")
  list(POP_FRONT zip machine file_name)
  list(APPEND CPACK_COMPONENTS_ALL ${machine})
  string(TOUPPER ${machine} component)
  set(CPACK_ARCHIVE_${component}_FILE_NAME "${file_name}")
endforeach()
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
# The image is stripped when it is linked; the host's strip does not know the format.
set(CPACK_STRIP_FILES OFF)
set(CPACK_POST_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/sorted_archive.cmake")
