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
# The shipped program, whose start-up code and C library are ARMv7, stops on the ARM1176 of the
# Raspberry Pi 1, Zero and Zero W, as the download guide says.
set(TARVELIN_STOPS_ON arm1176)
# The download guide's row of the package names the boards the program's processor allows: the ARMv6
# Pis only where the whole program is ARMv6 (no Thumb-2, VFPv2), else ARMv7 and later.
set(TARVELIN_GUIDE_NAMES_BOARDS ON)
set(CMAKE_C_FLAGS_INIT "-march=armv6 -mfpu=vfp -mfloat-abi=hard -marm")
set(CMAKE_CXX_FLAGS_INIT "-march=armv6 -mfpu=vfp -mfloat-abi=hard -marm")
set(TARVELIN_KERNEL_RELEASE 13)
set(TARVELIN_KERNEL_FLAVOUR armmp)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-arm -M virt,highmem=off -cpu cortex-a15)
set(TARVELIN_CONSOLE ttyAMA0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
