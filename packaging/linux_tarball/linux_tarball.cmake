# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The tarball for any Linux, tarvelin-VERSION-linux-ARCH.tar.gz, ARCH as `uname -m` prints it on
# that machine, made by `cpack` beside the packages wherever the build makes the static program
# (tarvelin-static, linked against musl): one folder of the tarball's name holding the program as
# tarvelin, its manual page, this README, the licence and COPYRIGHT, the copyright file that names
# the pieces of musl (and libgcc) that the program holds. Its members and its settings are
# declared here alone.
#
# Included by the build (packaging/package.cmake), it installs the members into the static
# component; linux_tarball_settings.cmake gives CPack the tarball's settings and steps.
if(NOT TARGET tarvelin-static)
  return()
endif()
tarvelin_this_machine(this)
set(CPACK_TARVELIN_TARBALL ${this_tarball})
install(PROGRAMS $<TARGET_FILE:tarvelin-static> DESTINATION ${CPACK_TARVELIN_TARBALL} RENAME tarvelin
  COMPONENT static EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/tarvelin.1 ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  DESTINATION ${CPACK_TARVELIN_TARBALL} COMPONENT static EXCLUDE_FROM_ALL)
install(FILES ${CMAKE_BINARY_DIR}/copyright/tarvelin-static DESTINATION ${CPACK_TARVELIN_TARBALL} RENAME COPYRIGHT
  COMPONENT static EXCLUDE_FROM_ALL)
tarvelin_package_format(TGZ)
