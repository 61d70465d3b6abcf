# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Included by the steps that CPack runs between the install into its staging folder and the
# making of a package.

# Sets the variable to the staging folder that holds bin/tarvelin: some generators stage under
# the install prefix and some without it.
function(staged_root variable)
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
  if(NOT EXISTS "${root}/bin/tarvelin")
    set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  endif()
  set(${variable} "${root}" PARENT_SCOPE)
endfunction()

# Strips the staged program of the sections that only tell how it was built, which the packages
# leave out.
function(strip_build_notes root)
  execute_process(
    COMMAND "${CPACK_TARVELIN_STRIP}" --remove-section=.comment --remove-section=.note "${root}/bin/tarvelin"
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
