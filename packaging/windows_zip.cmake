# The Windows zip's contents, declared here alone: each member is installed into the windows
# component from this list, and the list is written to windows_zip_members.txt in the build
# folder, from which the package test (tests/windows/package_test.py) knows what the zip must
# hold, byte for byte. CPack's settings for the zip are in platform/windows/package_zip.cmake.
if(NOT TARGET windows_build)
  return()
endif()
# Pairs of the file and its name in the zip; the programs for other machines when they are built.
set(zip_members
  ${CMAKE_BINARY_DIR}/windows/tarvelin.exe tarvelin.exe
  ${CMAKE_SOURCE_DIR}/README.md README.md
  ${CMAKE_SOURCE_DIR}/LICENSE LICENSE
  # The copyright file names what the link takes in from libgcc and mingw-w64's kernel32.
  ${CMAKE_SOURCE_DIR}/packaging/copyright COPYRIGHT)
if(TARGET dos_build)
  list(APPEND zip_members ${CMAKE_BINARY_DIR}/TARVELIN.COM TARVELIN.COM)
endif()
if(TARGET wasm32_build)
  list(APPEND zip_members ${CMAKE_BINARY_DIR}/tarvelin.html tarvelin.html)
endif()

set(manifest)
while(zip_members)
  list(POP_FRONT zip_members file name)
  install(FILES ${file} DESTINATION . RENAME ${name} COMPONENT windows EXCLUDE_FROM_ALL)
  string(APPEND manifest "${name}\t${file}\n")
endwhile()
file(WRITE ${CMAKE_BINARY_DIR}/windows_zip_members.txt "${manifest}")
# The zip (platform/windows/package_zip.cmake) is installed from this build folder.
set(CPACK_TARVELIN_BUILD_DIR ${CMAKE_BINARY_DIR})
