# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# What a machine taken out of the record (or renamed) leaves in a build folder: the nested build
# in the folder of its name (cmake/nested_builds.cmake), which no target builds again, and its
# programs, packages and tests' state, which would otherwise lie there as if current.

# tarvelin_remove_builds_of_removed_machines(<build folder> <machine>...): removes what the build
# folder holds of a machine none of the given ones (the record's): each folder that is its nested
# build, one whose CMakeCache.txt says it was configured for the machine of its own name
# (TARVELIN_MACHINE), and the nested build's stamps and the machine's facts under CMakeFiles.
# Nothing else is touched: a folder without such a cache (debian/, npm/, release/, a
# distribution's build) is not a nested build, and one of a machine of the record is its build's
# to keep.
function(tarvelin_remove_builds_of_removed_machines build)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${build} ${build}/*)
  foreach(folder IN LISTS folders)
    set(cache ${build}/${folder}/CMakeCache.txt)
    if(IS_SYMLINK ${build}/${folder} OR NOT EXISTS ${cache} OR folder IN_LIST ARGN)
      continue()
    endif()
    file(STRINGS ${cache} configured_for REGEX "^TARVELIN_MACHINE:[A-Z]*=")
    if(configured_for MATCHES "^TARVELIN_MACHINE:[A-Z]*=(.*)$" AND CMAKE_MATCH_1 STREQUAL folder)
      message(STATUS "The build of ${folder} is removed: the record has no such machine")
      file(REMOVE_RECURSE ${build}/${folder})
    endif()
  endforeach()
  file(GLOB states LIST_DIRECTORIES true ${build}/CMakeFiles/nested/* ${build}/CMakeFiles/machines/*.cmake)
  foreach(state IN LISTS states)
    get_filename_component(machine ${state} NAME_WLE)
    if(NOT machine IN_LIST ARGN)
      file(REMOVE_RECURSE ${state})
    endif()
  endforeach()
endfunction()
