# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The command the README and the manual page give for checking a download, with GNU's tools and
# with BusyBox's.
tarvelin_runner_test(NAME download_check
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/documents/download_check.py ${CMAKE_SOURCE_DIR}/README.md
    ${CMAKE_BINARY_DIR}/tarvelin.1)

# The README: its size, its example against the program, its distributions against the C library
# floors, and, where the build makes the release, its download table against the release's files.
tarvelin_glibc_floors(floors)
list(TRANSFORM floors PREPEND "--floor;")
set(readme_arguments ${floors})
if(TARVELIN_PACKAGE_TESTS)
  tarvelin_release_files(release_files)
  list(APPEND readme_arguments --files ${release_files})
endif()
tarvelin_runner_test(NAME readme
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/documents/readme_test.py ${CMAKE_SOURCE_DIR}/README.md
    ${CMAKE_SOURCE_DIR}/doc/DOWNLOADS.md $<TARGET_FILE:tarvelin> ${readme_arguments})

# The documents' lists of the machines against the record, and every pin read by a machine.
include(${CMAKE_CURRENT_LIST_DIR}/record_documents.cmake)
