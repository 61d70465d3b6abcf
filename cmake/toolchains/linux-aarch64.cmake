# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 64-bit ARM Linux (Debian arm64, RPM aarch64): the Raspberry Pi 3 and later, ARM laptops and
# servers.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TARVELIN_TRIPLE aarch64-linux-gnu)
set(TARVELIN_QEMU aarch64)
set(TARVELIN_DEBIAN_ARCHITECTURE arm64)
set(TARVELIN_RPM_ARCHITECTURE aarch64)
set(TARVELIN_KERNEL_RELEASE 13)
set(TARVELIN_KERNEL_FLAVOUR cloud-arm64)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-aarch64 -M virt -cpu cortex-a53)
set(TARVELIN_CONSOLE ttyAMA0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
