# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The release: `cmake --build <build> --target release` gathers every file offered for download
# into release/ in the build folder, with SHA256SUMS over them all (release.py), from this build
# and every other Linux machine's. As for the packages, run it as root or under fakeroot.
tarvelin_machines(machines)
tarvelin_machines(linux_machines KIND linux)
set(TARVELIN_RELEASE_BUILDS ${CMAKE_BINARY_DIR})
foreach(machine IN LISTS linux_machines)
  tarvelin_machine(${machine} linux)
  list(APPEND TARVELIN_RELEASE_BUILDS ${linux_folder})
endforeach()
set(TARVELIN_RELEASE_COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/release.py)
add_custom_target(release
  COMMAND ${TARVELIN_RELEASE_COMMAND} ${CMAKE_CPACK_COMMAND} ${TARVELIN_RELEASE_BUILDS} --output ${CMAKE_BINARY_DIR}/release
  USES_TERMINAL VERBATIM)
list(TRANSFORM machines APPEND _build OUTPUT_VARIABLE machine_targets)
add_dependencies(release tarvelin ${machine_targets})
