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
# XP's own floor is the Pentium, and it still runs on PCs without the Pentium Pro's instructions
# (the Pentium MMX, the K6-2, the VIA C3), where Debian's compiler, which builds for the Pentium
# Pro, would stop the program at its first conditional move. Tuned for today's processors all
# the same. The image test holds every instruction of the image to the Pentium.
set(CMAKE_CXX_FLAGS_INIT "-march=i586 -mtune=generic")
