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
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
