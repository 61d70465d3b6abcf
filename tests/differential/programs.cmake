# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The host twin of the differential runs: it answers for this machine's core, against the 16-bit
# core of DIFFCORE.COM on the host (tests/dos/), and as the other Linux machines' own core under
# qemu-user (tests/cross/). It is built by the host's build and by each other Linux machine's, and
# lands in tests/ of the build folder, beside the unit tests' programs.
add_executable(differential_host ${CMAKE_CURRENT_LIST_DIR}/differential_host.cpp)
target_include_directories(differential_host PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(differential_host PRIVATE tarvelin_core tarvelin_posix)
set_target_properties(differential_host PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
