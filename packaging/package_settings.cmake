# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack before it makes each package of CPackConfig.cmake (the source tarball has its
# own, source_settings.cmake): the time stamps (package_time.cmake), then the package's own
# settings and steps, each package named by its generator, each step a script of its own. The
# Debian package and the RPM take the settings package.cmake gave; the Windows zips (ZIP), the
# FreeDOS package (External) and the tarball for any Linux (TGZ) theirs from their own file.
cmake_policy(VERSION 3.25)
include("${CPACK_TARVELIN_PACKAGING_DIR}/package_time.cmake")
set(packaging "${CPACK_TARVELIN_PACKAGING_DIR}")
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PRE_BUILD_SCRIPTS "${packaging}/deb/debian_documentation.cmake" "${packaging}/deb/stated_dependency.cmake"
    "${packaging}/normalise_staging.cmake")
  set(CPACK_POST_BUILD_SCRIPTS "${packaging}/sorted_archive.cmake")
elseif(CPACK_GENERATOR STREQUAL "RPM")
  # rpmbuild writes the RPM in its own order, from its own list of the files.
  set(CPACK_PRE_BUILD_SCRIPTS "${packaging}/rpm/rpm_documentation.cmake" "${packaging}/normalise_staging.cmake")
  set(CPACK_POST_BUILD_SCRIPTS "")
elseif(CPACK_GENERATOR STREQUAL "ZIP")
  include("${packaging}/windows_zip/windows_zip_settings.cmake")
elseif(CPACK_GENERATOR STREQUAL "External")
  include("${packaging}/freedos/freedos_settings.cmake")
elseif(CPACK_GENERATOR STREQUAL "TGZ")
  include("${packaging}/linux_tarball/linux_tarball_settings.cmake")
endif()
