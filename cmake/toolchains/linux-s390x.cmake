# 64-bit IBM Z Linux: big-endian, the machine that proves the core keeps no byte order of its
# own. Built and tested, not packaged.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TARVELIN_TRIPLE s390x-linux-gnu)
set(TARVELIN_QEMU s390x)
set(TARVELIN_LINKER_OPTION --ld-path=/usr/bin/s390x-linux-gnu-ld)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
