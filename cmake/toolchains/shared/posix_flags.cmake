# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The flags of the POSIX platform, in this machine's build and in every other Linux machine's
# (linux.cmake): how the core, the platform layer and the programs tarvelin and tarvelin-static
# are optimised, hardened and linked, against the release's C libraries too (where their pieces
# lie is cmake/debian_sysroot.cmake's). What one machine's compiler or linker is and what it needs
# besides is its toolchain file's (linux-*.cmake, linux.cmake); what every build shares, the
# project's warnings, the names of its folders in the debug information and the core's
# freestanding flags, project_flags.cmake's, which includes this file in a POSIX build. The level
# of optimisation is CMake's build type, the builder's choice, which every other Linux machine's
# build takes over (cmake/nested_builds.cmake).

# A hosted program is optimised across the core and its platform layer at link time, so that
# the small text operations every route statement goes through are inlined and the ones it
# never calls left out; whatever links the core links that way too. (Not the sanitizers' and
# fuzzers' builds, whose reports want the code as written, nor a machine whose toolchain file
# says its linker cannot.) GCC's link-time jobs run one after the other, in the linker's own
# process: run side by side, GCC writes them into a makefile for make's shell with every option
# in single quotes, unescaped, so that a folder name holding a quote breaks the link. The program is
# small enough for one job.
set(TARVELIN_LINK_TIME_OPTIMISATION)
if(NOT TARVELIN_SANITIZE AND NOT TARVELIN_FUZZ AND NOT TARVELIN_WITHOUT_LINK_TIME_OPTIMISATION)
  set(TARVELIN_LINK_TIME_OPTIMISATION $<IF:$<CXX_COMPILER_ID:GNU>,-flto=1,-flto>)
endif()

# tarvelin_platform_core_flags(<core>): the core library as the programs link it. (A toolchain
# file adds what its linker needs to know for the link-time optimisation.)
function(tarvelin_platform_core_flags core)
  if(TARVELIN_LINK_TIME_OPTIMISATION)
    target_compile_options(${core} PRIVATE ${TARVELIN_LINK_TIME_OPTIMISATION})
    target_link_options(${core} INTERFACE ${TARVELIN_LINK_TIME_OPTIMISATION}
      ${TARVELIN_LINK_TIME_OPTIMISATION_LINK_OPTIONS})
  endif()
endfunction()

# Every Linux program, the tests' among them, links no library it calls nothing of: clang's driver
# names the maths library for every C++ program, and loading it would cost tarvelin's start-up its
# time and its memory; armel's tests would take the atomic operations' library, which they need
# none of.
add_link_options(LINKER:--as-needed)

# tarvelin_map_in_c_locale(<program>): the program's link runs in the C locale, as the copyright
# file's writer reads the map's words (GNU ld writes its headings in the builder's language).
function(tarvelin_map_in_c_locale program)
  set_property(TARGET ${program} PROPERTY CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env --unset=LANGUAGE LC_ALL=C)
endfunction()

# tarvelin_posix_program_flags(<program> <layer> <map>): tarvelin and its platform layer, which it
# links with the C library alone at run time: a whole run takes about a millisecond, and loading
# the C++ runtime library would take longer, so whatever of the C++ runtime is used is linked
# in. The link map in <map> records which pieces of the toolchain's libraries the linker copied
# into the program, for its copyright file.
function(tarvelin_posix_program_flags program layer map)
  tarvelin_literal_link_options(${program} -Xlinker -Map=${map})
  tarvelin_map_in_c_locale(${program})
  target_compile_options(${layer} PRIVATE ${TARVELIN_LINK_TIME_OPTIMISATION})
  target_compile_options(${program} PRIVATE ${TARVELIN_LINK_TIME_OPTIMISATION})
  target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  # Hardened as Debian builds its programs: the C library's checked calls where it has them, in
  # the layer and in everything built on it, and the relocations read-only and resolved before
  # the run starts. A distribution's flags that name their own level of checked calls keep it (a
  # second, other level would be a warning, and an error with warnings as errors).
  if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(${layer} PUBLIC _FORTIFY_SOURCE=2)
  endif()
  target_link_options(${program} PRIVATE LINKER:-z,relro,-z,now)
  # Linked against Debian 11's C library in the release, so that the program runs on the
  # distributions of that age and later; its layer compiled against the same headers. The test
  # programs link this layer with this machine's C library, which keeps every older symbol
  # version.
  tarvelin_use_debian_glibc(${program} ${layer})
  # The program is optimised at link time, and the link writes debug information of its own.
  tarvelin_literal_link_options(${program} ${TARVELIN_PREFIX_MAPS})
endfunction()

# tarvelin_posix_static_flags(<program> <layer> <map>): tarvelin-static and its layer, compiled
# against musl and linked statically, hardened and optimised as tarvelin is, its link map in
# <map>.
function(tarvelin_posix_static_flags program layer map)
  target_compile_options(${layer} PRIVATE ${TARVELIN_LINK_TIME_OPTIMISATION})
  target_link_options(${program} PRIVATE LINKER:-z,relro,-z,now)
  tarvelin_literal_link_options(${program} ${TARVELIN_PREFIX_MAPS} -Xlinker -Map=${map})
  tarvelin_map_in_c_locale(${program})
  tarvelin_use_debian_musl(${layer} ${program})
endfunction()

# tarvelin_use_debian_glibc(<target>...): each target compiled and linked against Debian 11's
# C library for this build's machine, in the release (tarvelin_debian_glibc(), in
# cmake/debian_sysroot.cmake); in the default build they stay as they are. Each option is one
# list element, so that a folder with blanks stays one argument.
function(tarvelin_use_debian_glibc)
  tarvelin_debian_glibc(glibc)
  if(NOT glibc_ROOT)
    return()
  endif()
  set(link_options)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC looks for the C library's start-up files and libraries beside its own, in this
    # machine's library folder, before the sysroot's; named first, the sysroot's are taken.
    set(link_options -B${glibc_START_FILES})
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE --sysroot=${glibc_ROOT})
    tarvelin_literal_link_options(${target} --sysroot=${glibc_ROOT} ${link_options})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      tarvelin_link_after_unpacking(${target} ${glibc_ROOT})
    endif()
  endforeach()
endfunction()

# tarvelin_use_debian_musl(<layer> <program>): the object library <layer> compiled against musl and
# <program> linked statically against it (tarvelin_musl_pieces(), in cmake/debian_sysroot.cmake):
# no program interpreter, no shared library, for any Linux.
#
# libstdc++'s headers are configured for glibc and fail under musl, so on a glibc system the layer
# reads LLVM's C++ library headers (libc++), which are written for any C library, over musl's own;
# nothing of either C++ library is linked, as the layer defines the little of the C++ runtime it
# uses. GCC's (or clang's) own headers stay, for the freestanding ones they define, and its libgcc
# gives the arithmetic helpers a machine may call for. The program's other objects (the core) are
# the same as every other program's: they are freestanding and take nothing from a C library.
function(tarvelin_use_debian_musl layer program)
  tarvelin_musl_pieces(${program} musl)
  if(musl_SYSTEM)
    target_link_options(${program} PRIVATE -static)
    return()
  endif()
  # In this order: libc++'s headers wrap the C library's of the same name, and the compiler's
  # define what a C library leaves to it. Each folder is quoted, so that one with blanks stays
  # one argument.
  set(include_options)
  foreach(folder IN LISTS musl_HEADERS)
    list(APPEND include_options "SHELL:-isystem \"${folder}\"")
  endforeach()
  target_compile_options(${layer} PRIVATE -nostdinc -nostdinc++ ${include_options})
  # The start-up files crt1.o and crti.o before the program's objects; crtn.o, the C library and
  # libgcc after them. crtn.o is named last, but CMake puts an object file that a rule of the build
  # makes ahead of the libraries named with it, so the link takes it right after the program's
  # objects, before libc.a and libgcc.a, as the link map shows. That is as sound: crtn.o only has
  # to come after every other piece of .init and .fini, the sections crti.o opens and crtn.o
  # closes, and neither library holds any (musl runs constructors from .init_array), so in every
  # machine's map those sections hold crti.o's and crtn.o's pieces alone (riscv64's have none).
  target_link_options(${program} PRIVATE -static -nostdlib)
  tarvelin_literal_link_options(${program} ${musl_START_FILES})
  target_link_libraries(${program} PRIVATE ${musl_LIBRARIES})
endfunction()
