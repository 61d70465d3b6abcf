# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The shipped Linux programs are linked against an old Debian release's C library, not this
# machine's: a program takes the newest symbol versions of the C library it was linked against,
# and this machine's start-up files alone would demand glibc 2.34. The packages of those sysroots
# are pinned in debian_packages.txt and unpacked by fetch_debian_packages.py into the folder
# TARVELIN_DEBIAN_CACHE, once for every build that shares it.
#
# tarvelin_debian_sysroot(<variable> <sysroot>) sets <variable> to the folder of <sysroot>, a
# name from the first column of debian_packages.txt (glibc-arm64), fetching it now if need be.
#
# TARVELIN_DEBIAN_ARCHITECTURE and TARVELIN_TRIPLE name this build's machine as Debian does
# (amd64, x86_64-linux-gnu): the toolchain file's, or this machine's own.
#
# tarvelin_use_debian_glibc(<target>...) compiles and links each target against Debian 11's C
# library for this build's machine.
#
# tarvelin_glibc_root(<variable> <architecture> <triple>) sets <variable> to the folder that
# holds the Debian architecture's glibc sysroot as the machine's root would (what qemu-user
# takes for -L), for the tests that run a program on it; the machine's build fetches it.

set(TARVELIN_DEBIAN_CACHE ${CMAKE_BINARY_DIR}/debian CACHE PATH
  "Where the pinned Debian packages and the sysroots unpacked from them are kept")
# The sysroots' headers reach the programs' debug information, and through it their build IDs:
# the cache is named alike wherever it lies, as the checkout and the build are (the top
# CMakeLists.txt), and after them, so that its name wins where the cache lies inside them.
if(DEFINED TARVELIN_PREFIX_MAPS)
  set(cache_map -ffile-prefix-map=${TARVELIN_DEBIAN_CACHE}=/usr/src/tarvelin/debian)
  add_compile_options(${cache_map})
  list(APPEND TARVELIN_PREFIX_MAPS ${cache_map})
endif()
set(TARVELIN_DEBIAN_PINS ${CMAKE_CURRENT_LIST_DIR}/debian_packages.txt)
set(TARVELIN_DEBIAN_FETCHER ${CMAKE_CURRENT_LIST_DIR}/fetch_debian_packages.py)
if(NOT CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE TARVELIN_DEBIAN_ARCHITECTURE
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(TARVELIN_TRIPLE ${CMAKE_LIBRARY_ARCHITECTURE})
endif()
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_path(TARVELIN_LIBCXX_HEADERS __config_site PATHS /usr/include/c++/v1 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

function(tarvelin_debian_sysroot variable sysroot)
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${TARVELIN_DEBIAN_FETCHER} ${TARVELIN_DEBIAN_PINS} ${TARVELIN_DEBIAN_CACHE} ${sysroot}
    RESULT_VARIABLE failed OUTPUT_VARIABLE folder ERROR_VARIABLE errors OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "the sysroot ${sysroot} could not be made: ${errors}")
  endif()
  # A changed pin makes the build configure again and so fetch the new package.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARVELIN_DEBIAN_PINS})
  set(${variable} ${folder} PARENT_SCOPE)
endfunction()

function(tarvelin_use_debian_glibc)
  tarvelin_debian_sysroot(sysroot glibc-${TARVELIN_DEBIAN_ARCHITECTURE})
  set(options --sysroot=${sysroot})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC looks for the C library's start-up files and libraries beside its own, in this
    # machine's library folder, before the sysroot's; named first, the sysroot's are taken.
    set(link_options -B${sysroot}/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/)
  endif()
  foreach(target IN LISTS ARGN)
    target_compile_options(${target} PRIVATE ${options})
    target_link_options(${target} PRIVATE ${options} ${link_options})
  endforeach()
endfunction()

function(tarvelin_glibc_root variable architecture triple)
  set(sysroot ${TARVELIN_DEBIAN_CACHE}/sysroots/glibc-${architecture})
  # Debian's cross packages keep another machine's root in usr/TRIPLE; this machine's own
  # packages are the root.
  if(NOT architecture STREQUAL TARVELIN_DEBIAN_ARCHITECTURE)
    string(APPEND sysroot /usr/${triple})
  endif()
  set(${variable} ${sysroot} PARENT_SCOPE)
endfunction()

# TARVELIN_LIBCXX_HEADERS: the folder of libc++'s headers (libc++-dev), which the static program
# needs; without them the build leaves it out.
#
# tarvelin_use_debian_musl(<layer> <program>) compiles the object library <layer> against Debian's
# musl for this build's machine and links <program> statically against it: no program
# interpreter, no shared library, for any Linux. The program's other objects (the core) are the
# same as every other program's: they are freestanding and take nothing from a C library.
#
# libstdc++'s headers are configured for glibc and fail under musl, so the layer reads LLVM's
# C++ library headers (libc++), which are written for any C library, over musl's own; nothing of
# either C++ library is linked, as the layer defines the little of the C++ runtime it uses. GCC's
# (or clang's) own headers stay, for the freestanding ones they define, and its libgcc gives the
# arithmetic helpers a machine may call for.
function(tarvelin_use_debian_musl layer program)
  tarvelin_debian_sysroot(musl musl-${TARVELIN_DEBIAN_ARCHITECTURE})
  file(GLOB musl_lib LIST_DIRECTORIES true ${musl}/usr/lib/*-linux-musl*)
  file(GLOB musl_include LIST_DIRECTORIES true ${musl}/usr/include/*-linux-musl*)
  if(NOT musl_lib OR NOT musl_include)
    message(FATAL_ERROR "the sysroot musl-${TARVELIN_DEBIAN_ARCHITECTURE} holds no musl library folder")
  endif()

  # The compiler's own questions are asked as the program's link asks them: for this machine,
  # and on another one with the glibc sysroot, whose GCC runtime it takes its libgcc from.
  set(compiler ${CMAKE_CXX_COMPILER})
  if(CMAKE_CXX_COMPILER_TARGET)
    list(APPEND compiler --target=${CMAKE_CXX_COMPILER_TARGET})
  endif()
  if(CMAKE_CROSSCOMPILING)
    tarvelin_debian_sysroot(glibc glibc-${TARVELIN_DEBIAN_ARCHITECTURE})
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

  # In this order: libc++'s headers wrap the C library's of the same name, and the compiler's
  # define what a C library leaves to it.
  target_compile_options(${layer} PRIVATE -nostdinc -nostdinc++ "SHELL:-isystem ${TARVELIN_LIBCXX_HEADERS}"
    "SHELL:-isystem ${compiler_headers}" "SHELL:-isystem ${musl_include}")
  # The C library's pieces without their debug sections, which the packages strip anyway: Debian
  # 13's (riscv64) hold relocations there that this machine's binutils do not know, and on which
  # its GNU ld fails. They lie where the sysroot keeps them, below a folder of the sysroot's name,
  # so that the link map names them as it names the pieces taken from the sysroot itself.
  file(RELATIVE_PATH pieces ${TARVELIN_DEBIAN_CACHE} ${musl_lib})
  set(pieces ${CMAKE_CURRENT_BINARY_DIR}/${pieces})
  set(stripped)
  foreach(piece crt1.o crti.o libc.a crtn.o)
    add_custom_command(OUTPUT ${pieces}/${piece}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${pieces}
      COMMAND ${CMAKE_OBJCOPY} --strip-debug ${musl_lib}/${piece} ${pieces}/${piece}
      DEPENDS ${musl_lib}/${piece} VERBATIM)
    list(APPEND stripped ${pieces}/${piece})
  endforeach()
  add_custom_target(${program}_c_library DEPENDS ${stripped})
  add_dependencies(${program} ${program}_c_library)
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${stripped})
  # The start-up files around the program's objects, the C library and libgcc after them.
  target_link_options(${program} PRIVATE -static -nostdlib ${pieces}/crt1.o ${pieces}/crti.o)
  target_link_libraries(${program} PRIVATE ${pieces}/libc.a ${libgcc} ${pieces}/crtn.o)
endfunction()
