# The programs for other machines: each machine is a toolchain file in cmake/toolchains/ and one
# call of tarvelin_cross_build() in the top CMakeLists.txt, which makes a CMake build of its own
# over this same source folder, nested in this build folder. The nested build compiles with its
# toolchain alone, and its own compiler-made dependencies decide what it rebuilds: this build
# configures it once, as a step of its own build, so that every machine's configure runs beside
# the others', and then runs it on every build and leaves the rest to it.
#
# Each machine is recorded once, under its toolchain's name, and read back with
# tarvelin_machines() and tarvelin_machine(): its folder (its name, in this build folder), its
# platform layer (platform/<platform>/), its kind (dos, web, windows, linux), and what its tests
# need to start its programs here. The target <machine>_build builds it.
include(ExternalProject)

set(TARVELIN_TOOLCHAINS ${CMAKE_CURRENT_LIST_DIR}/toolchains)
set(TARVELIN_MACHINE_FACTS folder platform kind processor triple musl_triple emulator debian_architecture rpm_architecture
  windows_architecture)

# tarvelin_cross_build(<machine>): the machine of cmake/toolchains/<machine>.cmake, left out
# with its whole reason where this machine lacks a package its toolchain needs.
function(tarvelin_cross_build machine)
  set(toolchain ${TARVELIN_TOOLCHAINS}/${machine}.cmake)
  set(facts ${CMAKE_BINARY_DIR}/CMakeFiles/machines/${machine}.cmake)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DTOOLCHAIN=${toolchain} -DFACTS=${facts} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/machine_facts.cmake
    RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "The toolchain file ${toolchain} cannot be read:\n${errors}")
  endif()
  include(${facts})
  if(machine_missing)
    message(STATUS "The programs for ${machine} are not built: its build needs ${machine_missing}")
    return()
  endif()
  # This build's own tarvelin already is the program for this machine's architecture.
  if(machine_kind STREQUAL "linux" AND (machine_processor STREQUAL CMAKE_SYSTEM_PROCESSOR
      OR machine_triple STREQUAL CMAKE_LIBRARY_ARCHITECTURE))
    message(STATUS "The programs for ${machine} are not built: it is this machine's own architecture, "
      "which this build's tarvelin is for")
    return()
  endif()

  set(folder ${CMAKE_BINARY_DIR}/${machine})
  set(machine_folder ${folder})
  # The DOS program and the page lie beside this build's tarvelin, where the installation and
  # the packages take them from; the other machines' programs in their own folders.
  if(machine_kind STREQUAL "dos" OR machine_kind STREQUAL "web")
    set(output_directory ${CMAKE_BINARY_DIR})
  else()
    set(output_directory ${folder})
  endif()
  # A Linux machine's programs are built as this build's are; the others are built for size by
  # their toolchain, whatever the build type.
  set(build_type)
  if(machine_platform STREQUAL "posix")
    set(build_type -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE})
  endif()
  ExternalProject_Add(${machine}_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${folder}
    PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/cross/${machine}
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${folder} -G ${CMAKE_GENERATOR}
      -DCMAKE_TOOLCHAIN_FILE=${toolchain} ${build_type}
      -DTARVELIN_OUTPUT_DIR=${output_directory} -DTARVELIN_TESTS=${TARVELIN_TESTS}
      -DTARVELIN_WERROR=${TARVELIN_WERROR} -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
      -DTARVELIN_DEBIAN_CACHE=${TARVELIN_DEBIAN_CACHE} -DTARVELIN_PINNED_SYSROOTS=${TARVELIN_PINNED_SYSROOTS}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${folder}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  set_property(GLOBAL APPEND PROPERTY TARVELIN_MACHINES ${machine})
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS)
    set_property(GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_${fact} "${machine_${fact}}")
  endforeach()
endfunction()

# tarvelin_machines(<variable> [KIND <kind>]): the machines this build makes programs for, of the
# kind when one is given.
function(tarvelin_machines variable)
  cmake_parse_arguments(PARSE_ARGV 1 wanted "" "KIND" "")
  get_property(machines GLOBAL PROPERTY TARVELIN_MACHINES)
  set(chosen)
  foreach(machine IN LISTS machines)
    get_property(kind GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_kind)
    if(NOT wanted_KIND OR kind STREQUAL wanted_KIND)
      list(APPEND chosen ${machine})
    endif()
  endforeach()
  set(${variable} ${chosen} PARENT_SCOPE)
endfunction()

# tarvelin_machine(<machine> <prefix>): sets <prefix>_folder, <prefix>_platform, <prefix>_kind,
# <prefix>_processor, <prefix>_triple, <prefix>_musl_triple, <prefix>_emulator, <prefix>_debian_architecture,
# <prefix>_rpm_architecture and <prefix>_windows_architecture (empty where the machine has no
# such package).
function(tarvelin_machine machine prefix)
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS)
    get_property(value GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_${fact})
    set(${prefix}_${fact} "${value}" PARENT_SCOPE)
  endforeach()
endfunction()
