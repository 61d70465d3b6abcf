# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The dispatcher: read by cpack before it makes each package. Every time stamp in the packages
# is the time of the last commit, unless SOURCE_DATE_EPOCH already says otherwise: the Debian
# generator reads it from the environment, normalise_staging.cmake sets the staged files to it.
# Then the settings of the package this generator makes, from that package's own file: the
# Windows zips (ZIP), the FreeDOS package (External) and the tarball for any Linux (TGZ, but not
# the source tarball's, whose configuration names the folders it copies); the Debian package,
# the RPM and the source tarball take the settings package.cmake gave.
cmake_policy(VERSION 3.25)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(
    COMMAND git -C "${CPACK_TARVELIN_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE git_failed ERROR_QUIET)
  if(git_failed OR NOT commit_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "The packages take their time stamps from the last commit, and git finds none "
      "in ${CPACK_TARVELIN_SOURCE_DIR}: set SOURCE_DATE_EPOCH (seconds since 1970) instead.")
  endif()
  set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
# A ZIP member's time is stored as local time: the same everywhere only in one time zone.
set(ENV{TZ} UTC)
if(CPACK_GENERATOR STREQUAL "ZIP")
  include("${CPACK_TARVELIN_PACKAGING_DIR}/windows_zip.cmake")
elseif(CPACK_GENERATOR STREQUAL "External")
  include("${CPACK_TARVELIN_PACKAGING_DIR}/freedos.cmake")
elseif(CPACK_GENERATOR STREQUAL "TGZ" AND NOT DEFINED CPACK_INSTALLED_DIRECTORIES)
  include("${CPACK_TARVELIN_PACKAGING_DIR}/linux_tarball.cmake")
endif()
