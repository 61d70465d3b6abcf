# 64-bit little-endian MIPS Linux (Debian mips64el: MIPS64 release 2, the N64 ABI).
set(CMAKE_SYSTEM_PROCESSOR mips64)
set(TARVELIN_TRIPLE mips64el-linux-gnuabi64)
set(TARVELIN_QEMU mips64el)
set(TARVELIN_DEBIAN_ARCHITECTURE mips64el)
# lld refuses the absolute relocations in the C library's and libgcc's objects.
set(TARVELIN_LINKS_WITH_GNU_LD ON)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
