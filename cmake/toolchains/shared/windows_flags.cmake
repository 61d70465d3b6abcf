# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The flags of the Windows platform beyond the compiler's (windows.cmake, and a machine's own in
# its windows-*.cmake): how its programs link without the C runtime, and how the shipped one is
# made the same from the same sources. Included by project_flags.cmake.

add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-O2>)

# tarvelin_windows_runtime_flags(<runtime>): the runtime under the core, and whatever links it.
# windows.h takes in the compiler's x86 intrinsics, and with them _mm_malloc, which calls the C
# library's malloc: GCC 14's C++ headers declare none in a freestanding build, as the platform's
# is, and stop there. The platform allocates nothing aligned, so that one header is held out, by
# its own include guard.
function(tarvelin_windows_runtime_flags runtime)
  target_compile_definitions(${runtime} PUBLIC _MM_MALLOC_H_INCLUDED)
endfunction()

# tarvelin_windows_program(<program> <entry>): a console program without the C runtime, entered
# at the given function: its symbol as the machine spells C names (32-bit Windows puts an
# underscore before them); kernel32 for the system, libgcc for the stack probe that the core's
# large frames need and, on 32-bit Windows, its 64-bit division. The subsystem version is
# Windows XP's, the oldest Windows that each machine's program is for, and one that every later
# Windows loads.
function(tarvelin_windows_program name entry)
  set(symbol_prefix)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(symbol_prefix _)
  endif()
  target_link_libraries(${name} PRIVATE windows_runtime kernel32 gcc)
  target_link_options(${name} PRIVATE -nostdlib LINKER:--entry=${symbol_prefix}${entry} LINKER:--subsystem,console:5.01)
endfunction()

# tarvelin_windows_shipped_flags(<program>): stripped, with no time stamp in the image, so that
# the same sources make the same file; its link map beside it (in its RUNTIME_OUTPUT_DIRECTORY),
# for its copyright file.
function(tarvelin_windows_shipped_flags program)
  get_target_property(folder ${program} RUNTIME_OUTPUT_DIRECTORY)
  target_link_options(${program} PRIVATE -s LINKER:--no-insert-timestamp)
  tarvelin_literal_link_options(${program} -Xlinker -Map=${folder}/${program}${CMAKE_EXECUTABLE_SUFFIX}.map)
  # In the C locale, as the copyright file's writer reads the map's words (GNU ld writes its
  # headings in the builder's language).
  set_property(TARGET ${program} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C)
endfunction()
