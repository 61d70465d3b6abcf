# The Debian package, built with `cpack` in a build folder.
set(CPACK_GENERATOR DEB)
# The Windows zip too, when tarvelin.exe is built (platform/windows/).
if(TARGET tarvelin_exe)
  list(APPEND CPACK_GENERATOR ZIP)
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/platform/windows/package_zip.cmake)
endif()
set(CPACK_PACKAGE_NAME tarvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TARVELIN developers <tarvelin@packages.invalid>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes lists of test routes for the OSKE router")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "tarvelin writes up to 1000 /32 test route statements for the OSKE router to
standard output, one host address of the 10.0.0.0/8 network per line, for
redirection into a file that the router's control file includes. It also
ships TARVELIN.COM, the same program for DOS.")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian wants a copyright file and a changelog beside the documentation, and the manual page
# and changelog compressed, with no time stamp in them: in the package only.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_documentation.cmake)
set(CPACK_TARVELIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_TARVELIN_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_TARVELIN_MANDIR ${CMAKE_INSTALL_MANDIR})
include(CPack)
