# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The programs for other machines: for each machine of the record (cmake/machines.cmake),
# tarvelin_nested_builds() makes a CMake build of its own over this same source folder, nested in
# this build folder. The nested build compiles with its toolchain alone, and its own
# compiler-made dependencies decide what it rebuilds: this build configures it as a step of its
# own build, so that every machine's configure runs beside the others', again only when its
# toolchain or what it is passed changes, and then runs it on every build and leaves the rest to
# it. The nested build is told its machine (TARVELIN_MACHINE), and takes this build's variables
# only as tarvelin_nested_arguments() passes them. The target <machine>_build builds it.
include(ExternalProject)

# tarvelin_nested_builds(): every machine's build, after which no two of them, nor one and this
# build, may offer a file of the same name.
function(tarvelin_nested_builds)
  tarvelin_record_machines()
  tarvelin_machines(machines)
  foreach(machine IN LISTS machines)
    tarvelin_nested_build(${machine})
  endforeach()
  tarvelin_refuse_shared_names()
endfunction()

# tarvelin_nested_build(<machine>): the build of a machine the record holds, in its folder.
function(tarvelin_nested_build machine)
  tarvelin_machine(${machine} machine)
  set(toolchain ${TARVELIN_TOOLCHAINS}/${machine}.cmake)
  # Its sysroots are checked at every configure of this build; its own build configures only
  # when its toolchain changes.
  if(machine_platform STREQUAL "posix")
    tarvelin_check_sysroots(${machine_glibc_sysroot} ${machine_musl_sysroot})
  endif()

  tarvelin_nested_arguments(passed ${machine_platform})
  # A fresh configure whenever the toolchain or what is passed on changes: a toolchain's flags
  # and facts reach a build's cache at its first configure only, and a variable no longer passed
  # would stay in it. (The platforms' flags files beside the toolchains are read by the nested
  # build's own CMake files, which configure it again when they change, as any of them does.)
  file(GLOB shared_toolchain ${TARVELIN_TOOLCHAINS}/shared/*.cmake)
  list(FILTER shared_toolchain EXCLUDE REGEX "_flags\\.cmake$")
  ExternalProject_Add(${machine}_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${machine_folder}
    PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/nested/${machine}
    CONFIGURE_COMMAND ${TARVELIN_WITHOUT_FLAGS_FROM_ENVIRONMENT}
      ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${machine_folder} -G ${CMAKE_GENERATOR}
      -DTARVELIN_MACHINE=${machine}
      --fresh -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DTARVELIN_OUTPUT_DIR=${machine_output} ${passed}
    BUILD_COMMAND ${TARVELIN_WITHOUT_FLAGS_FROM_ENVIRONMENT} ${CMAKE_COMMAND} --build ${machine_folder}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  ExternalProject_Add_StepDependencies(${machine}_build configure ${toolchain} ${shared_toolchain})
endfunction()

# A distribution's flags are for this machine's compiler and linker, and its build helpers export
# them to every command of the build (debhelper does at build time): a nested build's compiler
# and linker would take them too at its configure, and at a configure again that its own build
# starts, where a GNU ld, mingw-w64's ld or wasm-ld refuses them or a soft-float machine's objects
# no longer link. So each nested build's commands run without them; its toolchain alone chooses
# its flags.
set(TARVELIN_WITHOUT_FLAGS_FROM_ENVIRONMENT ${CMAKE_COMMAND} -E env
  --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS)

# What every nested build shares with this one: the project's switches and its Python, and for a
# Linux machine, whose programs are built as this build's are, the build type (the others are
# built for size by their toolchain, whatever the build type). This build's own choices stay its
# own: where its programs land, the sanitizers and the fuzzers.
set(TARVELIN_SHARED_WITH_NESTED TARVELIN_TESTS TARVELIN_WERROR TARVELIN_DEBIAN_CACHE TARVELIN_PINNED_SYSROOTS
  Python3_EXECUTABLE)
set(TARVELIN_SHARED_WITH_NESTED_posix CMAKE_BUILD_TYPE)

# tarvelin_nested_arguments(<variable> <platform>): the -D arguments of a nested build of the
# platform: the shared list above, then each cache variable TARVELIN_NESTED_<NAME> of this build
# as <NAME>, for what one build folder wants its nested builds to have
# (-DTARVELIN_NESTED_CMAKE_VERBOSE_MAKEFILE=ON, say).
function(tarvelin_nested_arguments variable platform)
  set(arguments)
  foreach(name IN LISTS TARVELIN_SHARED_WITH_NESTED TARVELIN_SHARED_WITH_NESTED_${platform})
    list(APPEND arguments -D${name}=${${name}})
  endforeach()
  get_cmake_property(cache_variables CACHE_VARIABLES)
  foreach(name IN LISTS cache_variables)
    if(name MATCHES "^TARVELIN_NESTED_(.+)$")
      list(APPEND arguments -D${CMAKE_MATCH_1}=$CACHE{${name}})
    endif()
  endforeach()
  set(${variable} ${arguments} PARENT_SCOPE)
endfunction()
