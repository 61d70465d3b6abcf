# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack before it makes the source tarball (CPackSourceConfig.cmake, package.cmake): the
# time stamps, and its steps: exactly the files git tracks (source_files.cmake), then the
# staged files and the archive as every package's.
cmake_policy(VERSION 3.25)
include("${CPACK_TARVELIN_PACKAGING_DIR}/package_time.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/source/source_files.cmake"
  "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
set(CPACK_POST_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/sorted_archive.cmake")
