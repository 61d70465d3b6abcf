# What every cross build for another Linux machine shares; each linux-*.cmake names its machine
# and includes this. The compiler is clang for the machine's triple, with Debian's cross C and
# C++ libraries (libc6-dev-ARCH-cross, libstdc++-12-dev-ARCH-cross) under /usr/TRIPLE: Debian's
# own cross g++ cannot be installed beside g++-multilib, which the DOS and wasm builds need. The
# linker, archiver and strip are the machine's own from binutils-TRIPLE, so that no tool for
# amd64 is handed a foreign object; the tests run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${TARVELIN_TRIPLE})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${TARVELIN_TRIPLE})
foreach(tool AR RANLIB STRIP OBJCOPY OBJDUMP READELF NM)
  string(TOLOWER ${tool} name)
  set(CMAKE_${tool} /usr/bin/${TARVELIN_TRIPLE}-${name})
endforeach()
# clang would otherwise take the first ld on the PATH; the machine's own is the one that knows
# its emulation (and, through clang's plugin, its link-time optimisation).
set(CMAKE_EXE_LINKER_FLAGS_INIT --ld-path=/usr/bin/${TARVELIN_TRIPLE}-ld)

# Libraries and headers of the machine only; programs (Python, git, the packaging tools) of the
# host.
set(CMAKE_FIND_ROOT_PATH /usr/${TARVELIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# binfmt_misc is not mounted on the build machines, so every program of the machine is started
# through its emulator, which finds the machine's dynamic loader and C library under -L.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-${TARVELIN_QEMU} -L /usr/${TARVELIN_TRIPLE})
