# The shipped Linux programs are linked against an old Debian release's C library, not this
# machine's: a program takes the newest symbol versions of the C library it was linked against,
# and this machine's start-up files alone would demand glibc 2.34. The packages of those sysroots
# are pinned in debian_packages.txt and unpacked by fetch_debian_packages.py into the folder
# TARVELIN_DEBIAN_CACHE, once for every build that shares it.
#
# tarvelin_debian_sysroot(<variable> <sysroot>) sets <variable> to the folder of <sysroot>, a
# name from the first column of debian_packages.txt (glibc-arm64), fetching it now if need be.
#
# tarvelin_debian_architecture(<variable>) sets <variable> to this build's machine as Debian
# names it (amd64, arm64 ...): the host's, or that of the toolchain file's TARVELIN_TRIPLE.
#
# tarvelin_use_debian_glibc(<target>...) compiles and links each target against Debian 11's C
# library for this build's machine, and sets the global property TARVELIN_GLIBC_ROOT to the
# folder that holds that C library as the machine's root would (what qemu-user takes for -L), for
# the tests that run the program on it.

set(TARVELIN_DEBIAN_CACHE ${CMAKE_BINARY_DIR}/debian CACHE PATH
  "Where the pinned Debian packages and the sysroots unpacked from them are kept")
set(TARVELIN_DEBIAN_PINS ${CMAKE_CURRENT_LIST_DIR}/debian_packages.txt)
set(TARVELIN_DEBIAN_FETCHER ${CMAKE_CURRENT_LIST_DIR}/fetch_debian_packages.py)
# Debian's architectures by the triple of their cross packages (/usr/TRIPLE): the names the
# toolchain files give their machines.
set(TARVELIN_DEBIAN_TRIPLES
  amd64=x86_64-linux-gnu arm64=aarch64-linux-gnu armel=arm-linux-gnueabi
  armhf=arm-linux-gnueabihf i386=i686-linux-gnu mips64el=mips64el-linux-gnuabi64
  mipsel=mipsel-linux-gnu ppc64el=powerpc64le-linux-gnu riscv64=riscv64-linux-gnu
  s390x=s390x-linux-gnu)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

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

function(tarvelin_debian_architecture variable)
  if(CMAKE_CROSSCOMPILING)
    set(triple ${TARVELIN_TRIPLE})
  else()
    set(triple ${CMAKE_LIBRARY_ARCHITECTURE})
  endif()
  foreach(pair IN LISTS TARVELIN_DEBIAN_TRIPLES)
    if(pair MATCHES "^(.*)=${triple}$")
      set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no Debian architecture is known for the machine ${triple}")
endfunction()

function(tarvelin_use_debian_glibc)
  tarvelin_debian_architecture(architecture)
  tarvelin_debian_sysroot(sysroot glibc-${architecture})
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
  # Debian's cross packages keep the machine's root in usr/TRIPLE; amd64's own are the root.
  if(CMAKE_CROSSCOMPILING)
    set_property(GLOBAL PROPERTY TARVELIN_GLIBC_ROOT ${sysroot}/usr/${TARVELIN_TRIPLE})
  else()
    set_property(GLOBAL PROPERTY TARVELIN_GLIBC_ROOT ${sysroot})
  endif()
endfunction()
