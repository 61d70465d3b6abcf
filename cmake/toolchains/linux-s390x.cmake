# 64-bit IBM Z Linux: big-endian, the machine that proves the core keeps no byte order of its
# own. Built and tested, not packaged.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TARVELIN_TRIPLE s390x-linux-gnu)
set(TARVELIN_QEMU s390x)
# The core is compiled for link-time optimisation, and GNU ld reads such objects only through
# clang's plugin, which clang hands it on a link with -flto: every link of this machine has it.
set(TARVELIN_LINKER_OPTION "--ld-path=/usr/bin/s390x-linux-gnu-ld -flto")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
