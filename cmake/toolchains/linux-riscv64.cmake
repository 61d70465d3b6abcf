# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 64-bit RISC-V Linux (Debian riscv64: RV64GC, the LP64D ABI).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TARVELIN_TRIPLE riscv64-linux-gnu)
set(TARVELIN_QEMU riscv64)
set(TARVELIN_DEBIAN_ARCHITECTURE riscv64)
# The machine's C library begins at glibc 2.27, after the oldest the programs are held to.
set(TARVELIN_GLIBC_FLOOR 2.27)
# Debian 13 is the architecture's first release.
set(TARVELIN_DEBIAN_ROOT_RELEASE 13)
# The C library's start-up files are linked with relaxation, which lld learns after LLVM 14.
set(TARVELIN_LINKS_WITH_GNU_LD ON)
# The plugin's code generation for the link-time-optimised core takes the machine's ABI from the
# link, not from the objects.
set(TARVELIN_LINK_TIME_OPTIMISATION_LINK_OPTIONS -Wl,-plugin-opt=-target-abi=lp64d)
set(TARVELIN_KERNEL_RELEASE 13)
set(TARVELIN_KERNEL_FLAVOUR riscv64)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-riscv64 -M virt -bios default)
set(TARVELIN_CONSOLE ttyS0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
