# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 32-bit ARM Linux with hardware floating point (Debian armhf's ABI and C library), the program's
# own code built for ARMv6 with VFPv2 in ARM state, as Raspberry Pi OS builds its armhf packages,
# so that it runs on the ARMv6 Pis (1, Zero) too: clang's default for the triple is ARMv7 Thumb-2.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TARVELIN_TRIPLE arm-linux-gnueabihf)
set(TARVELIN_QEMU arm)
set(TARVELIN_DEBIAN_ARCHITECTURE armhf)
set(CMAKE_C_FLAGS_INIT "-march=armv6 -mfpu=vfp -mfloat-abi=hard -marm")
set(CMAKE_CXX_FLAGS_INIT "-march=armv6 -mfpu=vfp -mfloat-abi=hard -marm")
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
