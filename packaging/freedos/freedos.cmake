# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The FreeDOS package, TARVELIN.ZIP, made by `cpack` beside the others whenever TARVELIN.COM is
# built: the FreeDOS package layout (APPINFO, BIN, DOC, SOURCE), every name 8.3, the text files
# in code page 437 with CR LF. Its members and its settings are declared here alone.
#
# Included by the build (packaging/package.cmake), it installs TARVELIN.COM into the freedos
# component; CPack's External generator stages that component and hands the folder to
# freedos_package.cmake, which completes and archives it. freedos_settings.cmake gives CPack
# this package's settings.
tarvelin_machines(dos_machines PLATFORM dos)
if(NOT dos_machines)
  return()
endif()
tarvelin_machine(${dos_machines} dos)
set(CPACK_TARVELIN_FREEDOS ${dos_freedos})
tarvelin_package_format(External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/freedos_package.cmake)
set(CPACK_TARVELIN_MANUAL_TEXT ${TARVELIN_MANUAL_TEXT})
install(FILES ${dos_output}/${dos_program} DESTINATION BIN COMPONENT freedos EXCLUDE_FROM_ALL)
