# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack before it makes each package of CPackConfig.cmake (the source tarball has its
# own, source/source_settings.cmake): the time stamps (package_time.cmake), then the settings
# and steps of the package's format, which its folder's <format>_settings.cmake gives and
# tarvelin_package_format() named for the format's generator (package.cmake).
cmake_policy(VERSION 3.25)
include("${CPACK_TARVELIN_PACKAGING_DIR}/package_time.cmake")
# A generator that no format of this build named would make a package without any of the steps
# that make it whole and reproducible.
if(NOT DEFINED CPACK_TARVELIN_${CPACK_GENERATOR}_SETTINGS)
  message(FATAL_ERROR "This build makes no package with the CPack generator ${CPACK_GENERATOR}.")
endif()
include("${CPACK_TARVELIN_${CPACK_GENERATOR}_SETTINGS}")
