# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 32-bit PC Linux (Debian i386: the i686 with its x87, and no SSE2 taken for granted).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVELIN_TRIPLE i686-linux-gnu)
set(TARVELIN_QEMU i386)
set(TARVELIN_DEBIAN_ARCHITECTURE i386)
set(TARVELIN_MUSL_TRIPLE i386-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
