# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack through package_settings.cmake when it makes the RPM, whose settings rpm.cmake
# gives: its steps between the install into the staging folder and the making of the package (its
# documentation, the staged files' times). rpmbuild writes the RPM in its own order, from its own
# list of the files, so no step sorts it afterwards.
cmake_policy(VERSION 3.25)
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/rpm/rpm_documentation.cmake"
  "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
set(CPACK_POST_BUILD_SCRIPTS "")
