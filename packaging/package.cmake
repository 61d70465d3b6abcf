# The packages, built with `cpack` in a build folder: the Debian package (`cpack`) and the source
# tarball (`cpack --config CPackSourceConfig.cmake`). Two runs of the same commit give the same
# bytes: see reproducible.cmake, normalise_staging.cmake and sorted_archive.cmake.
set(CPACK_GENERATOR DEB)
# The Windows zip too, when tarvelin.exe is built (platform/windows/); reproducible.cmake reads
# its settings.
if(TARGET windows_build)
  list(APPEND CPACK_GENERATOR ZIP)
  set(CPACK_TARVELIN_ZIP_CONFIG ${CMAKE_SOURCE_DIR}/platform/windows/package_zip.cmake)
endif()
set(CPACK_PACKAGE_NAME tarvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The TARVELIN developers <tarvelin@packages.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes lists of test routes for the OSKE router")
set(CPACK_VERBATIM_VARIABLES ON)

# The Debian package. The upstream version is the program's; the Debian revision after it counts
# the packagings of that version, and packaging/changelog must name the same.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tarvelin writes up to 1000 /32 test route statements for the OSKE router to
standard output, one host address of the 10.0.0.0/8 network per line, for
redirection into a file that the router's control file includes. It also
ships TARVELIN.COM, the same program for DOS.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)

# The source tarball: exactly the files git tracks (source_files.cmake drops everything else
# from the copy); the patterns here only spare CPack from copying the build folders first.
string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" source_dir_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tarvelin-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES "^${source_dir_pattern}/build/" "^${source_dir_pattern}/\\.git(/|$)" "/node_modules/")

# Run by cpack: the time stamps from the last commit; between the install into the staging folder
# and the making of each package, what that package needs; after it, the archives sorted.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/reproducible.cmake)
set(CPACK_PRE_BUILD_SCRIPTS
  ${CMAKE_CURRENT_LIST_DIR}/debian_documentation.cmake
  ${CMAKE_CURRENT_LIST_DIR}/source_files.cmake
  ${CMAKE_CURRENT_LIST_DIR}/normalise_staging.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sorted_archive.cmake)
set(CPACK_TARVELIN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_TARVELIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_TARVELIN_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_TARVELIN_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_TARVELIN_STRIP ${CMAKE_STRIP})
include(CPack)
