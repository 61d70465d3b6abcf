# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Read by cpack through package_settings.cmake when it makes the FreeDOS package, whose member
# freedos.cmake declares: the freedos component alone, at the root of the archive, and none of
# the other packages' steps; freedos_package.cmake completes and archives it.
cmake_policy(VERSION 3.25)
set(CPACK_PACKAGE_FILE_NAME "${CPACK_TARVELIN_FREEDOS}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_BUILD_DIR};tarvelin;freedos;/")
set(CPACK_PACKAGING_INSTALL_PREFIX "/")
set(CPACK_PRE_BUILD_SCRIPTS "")
set(CPACK_POST_BUILD_SCRIPTS "")
# The image is linked bare; the host's strip does not know the format.
set(CPACK_STRIP_FILES OFF)
