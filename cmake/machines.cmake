# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The machines there are programs for: one toolchain file each in cmake/toolchains/, named for
# the machine. This folder is the one list of them, which the build (cmake/cross_builds.cmake)
# and .ci/run (cmake/missing_packages.cmake) both read, so that a machine whose packages CI
# installs is a machine the build makes.
set(TARVELIN_TOOLCHAINS ${CMAKE_CURRENT_LIST_DIR}/toolchains)

# tarvelin_toolchain_machines(<variable>): the name of every machine with a toolchain file.
function(tarvelin_toolchain_machines variable)
  file(GLOB toolchains RELATIVE ${TARVELIN_TOOLCHAINS} ${TARVELIN_TOOLCHAINS}/*.cmake)
  list(TRANSFORM toolchains REPLACE "\\.cmake$" "")
  # A toolchain file added or taken away changes the folder, which configures the build again
  # (the script that lists the packages has no configure to repeat).
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TARVELIN_TOOLCHAINS})
  endif()
  set(${variable} ${toolchains} PARENT_SCOPE)
endfunction()
