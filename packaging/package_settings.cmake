# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The dispatcher: read by cpack before it makes each package. Every time stamp in the packages
# is the time of the last commit (as a source release records it, where there is no git), unless
# SOURCE_DATE_EPOCH already says otherwise: the Debian
# generator reads it from the environment, normalise_staging.cmake sets the staged files to it.
# Then the settings of the package this generator makes, from that package's own file: the
# Windows zips (ZIP), the FreeDOS package (External) and the tarball for any Linux (TGZ, but not
# the source tarball's, whose configuration names the folders it copies); the Debian package,
# the RPM and the source tarball take the settings package.cmake gave.
cmake_policy(VERSION 3.25)
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  include("${CPACK_TARVELIN_PACKAGING_DIR}/source_release.cmake")
  tarvelin_source_release("${CPACK_TARVELIN_SOURCE_DIR}" files commit_time)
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
