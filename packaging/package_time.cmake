# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack before it makes any package: every time stamp in the packages is the time of the
# last commit (as a source release records it, where there is no git), unless SOURCE_DATE_EPOCH
# already says otherwise: the Debian generator reads it from the environment,
# normalise_staging.cmake sets the staged files to it.
cmake_policy(VERSION 3.25)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  include("${CPACK_TARVELIN_PACKAGING_DIR}/source_release.cmake")
  tarvelin_source_release("${CPACK_TARVELIN_SOURCE_DIR}" files commit_time)
  set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
endif()
# A ZIP member's time is stored as local time: the same everywhere only in one time zone.
set(ENV{TZ} UTC)
