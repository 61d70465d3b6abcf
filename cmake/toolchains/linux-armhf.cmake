# 32-bit ARM Linux with hardware floating point (Debian armhf: ARMv7 with VFPv3-D16, which is
# clang's default for this triple): the Raspberry Pi 2 and the older ARM boards.
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TARVELIN_TRIPLE arm-linux-gnueabihf)
set(TARVELIN_QEMU arm)
set(TARVELIN_DEBIAN_ARCHITECTURE armhf)
include(${CMAKE_CURRENT_LIST_DIR}/shared/linux.cmake)
