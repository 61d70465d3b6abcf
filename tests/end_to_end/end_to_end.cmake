# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The built program run as a user runs it, case by case from one table, with the answers of the
# C library it was linked against where they differ.
set(case_options)
if(TARVELIN_SANITIZE)
  list(APPEND case_options --no-memory-limits)
endif()
if(TARVELIN_C_LIBRARY STREQUAL "musl")
  list(APPEND case_options --musl)
endif()
add_test(NAME end_to_end
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/end_to_end/run_cases.py $<TARGET_FILE:tarvelin> ${case_options})
