# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The products of this build that the stale-program test (tests/build/stale_products.py) watches,
# written to products.txt in the build folder when the build is generated, one a line after its
# role: "shipped" for what users get (each platform names its own with tarvelin_shipped()),
# "core" for every program that links the core, found here from the targets themselves, so that
# no program that holds the core is left unwatched.

# tarvelin_shipped(<file>): the file (a generator expression may name it) ships to users.
function(tarvelin_shipped file)
  set_property(GLOBAL APPEND PROPERTY TARVELIN_SHIPPED "${file}")
endfunction()

function(tarvelin_core_programs directory variable)
  set(found)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(type STREQUAL "EXECUTABLE" AND libraries MATCHES "(^|;)tarvelin_core(_unwinding)?(;|$)")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    tarvelin_core_programs(${subdirectory} below)
    list(APPEND found ${below})
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# Run when the top folder has been read to its end, whichever way it ends.
function(tarvelin_write_products)
  tarvelin_core_programs(${CMAKE_SOURCE_DIR} programs)
  get_property(shipped GLOBAL PROPERTY TARVELIN_SHIPPED)
  set(lines)
  foreach(file IN LISTS shipped)
    string(APPEND lines "shipped ${file}\n")
  endforeach()
  foreach(program IN LISTS programs)
    string(APPEND lines "core $<TARGET_FILE:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/products.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvelin_write_products)
