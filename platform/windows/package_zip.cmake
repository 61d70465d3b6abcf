# Read by CPack before each package it makes (through packaging/reproducible.cmake): the Windows
# zip holds the Windows component alone (its members are declared in packaging/windows_zip.cmake)
# in a folder of its own name, and none of the Debian package's steps; the archive is sorted and
# normalised afterwards like every other.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_PACKAGE_FILE_NAME "tarvelin-${CPACK_PACKAGE_VERSION}-windows-x64")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_BUILD_DIR};tarvelin;windows;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
  # The image is stripped when it is linked; the host's strip does not know the format.
  set(CPACK_STRIP_FILES OFF)
endif()
