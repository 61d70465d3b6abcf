# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# 32-bit PC Linux (Debian i386: the i686 with its x87, and no SSE2 taken for granted).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TARVELIN_TRIPLE i686-linux-gnu)
set(TARVELIN_QEMU i386)
set(TARVELIN_DEBIAN_ARCHITECTURE i386)
set(TARVELIN_MUSL_TRIPLE i386-linux-musl)
# Under qemu-i386 the forked child of a death test spins for ever. The i386 program runs on the
# build machine's own processor, so each death test starts it afresh instead (GoogleTest's
# threadsafe style; on the other machines that start would need binfmt_misc).
set(TARVELIN_DEATH_TEST_STYLE threadsafe)
# Debian 13 has no kernel of this architecture to boot its programs on.
set(TARVELIN_KERNEL_RELEASE 12)
set(TARVELIN_KERNEL_FLAVOUR 686)
set(TARVELIN_SYSTEM_EMULATOR qemu-system-i386 -cpu pentium2)
set(TARVELIN_CONSOLE ttyS0)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
