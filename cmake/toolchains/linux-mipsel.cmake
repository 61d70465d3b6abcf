# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 32-bit little-endian MIPS Linux (Debian mipsel: MIPS32 release 2): routers and embedded boards.
# Named for its byte order, as Debian names it: `uname -m` prints mips on big-endian machines (most
# routers) too, where this program cannot run; the tarball's name must not offer it to them.
set(CMAKE_SYSTEM_PROCESSOR mipsel)
set(TARVELIN_TRIPLE mipsel-linux-gnu)
set(TARVELIN_QEMU mipsel)
set(TARVELIN_DEBIAN_ARCHITECTURE mipsel)
# Left out of Debian 11's long-term support.
set(TARVELIN_DEBIAN_ROOT_RELEASE 12)
# lld refuses the absolute relocations in the C library's and libgcc's objects.
set(TARVELIN_LINKS_WITH_GNU_LD ON)
# Debian 13 has no kernel of this architecture to boot its programs on.
set(TARVELIN_KERNEL_RELEASE 12)
set(TARVELIN_KERNEL_FLAVOUR 4kc-malta)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-mipsel -M malta -cpu 24Kc)
set(TARVELIN_CONSOLE ttyS0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
