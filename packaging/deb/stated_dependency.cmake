# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack before each Debian package is made: the dependency is stated from the
# program's imports, whether dpkg-shlibdeps is here or not (nor could it see another machine's C
# library, unless dpkg had that architecture installed). The
# program may need the C library alone, and needs the release that brought the newest symbol
# version it takes from it, as the C library's symbols file says for every symbol.
cmake_policy(VERSION 3.25)
include(${CPACK_TARVELIN_PACKAGING_DIR}/staged_program.cmake)
staged_root(root)
# In the C locale, whatever the builder's: the words around the tags and versions read here are
# translated.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env --unset=LANGUAGE LC_ALL=C
          "${CPACK_TARVELIN_READELF}" --wide --dynamic --dyn-syms "${root}/bin/tarvelin"
  OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${elf}")
list(LENGTH needed libraries)
if(NOT libraries EQUAL 1 OR NOT needed MATCHES "\\[libc\\.so\\.6\\]")
  message(FATAL_ERROR "The program must need the C library alone, and needs: ${needed}")
endif()
string(REGEX MATCHALL "@GLIBC_[0-9.]+" versions "${elf}")
set(newest 0)
foreach(version IN LISTS versions)
  string(REPLACE "@GLIBC_" "" version "${version}")
  if(version VERSION_GREATER newest)
    set(newest ${version})
  endif()
endforeach()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= ${newest})")
