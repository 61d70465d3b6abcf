# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Real-mode DOS on an 80386 or later: clang's 16-bit code generation, the 32-bit C++ headers of
# g++-multilib for the few freestanding headers the core reads, and a .COM image made by linking
# ELF with the program's own linker script and copying the bare image out with objcopy. Every
# tool is named with the host's triple or by its absolute path, so that another toolchain's ld or
# objcopy earlier on the PATH is never taken for this one.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(TARVELIN_PLATFORM dos)

include(${CMAKE_CURRENT_LIST_DIR}/shared/needs.cmake)
tarvelin_needs(clang PROGRAM clang++)
tarvelin_needs(binutils-x86-64-linux-gnu PROGRAM x86_64-linux-gnu-ld)
tarvelin_needs(g++-multilib FILE "/usr/include/x86_64-linux-gnu/c++/*/32/bits/c++config.h")
tarvelin_return_if_needs_missing()
find_program(TARVELIN_DOS_CLANG clang++ REQUIRED)
find_program(TARVELIN_DOS_LD x86_64-linux-gnu-ld REQUIRED)
find_program(TARVELIN_DOS_OBJCOPY x86_64-linux-gnu-objcopy REQUIRED)
set(CMAKE_CXX_COMPILER ${TARVELIN_DOS_CLANG})
set(CMAKE_ASM_COMPILER ${TARVELIN_DOS_CLANG})
# Nothing is linked until the program itself is; the compiler's checks stop at object files.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# 16-bit code for the 80386, arguments in registers, no MMX or SSE. (How the platform's code is
# optimised and linked is shared/dos_flags.cmake's.)
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -mregparm=3 -mno-mmx -mno-sse")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")

# The image is linked as ELF, beside the program's objects, and then copied out as the bare .COM.
# The linker script is each program's link option (shared/dos_flags.cmake).
set(CMAKE_CXX_LINK_EXECUTABLE
  "${TARVELIN_DOS_LD} -m elf_i386 <LINK_FLAGS> -o <OBJECT_DIR>/<TARGET_NAME>.elf <OBJECTS> <LINK_LIBRARIES>"
  "${TARVELIN_DOS_OBJCOPY} -O binary <OBJECT_DIR>/<TARGET_NAME>.elf <TARGET>")
set(CMAKE_ASM_LINK_EXECUTABLE ${CMAKE_CXX_LINK_EXECUTABLE})
