# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The tests of the build: the core built freestanding, no stale programs after a change, the
# build from anywhere, static analysis, the machine record's names and the shared Debian cache.

# The core must build freestanding: no floating point, exceptions, RTTI or hosted library, in
# every build that compiles it as the programs use it (not the sanitizers' and fuzzers').
# (The other Linux machines' core links with their C library and libgcc, as this machine's does:
# what it needs is theirs to give, and the differential run holds what it does.) The page's core
# is checked by a test of its own, as its objects are of another format.
# Each build is handed over with its platform, which says what its runtime defines.
set(freestanding_builds)
if(NOT TARVELIN_SANITIZE)
  tarvelin_this_machine(this)
  list(APPEND freestanding_builds ${this_platform} ${CMAKE_BINARY_DIR})
endif()
foreach(machine IN LISTS dos_machines windows_machines)
  tarvelin_machine(${machine} machine)
  list(APPEND freestanding_builds ${machine_platform} ${machine_folder})
endforeach()
if(freestanding_builds)
  tarvelin_runner_test(NAME core_is_freestanding
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/build/check_freestanding.sh ${CMAKE_SOURCE_DIR} ${freestanding_builds})
else()
  tarvelin_skipped_test(core_is_freestanding
    "no build here compiles the core as the programs use it; the plain build checks it")
endif()
foreach(machine IN LISTS wasm_machines)
  tarvelin_machine(${machine} machine)
  tarvelin_runner_test(NAME core_is_freestanding_${machine}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/build/check_freestanding.sh ${CMAKE_SOURCE_DIR} ${machine_platform} ${machine_folder})
endforeach()

# No stale programs: after a header changes, every product that includes it is rebuilt, in this
# build and in each cross build, and no other (on a copy of the tree, in a scratch folder). The
# scratch build is a plain one whichever build runs the test, so the sanitizers' build, which
# makes none of the other Linux machines' programs, leaves it to the plain build; it links
# against the same C libraries as this build. Where the build makes the packages, the copy's
# release is this build's byte for byte, and is made anew after a core source changes. Its build
# of every machine keeps as many processors busy as CTest gives it. The products it follows
# include the GoogleTest programs, so without GoogleTest it is skipped, naming it.
if(NOT TARVELIN_SANITIZE AND TARVELIN_GTEST_MISSING)
  tarvelin_skipped_test(stale_products "the products it follows include the unit tests: ${TARVELIN_GTEST_MISSING}")
elseif(NOT TARVELIN_SANITIZE)
  tarvelin_machines(machines)
  set(pinned)
  if(TARVELIN_PINNED_SYSROOTS)
    set(pinned --pinned-sysroots)
  endif()
  set(release)
  if(TARVELIN_PACKAGE_TESTS)
    set(release --release ${TARVELIN_RELEASE_COMMAND})
  endif()
  tarvelin_runner_test(NAME stale_products TIMEOUT 3600 PROCESSORS 8
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/build/stale_products.py ${CMAKE_SOURCE_DIR} ${machines}
      --debian-cache ${TARVELIN_DEBIAN_CACHE} ${pinned} ${release})
endif()

# The build itself, from fresh copies of the checkout, as users and distributions build it:
# offline, without dpkg, in odd folders, from the source tarball, the release from its cache.
# (Not in the sanitizers' build, which builds none of it.) Where this build makes the release, the
# release test's (TARVELIN_TEST_RELEASE) is the one the release from odd folders must equal.
if(NOT TARVELIN_SANITIZE)
  set(processors 4)
  # Its rows that fetch Debian packages run in the builds that fetch them, never in the default.
  set(downloads)
  if(TARVELIN_PINNED_SYSROOTS)
    set(downloads --downloads)
  endif()
  set(release)
  if(TARVELIN_PACKAGE_TESTS)
    set(release --release ${TARVELIN_TEST_RELEASE})
  endif()
  # The DOS program and the page, which the packages take, from their machines' builds.
  set(packaged_machines)
  foreach(machine IN LISTS dos_machines)
    list(APPEND packaged_machines --dos-machine ${machine})
  endforeach()
  foreach(machine IN LISTS wasm_machines)
    list(APPEND packaged_machines --wasm-machine ${machine})
  endforeach()
  tarvelin_runner_test(NAME build_anywhere TIMEOUT 3600 PROCESSORS ${processors}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/build/build_anywhere.py ${CMAKE_SOURCE_DIR}
      --debian-cache ${TARVELIN_DEBIAN_CACHE} --processors ${processors} ${downloads} ${release} ${packaged_machines})
  if(TARVELIN_PACKAGE_TESTS)
    set_tests_properties(build_anywhere PROPERTIES FIXTURES_REQUIRED release)
  endif()
endif()

# clang-tidy and cppcheck over the program's own sources.
if(TARVELIN_STATIC_ANALYSIS)
  # Each layer with the compile commands of its own build, when that build was made.
  set(layer_builds)
  foreach(machine IN LISTS dos_machines windows_machines)
    tarvelin_machine(${machine} machine)
    list(APPEND layer_builds ${machine_folder})
  endforeach()
  add_test(NAME static_analysis
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/build/static_analysis.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${layer_builds})
endif()

# Nothing outside the machine record names a machine, a product file or a package.
include(${CMAKE_CURRENT_LIST_DIR}/record_names.cmake)

# The next configure removes the build of a machine taken out of the record, and nothing else.
tarvelin_runner_test(NAME removed_machines
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/removed_machines_test.py ${CMAKE_SOURCE_DIR} ${CMAKE_COMMAND})

# The release's shared Debian cache under ten concurrent first fetches, and a damaged sysroot found
# by them at once.
if(TARVELIN_PINNED_SYSROOTS)
  tarvelin_runner_test(NAME debian_cache
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/build/debian_cache_test.py ${CMAKE_SOURCE_DIR} ${TARVELIN_DEBIAN_CACHE})
endif()
