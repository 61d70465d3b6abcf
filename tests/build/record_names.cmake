# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# No build file outside the machine record names a machine, a product file or a package: the
# names looked for are the record's own (tarvelin_recorded_names()).
tarvelin_recorded_names(recorded_machines recorded_architectures recorded_files)
add_test(NAME record_names
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/record_names.py ${CMAKE_SOURCE_DIR} --project ${PROJECT_NAME}
    --machines ${recorded_machines} --architectures ${recorded_architectures} --files ${recorded_files})
