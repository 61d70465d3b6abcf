# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 64-bit IBM Z Linux (Debian s390x, RPM s390x): big-endian, the machine that proves the core
# keeps no byte order of its own.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TARVELIN_TRIPLE s390x-linux-gnu)
set(TARVELIN_QEMU s390x)
set(TARVELIN_DEBIAN_ARCHITECTURE s390x)
# Left out of Debian 11's long-term support.
set(TARVELIN_DEBIAN_ROOT_RELEASE 12)
set(TARVELIN_RPM_ARCHITECTURE s390x)
# lld learns s390x after LLVM 14.
set(TARVELIN_LINKS_WITH_GNU_LD ON)
set(TARVELIN_KERNEL_RELEASE 13)
set(TARVELIN_KERNEL_FLAVOUR s390x)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-s390x -M s390-ccw-virtio)
set(TARVELIN_CONSOLE ttysclp0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
