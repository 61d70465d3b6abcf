# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The Windows tests' own programs, built by the Windows build (platform/windows/) beside
# tarvelin.exe: the launcher that starts every run of the case table, an ordinary mingw program
# with the C runtime like any test tool, and the runtime's test, linked as the program is linked.
add_executable(launcher ${CMAKE_SOURCE_DIR}/tests/windows/launcher.cpp)
set_target_properties(launcher PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVELIN_OUTPUT_DIR})
target_compile_definitions(launcher PRIVATE NTDDI_VERSION=0x0A000006 _WIN32_WINNT=0x0A00)
target_compile_options(launcher PRIVATE -Werror)
target_link_options(launcher PRIVATE -municode -static)
# The break key tests' control: a program without a control handler, which the event must stop.
add_executable(flood ${CMAKE_SOURCE_DIR}/tests/windows/flood.cpp)
set_target_properties(flood PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVELIN_OUTPUT_DIR})
target_compile_options(flood PRIVATE -Werror)
target_link_options(flood PRIVATE -static)

add_executable(runtime_test ${CMAKE_SOURCE_DIR}/tests/windows/runtime_test.cpp)
set_target_properties(runtime_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TARVELIN_OUTPUT_DIR})
target_link_libraries(runtime_test PRIVATE tarvelin_freestanding)
tarvelin_windows_program(runtime_test RuntimeTestEntry)
