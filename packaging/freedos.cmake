# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The FreeDOS package, TARVELIN.ZIP, made by `cpack` beside the others whenever TARVELIN.COM is
# built: the FreeDOS package layout (APPINFO, BIN, DOC, SOURCE), every name 8.3, the text files
# in code page 437 with CR LF. Its members and its settings are declared here alone.
#
# Included by the build (packaging/package.cmake), it installs TARVELIN.COM into the freedos
# component; CPack's External generator stages that component and hands the folder to
# freedos_package.cmake, which completes and archives it. Read by CPack through the dispatcher
# (package_settings.cmake) when it makes this package, it gives the settings.
get_property(role GLOBAL PROPERTY CMAKE_ROLE)
if(role STREQUAL "CPACK")
  # The freedos component alone, at the root of the archive, and none of the other packages'
  # steps.
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_TARVELIN_FREEDOS}")
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_BUILD_DIR};tarvelin;freedos;/")
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PRE_BUILD_SCRIPTS "")
  set(CPACK_POST_BUILD_SCRIPTS "")
  # The image is linked bare; the host's strip does not know the format.
  set(CPACK_STRIP_FILES OFF)
  return()
endif()

tarvelin_machines(dos_machines KIND dos)
if(NOT dos_machines)
  return()
endif()
tarvelin_machine(${dos_machines} dos)
set(CPACK_TARVELIN_FREEDOS ${dos_freedos})
find_package(Python3 REQUIRED COMPONENTS Interpreter)
list(APPEND CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/freedos_package.cmake)
set(CPACK_TARVELIN_PYTHON ${Python3_EXECUTABLE})
set(CPACK_TARVELIN_MANUAL_TEXT ${TARVELIN_MANUAL_TEXT})
install(FILES ${dos_output}/${dos_program} DESTINATION BIN COMPONENT freedos EXCLUDE_FROM_ALL)
