# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 64-bit little-endian MIPS Linux (Debian mips64el: MIPS64 release 2, the N64 ABI).
# Named for its byte order, as Debian names it: `uname -m` prints mips64 on big-endian machines (most
# routers) too, where this program cannot run; the tarball's name must not offer it to them.
set(CMAKE_SYSTEM_PROCESSOR mips64el)
set(TARVELIN_TRIPLE mips64el-linux-gnuabi64)
set(TARVELIN_QEMU mips64el)
set(TARVELIN_DEBIAN_ARCHITECTURE mips64el)
# Left out of Debian 11's long-term support.
set(TARVELIN_DEBIAN_ROOT_RELEASE 12)
set(TARVELIN_MUSL_TRIPLE mips64el-linux-musl)
# lld refuses the absolute relocations in the C library's and libgcc's objects.
set(TARVELIN_LINKS_WITH_GNU_LD ON)
# The plugin generates code for a static program without position independence, and GNU ld's
# stubs from such code into the C library's position-independent code hold 32-bit addresses,
# which the static program's 64-bit ones overflow: it would crash at its first call of the C
# library.
set(TARVELIN_WITHOUT_LINK_TIME_OPTIMISATION ON)
# Debian 13 has no kernel of this architecture to boot its programs on.
set(TARVELIN_KERNEL_RELEASE 12)
set(TARVELIN_KERNEL_FLAVOUR 5kc-malta)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-mips64el -M malta -cpu 5KEc)
set(TARVELIN_CONSOLE ttyS0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
