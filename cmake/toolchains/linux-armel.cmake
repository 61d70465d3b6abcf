# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 32-bit ARM Linux with software floating point (Debian armel: ARMv5TE and later): the older ARM
# boards and routers, and any ARM processor since.
set(CMAKE_SYSTEM_PROCESSOR armv5tel)
set(TARVELIN_TRIPLE arm-linux-gnueabi)
set(TARVELIN_QEMU arm)
set(TARVELIN_DEBIAN_ARCHITECTURE armel)
# Left out of Debian 11's long-term support.
set(TARVELIN_DEBIAN_ROOT_RELEASE 12)
# Processors older than the emulator's default that the static program must run on too: the
# ARM926, the oldest ARMv5 that qemu-user has, and the ARM1176 of the Raspberry Pi 1, Zero and
# Zero W, which the armhf packages' C library (ARMv7) leaves out.
set(TARVELIN_ALSO_RUNS_ON arm926 arm1176)
set(CMAKE_C_FLAGS_INIT -march=armv5te)
set(CMAKE_CXX_FLAGS_INIT -march=armv5te)
# No Debian kernel boots one of QEMU's ARMv5 boards, so the Raspberry Pi Zero's ARM1176 (ARMv6)
# it is, with the board's device tree from the kernel package; QEMU lacks the Pi's power
# block, whose driver would wait for it for ever.
set(TARVELIN_KERNEL_RELEASE 13)
set(TARVELIN_KERNEL_FLAVOUR rpi)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-arm -M raspi0)
set(TARVELIN_CONSOLE ttyAMA0)
set(TARVELIN_KERNEL_OPTIONS initcall_blacklist=bcm2835_power_driver_init)
set(TARVELIN_DEVICE_TREE bcm2835-rpi-zero.dtb)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
# ARMv5 has no atomic instructions: the C++ library's atomic operations, which the test programs
# use, are calls into libatomic (the program itself needs none, and --as-needed leaves it out).
set(CMAKE_CXX_STANDARD_LIBRARIES_INIT -latomic)
