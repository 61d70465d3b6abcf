# The Linux program for other machines: each is a build of its own of this source folder, with
# its toolchain file (cmake/toolchains/linux-MACHINE.cmake), in the folder linux-MACHINE of this
# build, and its tests run as one test of this build, under qemu-user. A machine whose cross
# libraries, binutils or emulator are missing is left out, and the configure says so.
set(TARVELIN_LINUX_MACHINES aarch64 armhf i686 s390x)
include(ExternalProject)
foreach(machine IN LISTS TARVELIN_LINUX_MACHINES)
  set(toolchain ${CMAKE_SOURCE_DIR}/cmake/toolchains/linux-${machine}.cmake)
  file(STRINGS ${toolchain} settings REGEX "^set\\(TARVELIN_(TRIPLE|QEMU) ")
  string(REGEX REPLACE ".*TARVELIN_TRIPLE ([^)]*)\\).*" "\\1" triple "${settings}")
  string(REGEX REPLACE ".*TARVELIN_QEMU ([^)]*)\\).*" "\\1" qemu "${settings}")
  file(GLOB cxx_headers /usr/${triple}/include/c++/*/iostream)
  if(NOT cxx_headers OR NOT EXISTS /usr/bin/${triple}-ld OR NOT EXISTS /usr/bin/qemu-${qemu})
    message(STATUS "tarvelin for ${machine} Linux is not built: it needs libstdc++-12-dev-ARCH-cross, "
      "binutils-${triple} and qemu-user")
    continue()
  endif()
  ExternalProject_Add(linux-${machine}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${CMAKE_BINARY_DIR}/linux-${machine}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
      -DTARVELIN_WERROR=${TARVELIN_WERROR} -DTARVELIN_TESTS=${TARVELIN_TESTS}
      -DTARVELIN_PACKAGE_TESTS=${TARVELIN_PACKAGE_TESTS}
      -DTARVELIN_DIFFERENTIAL_REFERENCE=$<TARGET_FILE:dos_differential_host>
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    DEPENDS dos_differential_host)
  if(TARVELIN_TESTS)
    add_test(NAME linux_${machine}
      COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${CMAKE_BINARY_DIR}/linux-${machine} --output-on-failure -j 2
        --timeout 300)
  endif()
endforeach()
