# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack through package_settings.cmake when it makes the Debian package, whose settings
# deb.cmake gives: its steps between the install into the staging folder and the making of the
# package (its documentation, its stated dependency, the staged files' times), and the archive
# sorted afterwards.
cmake_policy(VERSION 3.25)
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/deb/debian_documentation.cmake"
  "${CPACK_TARVELIN_PACKAGING_DIR}/deb/stated_dependency.cmake" "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/sorted_archive.cmake")
