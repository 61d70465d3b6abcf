# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The packages, built with `cpack` in a build folder: the Debian package and the RPM (`cpack`) and
# the source tarball (`cpack --config CPackSourceConfig.cmake`). Two runs of the same commit give
# the same bytes: see package_settings.cmake, archive_steps.cmake and sorted_archive.cmake. A
# build for another Linux machine makes the packages its toolchain file names an architecture
# for (TARVELIN_DEBIAN_ARCHITECTURE, TARVELIN_RPM_ARCHITECTURE): a Debian package for each, an RPM
# for the 64-bit machines the RPM distributions still ship for; this machine's own packages are
# made where its packaging tools are there. Every package is made under the name
# tarvelin_offered_files() gives it (cmake/cross_builds.cmake).
tarvelin_this_machine(package)
set(CPACK_GENERATOR)
if(package_deb)
  list(APPEND CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${package_debian_architecture})
endif()
if(package_rpm)
  list(APPEND CPACK_GENERATOR RPM)
  set(CPACK_RPM_PACKAGE_ARCHITECTURE ${package_rpm_architecture})
endif()
# The Windows zips too, for each Windows machine built, and the FreeDOS package, when the DOS
# program is built: each package's members and settings in its own file.
include(${CMAKE_CURRENT_LIST_DIR}/windows_zip.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/freedos.cmake)
# The tarball for any Linux, wherever the static program is built.
include(${CMAKE_CURRENT_LIST_DIR}/linux_tarball.cmake)
set(CPACK_PACKAGE_NAME tarvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The TARVELIN developers <tarvelin@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes lists of test routes for the OSKE router")
set(CPACK_VERBATIM_VARIABLES ON)

# The Debian package. The upstream version is the program's; the Debian revision after it counts
# the packagings of that version, and packaging/changelog must name the same.
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TARVELIN_PACKAGE_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tarvelin writes up to 1000 /32 test route statements for the OSKE router to
standard output, one host address of the 10.0.0.0/8 network per line, for
redirection into a file that the router's control file includes.")
tarvelin_machines(dos_machines KIND dos)
foreach(machine IN LISTS dos_machines)
  tarvelin_machine(${machine} dos)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION " It also\nships ${dos_program}, the same program for DOS.")
endforeach()
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependency is stated from the program's imports (stated_dependency.cmake) for every
# machine, this one too: dpkg-shlibdeps finds the C library of another machine only where dpkg
# has that architecture installed, and where it is missing CPack would make the package without
# any dependency at all.
set(CPACK_DEBIAN_FILE_NAME ${package_deb})
set(CPACK_STRIP_FILES ON)

# The RPM, held to rpmlint: a summary as a sentence, the licence, a packager and a home, the
# description in lines rpmlint can show, no claim on the folders of the file system but its own
# (/usr/share/tarvelin among them, which an erase then removes), the manual page compressed, and
# the licence text and the program's copyright file as %license in /usr/share/licenses/tarvelin,
# where the RPM distributions keep them (both rpm_documentation.cmake). The rpm settings that
# make it reproducible: the build time and every file's time from SOURCE_DATE_EPOCH, one build
# host name, and none of the links by build ID under /usr/lib/.build-id, which would claim the ID
# of the program for this package.
set(CPACK_RPM_PACKAGE_RELEASE ${TARVELIN_PACKAGE_REVISION})
set(CPACK_RPM_FILE_NAME ${package_rpm})
set(CPACK_RPM_PACKAGE_SUMMARY "Writes lists of test routes for the OSKE router")
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_URL "https://tarvelin.invalid/")
set(CPACK_RPM_PACKAGE_VENDOR "The TARVELIN developers")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_RPM_CHANGELOG_FILE ${CMAKE_CURRENT_LIST_DIR}/changelog.rpm)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION /usr/share/man /usr/share/man/man1 /usr/share/licenses)
set(CPACK_RPM_USER_FILELIST "%license /usr/share/licenses/tarvelin/LICENSE" "%license /usr/share/licenses/tarvelin/copyright")
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none")

# The source tarball: exactly the files git tracks (source_files.cmake drops everything else
# from the copy); the patterns here only spare CPack from copying the build folders first.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_dir_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${package_source_tarball})
set(CPACK_SOURCE_IGNORE_FILES "^${source_dir_pattern}/build/" "^${source_dir_pattern}/\\.git(/|$)" "/node_modules/")

# Run by cpack: the time stamps from the last commit and each package's own settings, which name
# its own steps between the install into the staging folder and the making of the package, and
# after it (package_settings.cmake). The source tarball's configuration reads its own settings
# instead (source_settings.cmake): CPack writes CPackSourceConfig.cmake from the same variables,
# so the file cpack is handed reads CPack's and then names them.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_settings.cmake)
set(CPACK_SOURCE_OUTPUT_CONFIG_FILE ${CMAKE_BINARY_DIR}/CMakeFiles/CPackSourceConfig.cmake)
set(CPACK_TARVELIN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TARVELIN_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_TARVELIN_COPYRIGHT ${CMAKE_BINARY_DIR}/copyright/tarvelin)
set(CPACK_TARVELIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_TARVELIN_DOCDIR ${CMAKE_INSTALL_DOCDIR})
tarvelin_machines(web_machines KIND web)
foreach(machine IN LISTS web_machines)
  tarvelin_machine(${machine} web)
  set(CPACK_TARVELIN_PAGE ${web_program})
endforeach()
set(CPACK_TARVELIN_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_TARVELIN_STRIP ${CMAKE_STRIP})
set(CPACK_TARVELIN_READELF ${CMAKE_READELF})
# The archives are written by a script of the packaging's own (write_archive.py).
set(CPACK_TARVELIN_PYTHON ${Python3_EXECUTABLE})
include(CPack)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake CONTENT [[
# The source tarball: CPack's configuration, with the source tarball's own settings.
include("@CPACK_SOURCE_OUTPUT_CONFIG_FILE@")
set(CPACK_PROJECT_CONFIG_FILE "@CMAKE_CURRENT_LIST_DIR@/source_settings.cmake")
]] @ONLY)
