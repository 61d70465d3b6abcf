# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# WebAssembly for the web page: clang for wasm32 and wasm-ld. The C++ headers the core includes
# (<cstddef>, <cstdint>, <new>) are the freestanding parts of the host's 32-bit library headers,
# the ones the DOS build reads too: wasm32 has the same type sizes as 32-bit x86. clang names
# their folders when asked for its 32-bit search path.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(TARVELIN_PLATFORM wasm)

include(${CMAKE_CURRENT_LIST_DIR}/shared/needs.cmake)
tarvelin_needs(clang PROGRAM clang++)
tarvelin_needs(lld PROGRAM wasm-ld)
tarvelin_needs(g++-multilib FILE "/usr/include/x86_64-linux-gnu/c++/*/32/bits/c++config.h")
tarvelin_return_if_needs_missing()
find_program(TARVELIN_WASM_CLANG clang++ REQUIRED)
find_program(TARVELIN_WASM_LD wasm-ld REQUIRED)
set(CMAKE_CXX_COMPILER ${TARVELIN_WASM_CLANG})
set(CMAKE_CXX_COMPILER_TARGET wasm32)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

execute_process(
  COMMAND ${TARVELIN_WASM_CLANG} -m32 -x c++ -E -v -
  INPUT_FILE /dev/null OUTPUT_QUIET ERROR_VARIABLE search_report COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "#include <\\.\\.\\.> search starts here:\n(.*)\nEnd of search list" search_list "${search_report}")
string(REGEX REPLACE "\n *" ";" search_folders "${CMAKE_MATCH_1}")
set(header_flags -nostdinc++)
foreach(folder ${search_folders})
  string(STRIP "${folder}" folder)
  if(folder MATCHES "/c\\+\\+/")
    list(APPEND header_flags -isystem ${folder})
  elseif(NOT folder MATCHES "/lib/clang/" AND NOT folder STREQUAL "")
    # The C library's headers come after clang's own, which define stddef.h and stdint.h for a
    # freestanding target; only what the C++ headers' configuration pulls in is read from here.
    list(APPEND header_flags -idirafter ${folder})
  endif()
endforeach()
list(JOIN header_flags " " header_flags)
# (How the platform's code is optimised and linked is shared/wasm_flags.cmake's.)
set(CMAKE_CXX_FLAGS_INIT "-mbulk-memory ${header_flags}")

set(CMAKE_CXX_LINK_EXECUTABLE "${TARVELIN_WASM_LD} <LINK_FLAGS> -o <TARGET> <OBJECTS> <LINK_LIBRARIES>")
