# The FreeDOS package, TARVELIN.ZIP, made by `cpack` beside the others whenever TARVELIN.COM is
# built: the FreeDOS package layout (APPINFO, BIN, DOC, SOURCE), every name 8.3, the text files
# in code page 437 with CR LF. CPack's External generator stages the freedos component and hands
# the folder to freedos_package.cmake, which completes and archives it; freedos_settings.cmake
# gives that generator its own file name and component, as reproducible.cmake reads it.
if(NOT TARGET dos_build)
  return()
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
list(APPEND CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/freedos_package.cmake)
set(CPACK_TARVELIN_FREEDOS_CONFIG ${CMAKE_CURRENT_LIST_DIR}/freedos_settings.cmake)
set(CPACK_TARVELIN_FREEDOS_BUILD_DIR ${CMAKE_BINARY_DIR})
set(CPACK_TARVELIN_PYTHON ${Python3_EXECUTABLE})
install(FILES ${CMAKE_BINARY_DIR}/TARVELIN.COM DESTINATION BIN COMPONENT freedos EXCLUDE_FROM_ALL)
