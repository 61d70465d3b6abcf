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
# component; read by CPack through the dispatcher (package_settings.cmake) when it makes the
# tarball, it gives the settings; run by CPack once the members are staged, it strips the program
# as the packages' programs are stripped.
get_property(role GLOBAL PROPERTY CMAKE_ROLE)
if(role STREQUAL "CPACK" AND DEFINED CPACK_TEMPORARY_INSTALL_DIRECTORY)
  execute_process(
    COMMAND "${CPACK_TARVELIN_STRIP}" --strip-all --remove-section=.comment --remove-section=.note
            "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_TARVELIN_TARBALL}/tarvelin"
    COMMAND_ERROR_IS_FATAL ANY)
  return()
elseif(role STREQUAL "CPACK")
  # The static component alone (its members installed under the tarball's folder), and none of
  # the Debian package's steps; the archive is sorted and normalised afterwards like every other.
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_TARVELIN_TARBALL}")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_BUILD_DIR};tarvelin;static;/")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/linux_tarball.cmake"
    "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
  return()
endif()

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
list(APPEND CPACK_GENERATOR TGZ)
