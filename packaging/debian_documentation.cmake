# Runs inside CPack after the install into its staging folder, before the package is made.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/tarvelin")
  set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
set(doc "${root}/${CPACK_TARVELIN_DOCDIR}")
file(COPY "${CPACK_TARVELIN_PACKAGING_DIR}/copyright" "${CPACK_TARVELIN_PACKAGING_DIR}/changelog" DESTINATION "${doc}")
# The program is linked statically on purpose (see the top-level CMakeLists.txt); lintian is told.
file(COPY "${CPACK_TARVELIN_PACKAGING_DIR}/lintian-overrides" DESTINATION "${root}/share/lintian/overrides")
file(RENAME "${root}/share/lintian/overrides/lintian-overrides" "${root}/share/lintian/overrides/tarvelin")
foreach(file "${doc}/changelog" "${root}/${CPACK_TARVELIN_MANDIR}/man1/tarvelin.1")
  execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
