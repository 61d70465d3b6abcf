# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 32-bit little-endian MIPS Linux (Debian mipsel: MIPS32 release 2): routers and embedded boards.
set(CMAKE_SYSTEM_PROCESSOR mips)
set(TARVELIN_TRIPLE mipsel-linux-gnu)
set(TARVELIN_QEMU mipsel)
set(TARVELIN_DEBIAN_ARCHITECTURE mipsel)
# lld refuses the absolute relocations in the C library's and libgcc's objects.
set(TARVELIN_LINKS_WITH_GNU_LD ON)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
