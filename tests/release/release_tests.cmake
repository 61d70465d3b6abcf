# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The tests of the release and its packages: the sources' licences, the copyright files' writer,
# installation and the packages, and the release's files.

# Every source file's copyright and licence, as the REUSE tool reads them. The sources are the
# same whichever build reads them, so the sanitizers' build leaves them to the plain one.
if(NOT TARVELIN_SANITIZE)
  tarvelin_runner_test(NAME reuse_lint
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/release/reuse_lint.py ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
endif()

# The copyright files' writer reads the maps of lld 14 and 19 and of GNU ld, in any language and
# from any folder, and names each piece by the package that owns it, or stops.
tarvelin_runner_test(NAME package_copyright
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/release/package_copyright_test.py ${CMAKE_SOURCE_DIR})

# Installation and the Debian package.
if(TARVELIN_PACKAGE_TESTS)
  include(${CMAKE_CURRENT_LIST_DIR}/package_test.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/release_files.cmake)
endif()
