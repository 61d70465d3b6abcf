# 64-bit little-endian MIPS Linux (Debian mips64el: MIPS64 release 2, the N64 ABI).
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(TARVELIN_TRIPLE mips64el-linux-gnuabi64)
set(TARVELIN_QEMU mips64el)
set(TARVELIN_DEBIAN_ARCHITECTURE mips64el)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
