# Included by the steps that CPack runs between the install into its staging folder and the
# making of a package. Some generators stage under the install prefix and some without it:
# `root` is the staging folder that holds bin/tarvelin either way.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/tarvelin")
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()

# The sections that only tell how the program was built, which the packages leave out.
function(strip_build_notes)
  execute_process(
    COMMAND "${CPACK_TARVELIN_STRIP}" --remove-section=.comment --remove-section=.note "${root}/bin/tarvelin"
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
