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
# tarvelin_offered_files() gives it (cmake/product_names.cmake).
#
# Each package format is a folder of its own beside this file, named in the list of formats
# below; this file and the files beside it hold what the formats share.
tarvelin_this_machine(package)
set(CPACK_GENERATOR)
set(CPACK_PACKAGE_NAME tarvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The TARVELIN developers <tarvelin@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes lists of test routes for the OSKE router")
set(CPACK_VERBATIM_VARIABLES ON)

# What the Debian package and the RPM say of the program.
set(package_description "tarvelin writes up to 1000 /32 test route statements for the OSKE router to
standard output, one host address of the 10.0.0.0/8 network per line, for
redirection into a file that the router's control file includes.")
tarvelin_machines(dos_machines PLATFORM dos)
foreach(machine IN LISTS dos_machines)
  tarvelin_machine(${machine} dos)
  string(APPEND package_description " It also\nships ${dos_program}, the same program for DOS.")
endforeach()
# The programs are stripped in every package but those whose format the host's strip does not know.
set(CPACK_STRIP_FILES ON)

# tarvelin_package_format(<generator>): called by a format's own file (<format>/<format>.cmake)
# where the build makes that format's packages: cpack makes them with the CPack generator
# <generator>, and reads the format's settings from <format>_settings.cmake beside that file
# first (package_settings.cmake).
function(tarvelin_package_format generator)
  get_filename_component(format ${CMAKE_CURRENT_LIST_DIR} NAME)
  set(CPACK_GENERATOR ${CPACK_GENERATOR} ${generator} PARENT_SCOPE)
  set(CPACK_TARVELIN_${generator}_SETTINGS ${CMAKE_CURRENT_LIST_DIR}/${format}_settings.cmake PARENT_SCOPE)
endfunction()

# The list of formats, each declared in its own folder, members and settings alike: the Debian
# package and the RPM of the Linux program, the Windows zips, for each Windows machine built, the
# FreeDOS package, when the DOS program is built, and the tarball for any Linux, wherever the
# static program is built.
foreach(format deb rpm windows_zip freedos linux_tarball)
  include(${CMAKE_CURRENT_LIST_DIR}/${format}/${format}.cmake)
endforeach()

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
tarvelin_machines(wasm_machines PLATFORM wasm)
foreach(machine IN LISTS wasm_machines)
  tarvelin_machine(${machine} wasm)
  set(CPACK_TARVELIN_PAGE ${wasm_program})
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
set(CPACK_PROJECT_CONFIG_FILE "@CMAKE_CURRENT_LIST_DIR@/source/source_settings.cmake")
]] @ONLY)
