# Read by CPack before each package it makes (through packaging/reproducible.cmake): the FreeDOS
# package holds the freedos component alone, at the root of the archive, and none of the other
# packages' steps; freedos_package.cmake makes the archive.
if(CPACK_GENERATOR STREQUAL "External")
  set(CPACK_PACKAGE_FILE_NAME TARVELIN)
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_FREEDOS_BUILD_DIR};tarvelin;freedos;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PRE_BUILD_SCRIPTS "")
  set(CPACK_POST_BUILD_SCRIPTS "")
  # The image is linked bare; the host's strip does not know the format.
  set(CPACK_STRIP_FILES OFF)
endif()
