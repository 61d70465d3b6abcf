# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The flags of the DOS platform beyond its machine's 16-bit code (dos-i386.cmake): how the core, the
# DOS layer and every .COM program are compiled and linked. Included by project_flags.cmake.

# Small above all: the program, its data, heap and stack share one 64 KiB segment. Each function
# and datum has a section of its own, so that the link keeps only what the program reaches.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-fno-pic;-Oz;-ffunction-sections;-fdata-sections>"
  "$<$<COMPILE_LANGUAGE:CXX>:-fno-asynchronous-unwind-tables;-fno-unwind-tables>")

# The linker script of every .COM program, TARVELIN.COM's and the DOS tests' alike.
set(TARVELIN_DOS_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/platform/dos/com.ld)

# tarvelin_dos_program_flags(<program>): a .COM program, linked as ELF with the program's own
# linker script (the linker drops sections only when it writes ELF; the toolchain then copies the
# bare image out), the script quoted for the shell whatever its folder holds.
function(tarvelin_dos_program_flags program)
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${TARVELIN_DOS_LINKER_SCRIPT})
  target_link_options(${program} PRIVATE --gc-sections --no-warn-rwx-segments -z noexecstack)
  tarvelin_literal_link_options(${program} --script=${TARVELIN_DOS_LINKER_SCRIPT})
endfunction()
