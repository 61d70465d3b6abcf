# The core (textops/, generator/), written once and built once by every build, host or cross:
# the one list of flags that holds it freestanding, the library itself, and the version it shows.

# Freestanding: no exceptions, RTTI or guard variables on any machine; on a machine without a C
# library (every platform but posix/) no hosted library and no stack protector either, and the
# core itself with the general registers only where the compiler can say so, which makes any
# floating point a hard error. The programs link this target, and the freestanding check and the
# static analysis read the flags back from each build's compile_commands.json.
add_library(tarvelin_freestanding INTERFACE)
target_compile_options(tarvelin_freestanding INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fno-threadsafe-statics>)
if(CMAKE_CROSSCOMPILING AND NOT TARVELIN_PLATFORM STREQUAL "posix")
  target_compile_options(tarvelin_freestanding INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-ffreestanding -fno-stack-protector>)
  include(CheckCXXCompilerFlag)
  # A compiler that takes the flag without meaning it only warns; the check counts that as no.
  set(CMAKE_REQUIRED_FLAGS -Werror)
  check_cxx_compiler_flag(-mgeneral-regs-only TARVELIN_GENERAL_REGISTERS_ONLY)
  unset(CMAKE_REQUIRED_FLAGS)
endif()

# The version, written once in the top CMakeLists.txt, for the help screen and its tests.
set(TARVELIN_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${TARVELIN_GENERATED_DIR}/generator/version.h @ONLY)

set(TARVELIN_CORE_SOURCES
  textops/text.cpp
  textops/big_integer.cpp
  textops/number_reading.cpp
  textops/number_writing.cpp
  textops/whole_numbers.cpp
  textops/fatal.cpp
  generator/run.cpp
  generator/host_address.cpp
  generator/parameters.cpp
  generator/help.cpp
)
list(TRANSFORM TARVELIN_CORE_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE core_sources)
# Object files rather than an archive: every program links them all, in this order, and the
# linker keeps what it reaches, as it would from the program's own objects.
add_library(tarvelin_core OBJECT ${core_sources})
target_include_directories(tarvelin_core PUBLIC ${CMAKE_SOURCE_DIR} ${TARVELIN_GENERATED_DIR})
target_link_libraries(tarvelin_core PUBLIC tarvelin_freestanding)
if(TARVELIN_GENERAL_REGISTERS_ONLY)
  target_compile_options(tarvelin_core PRIVATE -mgeneral-regs-only)
endif()
