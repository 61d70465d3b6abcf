# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The names of the files users are offered, each named here alone from a machine's facts
# (cmake/machines.cmake): what each machine's build offers (tarvelin_offered_files()), what the
# release offers (tarvelin_release_files()), and the refusal of two machines offering files of one
# name (tarvelin_refuse_shared_names()).

# The revision of the packages of one version: the Debian revision and the RPM release, which
# packaging/deb/changelog and packaging/rpm/changelog.rpm name too.
set(TARVELIN_PACKAGE_REVISION 1)
set(TARVELIN_OFFERED_FACTS executable deb rpm tarball zip freedos program source_tarball files)

# tarvelin_offered_files(<prefix> [SOURCE]): names the files a machine's build offers users, from
# the machine's facts under <prefix> (as tarvelin_machine() sets them). Each is named here alone;
# CPack makes the packages under these names and the release, its tests and the README table
# read them. Sets, each empty where the machine offers none:
#   <prefix>_executable           the program the machine's build makes, in its output folder
#   <prefix>_deb, <prefix>_rpm    the Debian package and the RPM
#   <prefix>_tarball              the tarball for any Linux (with the static program), without
#                                 .tar.gz: also the folder it unpacks into
#   <prefix>_zip                  the Windows zip, without .zip
#   <prefix>_freedos              the FreeDOS package, without .ZIP
#   <prefix>_program              the program offered as it is built, beside the packages
#   <prefix>_source_tarball       with SOURCE: the source tarball, without .tar.gz
#   <prefix>_files                the file names of them all
function(tarvelin_offered_files prefix)
  cmake_parse_arguments(PARSE_ARGV 1 offered "SOURCE" "" "")
  foreach(fact IN LISTS TARVELIN_OFFERED_FACTS)
    set(${fact})
  endforeach()
  set(version ${PROJECT_VERSION})
  set(platform ${${prefix}_platform})
  if(platform STREQUAL "posix")
    set(executable ${PROJECT_NAME})
    if(${prefix}_debian_architecture)
      set(deb ${PROJECT_NAME}_${version}-${TARVELIN_PACKAGE_REVISION}_${${prefix}_debian_architecture}.deb)
    endif()
    if(${prefix}_rpm_architecture)
      set(rpm ${PROJECT_NAME}-${version}-${TARVELIN_PACKAGE_REVISION}.${${prefix}_rpm_architecture}.rpm)
    endif()
    # The static program is built wherever a musl for the machine is at hand (debian_sysroot.cmake).
    tarvelin_static_missing(static_missing "${${prefix}_musl_triple}")
    if(NOT static_missing)
      set(tarball ${PROJECT_NAME}-${version}-linux-${${prefix}_processor})
    endif()
  elseif(platform STREQUAL "windows")
    set(executable ${PROJECT_NAME}.exe)
    set(zip ${PROJECT_NAME}-${version}-windows-${${prefix}_windows_architecture})
  elseif(platform STREQUAL "dos")
    string(TOUPPER ${PROJECT_NAME} name)
    set(program ${name}.COM)
    set(executable ${program})
    set(freedos ${name})
  elseif(platform STREQUAL "wasm")
    set(program ${PROJECT_NAME}.html)
    set(executable ${program})
  endif()
  if(offered_SOURCE)
    set(source_tarball ${PROJECT_NAME}-${version})
  endif()
  foreach(file IN ITEMS ${source_tarball}.tar.gz ${deb} ${rpm} ${tarball}.tar.gz ${zip}.zip ${freedos}.ZIP ${program})
    if(NOT file MATCHES "^\\.")
      list(APPEND files ${file})
    endif()
  endforeach()
  foreach(fact IN LISTS TARVELIN_OFFERED_FACTS)
    set(${prefix}_${fact} "${${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()

# tarvelin_release_files(<variable> [BUILDS <variable>] [PACKAGING_BUILDS <variable>]
#                        [AS_BUILT <variable>]): every file the release offers: this build's and
# every machine's it makes programs for. BUILDS gets the build folders that make them (this one
# and every machine's), PACKAGING_BUILDS those whose cpack makes packages (this one and the
# other Linux machines'), AS_BUILT the programs offered as they are built, by their paths.
function(tarvelin_release_files variable)
  cmake_parse_arguments(PARSE_ARGV 1 wanted "" "BUILDS;PACKAGING_BUILDS;AS_BUILT" "")
  tarvelin_this_machine(this)
  set(files ${this_files})
  set(builds ${CMAKE_BINARY_DIR})
  set(packaging_builds ${CMAKE_BINARY_DIR})
  set(as_built)
  tarvelin_machines(machines)
  foreach(machine IN LISTS machines)
    tarvelin_machine(${machine} machine)
    list(APPEND files ${machine_files})
    list(APPEND builds ${machine_folder})
    if(machine_platform STREQUAL "posix")
      list(APPEND packaging_builds ${machine_folder})
    endif()
    if(machine_program)
      list(APPEND as_built ${machine_output}/${machine_program})
    endif()
  endforeach()
  set(${variable} ${files} PARENT_SCOPE)
  foreach(wanted IN ITEMS BUILDS PACKAGING_BUILDS AS_BUILT)
    if(wanted_${wanted})
      string(TOLOWER ${wanted} list)
      set(${wanted_${wanted}} ${${list}} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# tarvelin_refuse_shared_names(): every file offered for download, by this build and by each
# machine it makes, has a name of its own; two of one name would overwrite each other in the
# build folder and in the release, so the configure stops, naming both owners.
function(tarvelin_refuse_shared_names)
  set(clashes)
  tarvelin_this_machine(this)
  foreach(file IN LISTS this_files)
    set("owner_${file}" "this build's own machine")
  endforeach()
  tarvelin_machines(machines)
  foreach(machine IN LISTS machines)
    tarvelin_machine(${machine} offered)
    foreach(file IN LISTS offered_files)
      if(DEFINED "owner_${file}")
        list(APPEND clashes "${file} (${owner_${file}} and ${machine})")
      else()
        set("owner_${file}" ${machine})
      endif()
    endforeach()
  endforeach()
  if(clashes)
    list(JOIN clashes ", " clashes)
    message(FATAL_ERROR "Two machines would offer files of the same name, the one overwriting the other in "
      "the build folder and in the release: ${clashes}. Each machine's files are named from the facts of its "
      "toolchain file, which must tell it apart from the others.")
  endif()
endfunction()
