# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 64-bit Windows, from Vista on.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVELIN_TRIPLE x86_64-w64-mingw32)
set(TARVELIN_MINGW_PACKAGE g++-mingw-w64-x86-64)
# As Windows names it, in the zip's name.
set(TARVELIN_WINDOWS_ARCHITECTURE x64)
include(${CMAKE_CURRENT_LIST_DIR}/shared/windows.cmake)
