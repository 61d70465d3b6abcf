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
#
# What the record offers and this build cannot make is left out, each file or package with its
# reason, which the release prints; the builds that make the release for users (the release and
# ci presets, TARVELIN_PINNED_SYSROOTS) refuse to make one that leaves anything out.

# tarvelin_left_out_files(<variable>): "WHAT: WHY" for each file of the record this build does
# not make: every file of each machine it leaves out, and the packages of this machine and of
# the machines it makes that lack their tools.
function(tarvelin_left_out_files variable)
  tarvelin_release_files(made)
  set(left_out)
  tarvelin_this_machine(this)
  if(NOT this_deb)
    list(APPEND left_out "this machine's Debian package: dpkg, which names its architecture, is not installed")
  endif()
  if(NOT this_rpm)
    list(APPEND left_out "this machine's RPM: rpmbuild is not installed (Debian package rpm)")
  endif()
  tarvelin_static_missing(static_missing "${this_musl_triple}")
  if(static_missing)
    list(APPEND left_out "this machine's tarball for any Linux: ${static_missing}")
  endif()
  tarvelin_left_out_machines(left_out_machines)
  tarvelin_toolchain_machines(machines)
  foreach(machine IN LISTS machines)
    tarvelin_toolchain_machine(${machine} machine)
    tarvelin_offered_files(machine)
    if(machine_platform STREQUAL "posix")
      tarvelin_static_missing(static_missing "${machine_musl_triple}")
      if(static_missing)
        list(APPEND left_out "the tarball for any Linux of ${machine}: ${static_missing}")
      endif()
    endif()
    if(machine IN_LIST left_out_machines)
      list(REMOVE_ITEM machine_files ${made})
      tarvelin_left_out_reason(${machine} reason)
      foreach(file IN LISTS machine_files)
        list(APPEND left_out "${file}: the programs for ${machine} are not built: ${reason}")
      endforeach()
    endif()
  endforeach()
  set(${variable} "${left_out}" PARENT_SCOPE)
endfunction()

tarvelin_release_files(release_files PACKAGING_BUILDS release_builds AS_BUILT as_built)
tarvelin_left_out_files(left_out)
list(TRANSFORM left_out PREPEND "--left-out;")
set(complete)
if(TARVELIN_PINNED_SYSROOTS)
  set(complete --complete)
endif()
tarvelin_machines(machines)
get_property(shipped GLOBAL PROPERTY TARVELIN_SHIPPED)
# The command without its --output, for the release test to run into a folder of its own.
set(TARVELIN_RELEASE_COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/release.py ${CMAKE_CPACK_COMMAND}
  ${release_builds} --as-built ${as_built} --shipped ${shipped} --files ${release_files} ${left_out} ${complete})
add_custom_target(release
  COMMAND ${TARVELIN_RELEASE_COMMAND} --output ${CMAKE_BINARY_DIR}/release
  USES_TERMINAL VERBATIM)
get_property(texts GLOBAL PROPERTY TARVELIN_PACKAGED_TEXTS)
list(TRANSFORM machines APPEND _build OUTPUT_VARIABLE machine_targets)
if(machine_targets OR texts)
  add_dependencies(release ${machine_targets} ${texts})
endif()
