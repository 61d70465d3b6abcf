# 64-bit RISC-V Linux (Debian riscv64: RV64GC, the LP64D ABI).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(TARVELIN_TRIPLE riscv64-linux-gnu)
set(TARVELIN_QEMU riscv64)
set(TARVELIN_DEBIAN_ARCHITECTURE riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
