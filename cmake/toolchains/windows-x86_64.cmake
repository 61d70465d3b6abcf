# 64-bit Windows console programs: the mingw-w64 cross compiler and its own binutils, every one
# found by its target prefix. The program links no C runtime (platform/windows/), so no default
# libraries are added to any link.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARVELIN_PLATFORM windows)
set(TARVELIN_KIND windows)
# As Windows names it, in the zip's name.
set(TARVELIN_WINDOWS_ARCHITECTURE x64)

set(triple x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/shared/needs.cmake)
tarvelin_needs(g++-mingw-w64-x86-64 PROGRAM ${triple}-g++)
tarvelin_needs_checked()
find_program(CMAKE_CXX_COMPILER ${triple}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${triple}-windres REQUIRED)
find_program(CMAKE_AR ${triple}-ar REQUIRED)
find_program(CMAKE_RANLIB ${triple}-ranlib REQUIRED)
find_program(CMAKE_NM ${triple}-nm REQUIRED)
find_program(CMAKE_OBJDUMP ${triple}-objdump REQUIRED)
find_program(CMAKE_STRIP ${triple}-strip REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CXX_FLAGS_INIT "-O2")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "Libraries linked into every program")
