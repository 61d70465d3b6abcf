# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# What the Windows machines share; each windows-*.cmake names its machine and includes this. The
# mingw-w64 cross compiler for the machine's triple and its own binutils, every one found by its
# target prefix. The program links no C runtime (platform/windows/), so no default libraries are
# added to any link.
set(CMAKE_SYSTEM_NAME Windows)
set(TARVELIN_PLATFORM windows)

include(${CMAKE_CURRENT_LIST_DIR}/needs.cmake)
tarvelin_needs(${TARVELIN_MINGW_PACKAGE} PROGRAM ${TARVELIN_TRIPLE}-g++)
tarvelin_return_if_needs_missing()
find_program(CMAKE_CXX_COMPILER ${TARVELIN_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${TARVELIN_TRIPLE}-windres REQUIRED)
find_program(CMAKE_AR ${TARVELIN_TRIPLE}-ar REQUIRED)
find_program(CMAKE_RANLIB ${TARVELIN_TRIPLE}-ranlib REQUIRED)
find_program(CMAKE_NM ${TARVELIN_TRIPLE}-nm REQUIRED)
find_program(CMAKE_OBJDUMP ${TARVELIN_TRIPLE}-objdump REQUIRED)
find_program(CMAKE_STRIP ${TARVELIN_TRIPLE}-strip REQUIRED)
set(CMAKE_FIND_ROOT_PATH /usr/${TARVELIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "Libraries linked into every program")
