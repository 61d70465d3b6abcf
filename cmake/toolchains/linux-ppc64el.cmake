# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 64-bit little-endian POWER Linux (Debian ppc64el, RPM ppc64le: POWER8 and later).
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(TARVELIN_TRIPLE powerpc64le-linux-gnu)
set(TARVELIN_QEMU ppc64le)
set(TARVELIN_DEBIAN_ARCHITECTURE ppc64el)
# Left out of Debian 11's long-term support.
set(TARVELIN_DEBIAN_ROOT_RELEASE 12)
set(TARVELIN_RPM_ARCHITECTURE ppc64le)
set(TARVELIN_KERNEL_RELEASE 13)
set(TARVELIN_KERNEL_FLAVOUR powerpc64le)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-ppc64 -M pseries -cpu power9)
set(TARVELIN_CONSOLE hvc0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
