# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 32-bit Windows, from XP on, and Windows on ARM, which runs 32-bit x86 programs by emulation.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVELIN_TRIPLE i686-w64-mingw32)
set(TARVELIN_MINGW_PACKAGE g++-mingw-w64-i686)
# As Windows names it, in the zip's name.
set(TARVELIN_WINDOWS_ARCHITECTURE x86)
include(${CMAKE_CURRENT_LIST_DIR}/shared/windows.cmake)
