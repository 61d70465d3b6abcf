# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# What every build for another Linux machine shares; each linux-*.cmake names its machine and
# includes this. The compiler is clang for the machine's triple, with Debian's cross C and C++
# libraries (libc6-dev-ARCH-cross, libstdc++-12-dev-ARCH-cross) under /usr/TRIPLE: Debian's own
# cross g++ cannot be installed beside g++-multilib, which the DOS and wasm builds need. The
# archiver, strip and the other binary tools are the machine's own from binutils-TRIPLE, so that
# no tool for amd64 is handed a foreign object.
set(CMAKE_SYSTEM_NAME Linux)
# Debian's musl-dev for the machine keeps its files under the machine's triple with musl for gnu,
# unless the toolchain file names another.
if(NOT DEFINED TARVELIN_MUSL_TRIPLE)
  string(REPLACE "-gnu" "-musl" TARVELIN_MUSL_TRIPLE ${TARVELIN_TRIPLE})
endif()
set(TARVELIN_PLATFORM posix)
# A machine's file may also state (cmake/machines.cmake, tarvelin_machine(), says what each
# means): TARVELIN_GLIBC_FLOOR, TARVELIN_ALSO_RUNS_ON, TARVELIN_STOPS_ON, TARVELIN_DEATH_TEST_STYLE,
# TARVELIN_GUIDE_NAMES_BOARDS, and TARVELIN_DEBIAN_ROOT_RELEASE where the main archive serves no
# Debian 11 root of its architecture, which the package tests on Debian roots then take. Each states the
# kernel its programs are booted on: TARVELIN_KERNEL_RELEASE, TARVELIN_KERNEL_FLAVOUR,
# TARVELIN_SYSTEM_EMULATOR, TARVELIN_CONSOLE, and where needed TARVELIN_KERNEL_OPTIONS and
# TARVELIN_DEVICE_TREE.

# The sysroots the release links the machine's programs against, of its pins in
# cmake/debian_packages.txt.
set(TARVELIN_GLIBC_SYSROOT glibc-${TARVELIN_DEBIAN_ARCHITECTURE})
set(TARVELIN_MUSL_SYSROOT musl-${TARVELIN_DEBIAN_ARCHITECTURE})

include(${CMAKE_CURRENT_LIST_DIR}/needs.cmake)
tarvelin_needs(clang PROGRAM clang++)
tarvelin_needs(libc6-dev-${TARVELIN_DEBIAN_ARCHITECTURE}-cross FILE /usr/${TARVELIN_TRIPLE}/include/stdio.h)
# The C++ headers of whichever GCC this machine's cross packages are of (12 on Debian 12, 14 on
# Debian 13): dpkg is asked about the package of the headers that are there, or, where there are
# none yet, of the GCC this machine's own g++ is, which its release's cross packages are of too
# (Debian 12's without a g++).
file(GLOB cross_headers RELATIVE /usr/${TARVELIN_TRIPLE}/include/c++ /usr/${TARVELIN_TRIPLE}/include/c++/*)
list(SORT cross_headers COMPARE NATURAL ORDER DESCENDING)
if(NOT cross_headers)
  execute_process(COMMAND g++ -dumpversion OUTPUT_VARIABLE cross_headers OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_QUIET RESULT_VARIABLE failed)
  if(failed OR NOT cross_headers MATCHES "^[0-9]+")
    set(cross_headers 12)
  endif()
  string(REGEX MATCH "^[0-9]+" cross_headers ${cross_headers})
endif()
list(GET cross_headers 0 cross_headers)
tarvelin_needs(libstdc++-${cross_headers}-dev-${TARVELIN_DEBIAN_ARCHITECTURE}-cross FILE "/usr/${TARVELIN_TRIPLE}/include/c++/*/iostream")
tarvelin_needs(binutils-${TARVELIN_TRIPLE} PROGRAM ${TARVELIN_TRIPLE}-ld)

set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${TARVELIN_TRIPLE})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${TARVELIN_TRIPLE})
foreach(tool AR RANLIB STRIP OBJCOPY OBJDUMP READELF NM)
  string(TOLOWER ${tool} name)
  set(CMAKE_${tool} /usr/bin/${TARVELIN_TRIPLE}-${name})
endforeach()
# clang would otherwise take the first ld on the PATH, which knows amd64 alone. lld links a
# machine where it can, and does the link-time optimisation itself (GNU ld with clang's plugin
# fails on ARM: "Number of symbols in input file has increased"); a machine that sets
# TARVELIN_LINKS_WITH_GNU_LD takes its own GNU ld from binutils-TRIPLE, which reads the core's
# link-time-optimised objects through clang's plugin (from llvm), handed it on every link the
# core is in.
if(TARVELIN_LINKS_WITH_GNU_LD)
  tarvelin_needs(llvm FILE "/usr/lib/llvm-*/lib/LLVMgold.so")
  set(TARVELIN_LINKER_OPTION --ld-path=/usr/bin/${TARVELIN_TRIPLE}-ld)
else()
  tarvelin_needs(lld PROGRAM ld.lld)
  set(TARVELIN_LINKER_OPTION -fuse-ld=lld)
endif()
tarvelin_return_if_needs_missing()
set(CMAKE_EXE_LINKER_FLAGS_INIT ${TARVELIN_LINKER_OPTION})

# Libraries and headers of the machine only; programs (Python, git, the packaging tools) of the
# host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVELIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# binfmt_misc is not mounted on the build machines, so every program of the machine is started
# through its emulator (qemu-user), which finds the machine's dynamic loader and C library
# under -L.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${TARVELIN_QEMU} -L /usr/${TARVELIN_TRIPLE})
