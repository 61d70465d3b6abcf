# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The tests on real Debian roots (roots.py says how they are made and kept): the build as a
# distribution makes it, in a Debian 13 root; the build as a newcomer makes it, on Debian 12 and
# 13, by the README's commands; this machine's Debian package installed, run and
# purged on Debian 11 and 13; each other machine's package run under qemu-user on a root of its
# architecture. They need root and, for a root not kept yet, the registry; without either they
# are skipped. No two of them share a root, and each holds its own with a lock of its own, so
# they run at once; each keeps one processor busy but the builds, which keep their compilers'.
set(TARVELIN_ROOT_CACHE /var/cache/tarvelin/debian-roots CACHE PATH
  "Where the tests keep the Debian roots they make, for later runs and other clones")
set(debian_roots ${CMAKE_CURRENT_LIST_DIR})
set(debian_11 bullseye)
set(debian_12 bookworm)
set(debian_13 trixie)

# The compilers the build runs at once.
set(distribution_build_jobs 2)
set(distribution_build ${Python3_EXECUTABLE} ${debian_roots}/distribution_build.py ${CMAKE_SOURCE_DIR}
  --cache ${TARVELIN_ROOT_CACHE} --jobs ${distribution_build_jobs})
tarvelin_runner_test(NAME distribution_build_debian13 PROCESSORS ${distribution_build_jobs}
  COMMAND ${distribution_build})
# The README's build commands on a root of only the packages it names, and on Debian 13 the ci
# preset's configure there with this build's filled cache of the release's packages.
foreach(release 12 13)
  set(newcomer_options)
  if(release EQUAL 13)
    set(newcomer_options --debian-cache ${TARVELIN_DEBIAN_CACHE})
  endif()
  tarvelin_runner_test(NAME newcomer_build_debian${release} PROCESSORS ${distribution_build_jobs}
    COMMAND ${distribution_build} --row newcomer --suite ${debian_${release}} ${newcomer_options})
endforeach()

set(package_test ${Python3_EXECUTABLE} ${debian_roots}/debian_package.py)
foreach(release 11 13)
  tarvelin_runner_test(NAME package_on_debian${release}
    COMMAND ${package_test} ${CMAKE_BINARY_DIR} ${CMAKE_CPACK_COMMAND} --suite ${debian_${release}}
      --cache ${TARVELIN_ROOT_CACHE})
endforeach()

# The oldest release whose root each other architecture has: Debian 11, unless its toolchain
# file names a later one.
tarvelin_machines(linux_machines PLATFORM posix)
foreach(machine IN LISTS linux_machines)
  tarvelin_machine(${machine} machine)
  if(NOT machine_debian_architecture)
    continue()
  endif()
  set(release 11)
  if(machine_debian_root_release)
    set(release ${machine_debian_root_release})
  endif()
  list(GET machine_emulator 0 emulator)
  string(REPLACE "-" "_" name ${machine}_package_on_debian${release})
  tarvelin_runner_test(NAME ${name}
    COMMAND ${package_test} ${machine_folder} ${CMAKE_CPACK_COMMAND} --suite ${debian_${release}}
      --architecture ${machine_debian_architecture} --emulator ${emulator} --cache ${TARVELIN_ROOT_CACHE})
endforeach()
