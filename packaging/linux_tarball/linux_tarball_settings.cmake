# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack through package_settings.cmake when it makes the tarball for any Linux, whose
# members linux_tarball.cmake declares: the static component alone (its members installed under
# the tarball's folder), and none of the Debian package's steps; the program stripped once
# staged (linux_tarball_strip.cmake), and the archive sorted and normalised afterwards like
# every other.
cmake_policy(VERSION 3.25)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_TARVELIN_TARBALL}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_BUILD_DIR};tarvelin;static;/")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/linux_tarball/linux_tarball_strip.cmake"
  "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/sorted_archive.cmake")
