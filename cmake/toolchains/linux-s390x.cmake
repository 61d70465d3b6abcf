# 64-bit IBM Z Linux (Debian s390x, RPM s390x): big-endian, the machine that proves the core
# keeps no byte order of its own.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TARVELIN_TRIPLE s390x-linux-gnu)
set(TARVELIN_QEMU s390x)
set(TARVELIN_DEBIAN_ARCHITECTURE s390x)
set(TARVELIN_RPM_ARCHITECTURE s390x)
# lld learns s390x after LLVM 14: the machine's own GNU ld links it, and reads the core's
# link-time-optimised objects through clang's plugin, which clang hands it on every link the
# core is in.
set(TARVELIN_LINKER_OPTION --ld-path=/usr/bin/s390x-linux-gnu-ld)
include(${CMAKE_CURRENT_LIST_DIR}/shared/needs.cmake)
tarvelin_needs(llvm FILE "/usr/lib/llvm-*/lib/LLVMgold.so")
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
