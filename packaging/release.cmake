# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The release: `cmake --build <build> --target release` gathers every file offered for download
# into release/ in the build folder, with SHA256SUMS over them all (release.py), from this build
# and every other Linux machine's, the same bytes whichever user runs it.
#
# The files are the ones tarvelin_release_files() names, and the folder holds those alone. The
# target builds first everything the packages take in: every machine's build, the text files the
# packages carry (TARVELIN_PACKAGED_TEXTS), and each product this build ships (tarvelin_shipped()),
# which the command names, and by naming it depends on.
tarvelin_release_files(release_files PACKAGING_BUILDS release_builds AS_BUILT as_built)
tarvelin_machines(machines)
get_property(shipped GLOBAL PROPERTY TARVELIN_SHIPPED)
# The command without its --output, for the release test to run into a folder of its own.
set(TARVELIN_RELEASE_COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/release.py ${CMAKE_CPACK_COMMAND}
  ${release_builds} --as-built ${as_built} --shipped ${shipped} --files ${release_files})
add_custom_target(release
  COMMAND ${TARVELIN_RELEASE_COMMAND} --output ${CMAKE_BINARY_DIR}/release
  USES_TERMINAL VERBATIM)
get_property(texts GLOBAL PROPERTY TARVELIN_PACKAGED_TEXTS)
list(TRANSFORM machines APPEND _build OUTPUT_VARIABLE machine_targets)
if(machine_targets OR texts)
  add_dependencies(release ${machine_targets} ${texts})
endif()
