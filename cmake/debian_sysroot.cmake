# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The C libraries the Linux programs are linked against, for this machine's build and for each
# other Linux machine's.
#
# The default build takes what the machine has, and needs neither the network nor dpkg: tarvelin
# links this machine's own C library (another Linux machine's tarvelin the one its cross packages
# bring), and tarvelin-static a musl the machine has: Debian's and Ubuntu's musl-dev, or the
# system's own C library where that is musl (Alpine).
#
# The release (TARVELIN_PINNED_SYSROOTS, the release preset) links both against pinned Debian
# packages instead, so that its programs need no newer C library than Debian 11's: a program takes
# the newest symbol versions of the C library it was linked against, and this machine's start-up
# files alone would demand glibc 2.34. The packages are pinned in debian_packages.txt and unpacked
# by fetch_debian_packages.py into the folder TARVELIN_DEBIAN_CACHE, once for every build that
# shares it; the release is made on a Debian amd64 machine.
#
# TARVELIN_C_LIBRARY: glibc or musl, the C library tarvelin is linked against.
#
# TARVELIN_STATIC_MISSING: why this build makes no tarvelin-static; empty where it makes one.
# tarvelin_static_missing() gives the same for another Linux machine.
#
# tarvelin_debian_glibc(<prefix>) and tarvelin_musl_pieces(<program> <prefix>) say where the C
# libraries' pieces lie; the flags that hand them to a compile or a link are the POSIX platform's
# (cmake/toolchains/shared/posix_flags.cmake).
#
# tarvelin_glibc_root(<variable> <sysroot> <triple>) sets <variable> to the folder that holds the
# release's glibc sysroot <sysroot> of the machine of <triple> as the machine's root would (what
# qemu-user takes for -L), for the tests that run a program on it; the machine's build fetches it.

option(TARVELIN_PINNED_SYSROOTS "Link the Linux programs against the pinned Debian packages, as the release does" OFF)
# TARVELIN_DEBIAN_CACHE, the folder of the cache, is named with the flags that map its name in
# the debug information (cmake/toolchains/shared/project_flags.cmake).
set(TARVELIN_DEBIAN_PINS ${CMAKE_CURRENT_LIST_DIR}/debian_packages.txt)
set(TARVELIN_DEBIAN_FETCHER ${CMAKE_CURRENT_LIST_DIR}/fetch_debian_packages.py)
find_path(TARVELIN_LIBCXX_HEADERS __config_site PATHS /usr/include/c++/v1 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# This machine's C library: glibc says so in its headers; musl has no such mark, and shows by its
# dynamic loader.
if(NOT TARVELIN_MACHINE AND NOT DEFINED TARVELIN_C_LIBRARY)
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <cstdio>\n#ifndef __GLIBC__\n#error\n#endif\nint main() {}" TARVELIN_GLIBC)
  file(GLOB musl_loader /lib/ld-musl-*.so.1)
  if(TARVELIN_GLIBC)
    set(TARVELIN_C_LIBRARY glibc CACHE INTERNAL "")
  elseif(musl_loader)
    set(TARVELIN_C_LIBRARY musl CACHE INTERNAL "")
  else()
    set(TARVELIN_C_LIBRARY unknown CACHE INTERNAL "")
  endif()
elseif(TARVELIN_MACHINE)
  set(TARVELIN_C_LIBRARY glibc)
endif()

# The release's machine, as dpkg names it; another machine is told so, before anything is fetched.
if(TARVELIN_PINNED_SYSROOTS AND NOT TARVELIN_MACHINE)
  tarvelin_host_debian_architecture(TARVELIN_DEBIAN_ARCHITECTURE)
  if(NOT TARVELIN_DEBIAN_ARCHITECTURE)
    message(FATAL_ERROR "The release build (TARVELIN_PINNED_SYSROOTS) is made on a Debian "
      "${TARVELIN_RELEASE_ARCHITECTURE} machine and unpacks its pinned packages with dpkg, which this machine lacks. "
      "The default build (cmake --preset default) needs no dpkg.")
  endif()
  if(NOT TARVELIN_DEBIAN_ARCHITECTURE STREQUAL TARVELIN_RELEASE_ARCHITECTURE)
    message(FATAL_ERROR "The release build (TARVELIN_PINNED_SYSROOTS) is made on a Debian "
      "${TARVELIN_RELEASE_ARCHITECTURE} machine; dpkg says this one is ${TARVELIN_DEBIAN_ARCHITECTURE}. "
      "The default build (cmake --preset default) builds for any machine.")
  endif()
  set(TARVELIN_TRIPLE ${CMAKE_LIBRARY_ARCHITECTURE})
  # This machine's sysroots, named as each toolchain file names its machine's
  # (cmake/toolchains/shared/linux.cmake).
  set(TARVELIN_GLIBC_SYSROOT glibc-${TARVELIN_DEBIAN_ARCHITECTURE})
  set(TARVELIN_MUSL_SYSROOT musl-${TARVELIN_DEBIAN_ARCHITECTURE})
endif()

# tarvelin_debian_sysroot(<variable> <sysroot>) sets <variable> to the folder of <sysroot>, a
# name from the first column of debian_packages.txt (glibc-arm64), fetching it now if need be,
# and checking what was unpacked before.
function(tarvelin_debian_sysroot variable sysroot)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${TARVELIN_DEBIAN_FETCHER} ${TARVELIN_DEBIAN_PINS} ${TARVELIN_DEBIAN_CACHE} ${sysroot}
    RESULT_VARIABLE failed OUTPUT_VARIABLE folder ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "The release's sysroot ${sysroot} could not be made:\n${errors}")
  elseif(errors)
    # A sysroot found damaged, and unpacked again: what was wrong with it.
    message(WARNING "${errors}")
  endif()
  # A changed pin makes the build configure again and so fetch the new package.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARVELIN_DEBIAN_PINS})
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()

# tarvelin_check_sysroots(<sysroot>...): another machine's sysroots, checked at every configure of
# this build (and unpacked again where damaged), as that machine's own build configures again only
# when its toolchain changes. A sysroot unpacked again rewrites its manifest, on which the
# programs' links depend (tarvelin_link_after_unpacking()).
function(tarvelin_check_sysroots)
  if(TARVELIN_PINNED_SYSROOTS)
    foreach(sysroot IN LISTS ARGN)
      tarvelin_debian_sysroot(folder ${sysroot})
    endforeach()
  endif()
endfunction()

# tarvelin_link_after_unpacking(<program> <folder>): the program is linked again whenever the
# sysroot in <folder> is unpacked again, since the unpacked files keep their packages' old times.
function(tarvelin_link_after_unpacking program folder)
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${folder}/.manifest)
endfunction()

# tarvelin_debian_glibc(<prefix>): Debian 11's C library for this build's machine, in the release,
# fetched now if need be: <prefix>_ROOT its sysroot, <prefix>_START_FILES the sysroot's folder of
# the C library's start-up files and libraries. Both are empty in the default build, which takes
# the machine's own C library.
function(tarvelin_debian_glibc prefix)
  set(root)
  set(start_files)
  if(TARVELIN_PINNED_SYSROOTS)
    tarvelin_debian_sysroot(root ${TARVELIN_GLIBC_SYSROOT})
    set(start_files ${root}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/)
  endif()
  set(${prefix}_ROOT ${root} PARENT_SCOPE)
  set(${prefix}_START_FILES ${start_files} PARENT_SCOPE)
endfunction()

function(tarvelin_glibc_root variable sysroot triple)
  set(root ${TARVELIN_DEBIAN_CACHE}/sysroots/${sysroot})
  # Debian's cross packages keep another machine's root in usr/TRIPLE; this machine's own
  # packages are the root.
  if(NOT sysroot STREQUAL TARVELIN_GLIBC_SYSROOT)
    string(APPEND root /usr/${triple})
  endif()
  set(${variable} ${root} PARENT_SCOPE)
endfunction()

# tarvelin_static_missing(<variable> <musl triple>) sets <variable> to why no tarvelin-static is
# made for the machine whose musl Debian keeps under <musl triple>, empty where one is: the
# release's pins hold a musl for every machine; the default build takes Debian's musl-dev where
# it is installed for that machine (TARVELIN_MUSL_TRIPLE in a toolchain file, or this machine's
# triple with musl for gnu), or this system's own C library where that is musl.
function(tarvelin_static_missing variable musl_triple)
  set(missing)
  if(TARVELIN_C_LIBRARY STREQUAL "musl" AND NOT TARVELIN_MACHINE AND musl_triple STREQUAL TARVELIN_MUSL_TRIPLE)
    # This system's own C library is musl, and its compiler links against it as it is.
  elseif(NOT TARVELIN_LIBCXX_HEADERS)
    set(missing "it needs the C++ library headers of libc++-dev")
  elseif(NOT TARVELIN_PINNED_SYSROOTS AND NOT (EXISTS /usr/lib/${musl_triple}/libc.a AND EXISTS /usr/include/${musl_triple}/stdio.h))
    set(missing "it needs a musl for the machine (musl-dev: no /usr/lib/${musl_triple}/libc.a)")
  endif()
  set(${variable} "${missing}" PARENT_SCOPE)
endfunction()

if(NOT TARVELIN_MACHINE)
  string(REPLACE "-gnu" "-musl" TARVELIN_MUSL_TRIPLE "${CMAKE_LIBRARY_ARCHITECTURE}")
endif()
tarvelin_static_missing(TARVELIN_STATIC_MISSING "${TARVELIN_MUSL_TRIPLE}")

# tarvelin_musl_pieces(<program> <prefix>): the musl <program> is linked against statically, and
# where its pieces lie. <prefix>_SYSTEM is ON where this system's own C library is musl, which
# its compiler links as it is, and nothing else is set then. Otherwise: <prefix>_HEADERS holds
# the folders of headers in the order they are read (libc++'s, the compiler's, the C library's),
# <prefix>_START_FILES crt1.o and crti.o, <prefix>_LIBRARIES libc.a, the compiler's libgcc and
# crtn.o.
function(tarvelin_musl_pieces program prefix)
  if(TARVELIN_C_LIBRARY STREQUAL "musl" AND NOT TARVELIN_MACHINE)
    set(${prefix}_SYSTEM ON PARENT_SCOPE)
    return()
  endif()
  set(${prefix}_SYSTEM OFF PARENT_SCOPE)
  if(TARVELIN_PINNED_SYSROOTS)
    tarvelin_debian_sysroot(musl ${TARVELIN_MUSL_SYSROOT})
    file(GLOB musl_lib LIST_DIRECTORIES true ${musl}/usr/lib/*-linux-musl*)
    file(GLOB musl_include LIST_DIRECTORIES true ${musl}/usr/include/*-linux-musl*)
    if(NOT musl_lib OR NOT musl_include)
      message(FATAL_ERROR "The sysroot ${TARVELIN_MUSL_SYSROOT} holds no musl library folder.")
    endif()
  else()
    set(musl /)
    set(musl_include /usr/include/${TARVELIN_MUSL_TRIPLE})
    set(musl_lib /usr/lib/${TARVELIN_MUSL_TRIPLE})
  endif()

  # The compiler's own questions are asked as the program's link asks them: for this machine,
  # and on another one, in the release, with the glibc sysroot, whose GCC runtime it takes its
  # libgcc from.
  set(compiler ${CMAKE_CXX_COMPILER})
  if(CMAKE_CXX_COMPILER_TARGET)
    list(APPEND compiler --target=${CMAKE_CXX_COMPILER_TARGET})
  endif()
  if(TARVELIN_MACHINE AND TARVELIN_PINNED_SYSROOTS)
    tarvelin_debian_sysroot(glibc ${TARVELIN_GLIBC_SYSROOT})
    list(APPEND compiler --sysroot=${glibc})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    execute_process(COMMAND ${compiler} -print-resource-dir OUTPUT_VARIABLE compiler_headers
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    string(APPEND compiler_headers /include)
  else()
    execute_process(COMMAND ${compiler} -print-file-name=include OUTPUT_VARIABLE compiler_headers
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  execute_process(COMMAND ${compiler} -print-libgcc-file-name OUTPUT_VARIABLE libgcc
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)

  # The C library's pieces without their debug sections, which the packages strip anyway: Debian
  # 13's (riscv64) hold relocations there that this machine's binutils do not know, and on which
  # its GNU ld fails. They lie where the sysroot keeps them, below a folder of the sysroot's name
  # (this machine's own musl below "system"), so that the link map names them as it names the
  # pieces taken from the sysroot itself.
  if(TARVELIN_PINNED_SYSROOTS)
    file(RELATIVE_PATH pieces ${TARVELIN_DEBIAN_CACHE} ${musl_lib})
  else()
    set(pieces sysroots/system${musl_lib})
  endif()
  set(pieces ${CMAKE_CURRENT_BINARY_DIR}/${pieces})
  set(stripped)
  set(unpacked)
  if(TARVELIN_PINNED_SYSROOTS)
    set(unpacked ${musl}/.manifest)
    if(TARVELIN_MACHINE)
      tarvelin_link_after_unpacking(${program} ${glibc})
    endif()
  endif()
  foreach(piece crt1.o crti.o libc.a crtn.o)
    add_custom_command(OUTPUT ${pieces}/${piece}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${pieces}
      COMMAND ${CMAKE_OBJCOPY} --strip-debug ${musl_lib}/${piece} ${pieces}/${piece}
      DEPENDS ${musl_lib}/${piece} ${unpacked} VERBATIM)
    list(APPEND stripped ${pieces}/${piece})
  endforeach()
  add_custom_target(${program}_c_library DEPENDS ${stripped})
  add_dependencies(${program} ${program}_c_library)
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${stripped})
  set(${prefix}_HEADERS ${TARVELIN_LIBCXX_HEADERS} ${compiler_headers} ${musl_include} PARENT_SCOPE)
  set(${prefix}_START_FILES ${pieces}/crt1.o ${pieces}/crti.o PARENT_SCOPE)
  set(${prefix}_LIBRARIES ${pieces}/libc.a ${libgcc} ${pieces}/crtn.o PARENT_SCOPE)
endfunction()
