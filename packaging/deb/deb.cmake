# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The Debian package of the Linux program, where dpkg names this machine's architecture (or the
# toolchain file another's), declared here alone: the settings CPack takes from the build.
# deb_settings.cmake gives cpack the package's steps.
if(NOT package_deb)
  return()
endif()
tarvelin_package_format(DEB)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${package_debian_architecture})
# The upstream version is the program's; the Debian revision after it counts the packagings of
# that version, and changelog must name the same.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TARVELIN_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${package_description}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependency is stated from the program's imports (stated_dependency.cmake) for every
# machine, this one too: dpkg-shlibdeps finds the C library of another machine only where dpkg
# has that architecture installed, and where it is missing CPack would make the package without
# any dependency at all.
set(CPACK_DEBIAN_FILE_NAME ${package_deb})
