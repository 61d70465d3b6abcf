# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The programs for other machines: each machine is a toolchain file in cmake/toolchains/
# (cmake/machines.cmake), and tarvelin_cross_builds() makes for each a CMake build of its own
# over this same source folder, nested in this build folder. The nested build compiles with its
# toolchain alone, and its own compiler-made dependencies decide what it rebuilds: this build
# configures it as a step of its own build, so that every machine's configure runs beside the
# others', again only when its toolchain or what it is passed changes, and then runs it on every
# build and leaves the rest to it. The nested build is told its machine (TARVELIN_MACHINE), and
# takes this build's variables only as tarvelin_nested_arguments() passes them.
#
# Each machine is recorded once, under its toolchain's name, and read back with
# tarvelin_machines() and tarvelin_machine(): its folder (its name, in this build folder), its
# platform layer (platform/<platform>/), its kind (dos, web, windows, linux), and what its tests
# need to start its programs here. The target <machine>_build builds it. The files a machine's
# build offers users are named from the same facts, by tarvelin_offered_files() alone.
#
# A machine this build cannot make is left out, with its whole reason, which its tests show as
# one skipped test (tarvelin_left_out_machines()); what would only fail later, a release without
# pins for a machine or two machines offering files of one name, stops the configure instead.
include(ExternalProject)
include(${CMAKE_CURRENT_LIST_DIR}/machines.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/machine_probes.cmake)

# The release's one machine, as Debian names it; its packages for the others are cross packages
# of it (cmake/debian_sysroot.cmake).
set(TARVELIN_RELEASE_ARCHITECTURE amd64)
# The facts a toolchain file states as they are, each as TARVELIN_<FACT>.
set(TARVELIN_STATED_FACTS glibc_sysroot musl_sysroot glibc_floor also_runs_on stops_on death_test_style
  guide_names_boards debian_root_release kernel_release kernel_flavour system_emulator console kernel_options
  device_tree)
set(TARVELIN_MACHINE_FACTS folder output platform kind processor triple musl_triple emulator
  debian_architecture rpm_architecture windows_architecture ${TARVELIN_STATED_FACTS})

# tarvelin_cross_builds(): every machine's build, after which no two of them, nor one and this
# build, may offer a file of the same name. The sanitizers' and fuzzers' builds probe each one and
# leave it out (tarvelin_cross_build()): they hold this machine's core built to find faults in it,
# and every other machine's programs, built by their own toolchains alike in any build, are the
# plain build's to make and test.
function(tarvelin_cross_builds)
  tarvelin_toolchain_machines(machines)
  tarvelin_dpkg_answer(dpkg_answer)
  tarvelin_probe_machines(${CMAKE_BINARY_DIR}/CMakeFiles/machines MACHINES ${machines}
    STATED_FACTS ${TARVELIN_STATED_FACTS} DPKG_ANSWER ${dpkg_answer})
  foreach(machine IN LISTS machines)
    tarvelin_cross_build(${machine})
  endforeach()
  tarvelin_refuse_shared_names()
endfunction()

# tarvelin_cross_build(<machine>): the machine of cmake/toolchains/<machine>.cmake, of the facts
# its probe wrote, left out with its whole reason where this machine lacks a package its
# toolchain needs.
function(tarvelin_cross_build machine)
  set(toolchain ${TARVELIN_TOOLCHAINS}/${machine}.cmake)
  include(${CMAKE_BINARY_DIR}/CMakeFiles/machines/${machine}.cmake)
  # Missing pins are the project's fault, not this machine's: refused whatever it has installed.
  tarvelin_refuse_missing_pins(${machine} "${machine_kind}" ${machine_glibc_sysroot} ${machine_musl_sysroot})
  if(TARVELIN_SANITIZE OR TARVELIN_FUZZ)
    tarvelin_leave_out(${machine} "the sanitizers' and fuzzers' builds make this machine's programs alone; "
      "the plain build makes and tests it")
    return()
  endif()
  if(machine_unmet_needs)
    tarvelin_leave_out(${machine} "its build needs ${machine_unmet_needs}")
    return()
  endif()
  # This build's own tarvelin already is the program for this machine's architecture, and its
  # package bears the name of the architecture dpkg says this machine is.
  tarvelin_host_debian_architecture(host_debian_architecture)
  if(machine_kind STREQUAL "linux" AND (machine_processor STREQUAL CMAKE_SYSTEM_PROCESSOR
      OR machine_triple STREQUAL CMAKE_LIBRARY_ARCHITECTURE
      OR (host_debian_architecture AND machine_debian_architecture STREQUAL host_debian_architecture)))
    tarvelin_leave_out(${machine} "it is this machine's own architecture, which this build's tarvelin is for")
    return()
  endif()

  # Its sysroots are checked at every configure of this build; its own build configures only
  # when its toolchain changes.
  if(machine_kind STREQUAL "linux")
    tarvelin_check_sysroots(${machine_glibc_sysroot} ${machine_musl_sysroot})
  endif()

  set(folder ${CMAKE_BINARY_DIR}/${machine})
  set(machine_folder ${folder})
  # The DOS program and the page lie beside this build's tarvelin, where the installation and
  # the packages take them from; the other machines' programs in their own folders.
  if(machine_kind STREQUAL "dos" OR machine_kind STREQUAL "web")
    set(output_directory ${CMAKE_BINARY_DIR})
  else()
    set(output_directory ${folder})
  endif()
  tarvelin_nested_arguments(passed ${machine_platform})
  # A fresh configure whenever the toolchain or what is passed on changes: a toolchain's flags
  # and facts reach a build's cache at its first configure only, and a variable no longer passed
  # would stay in it. (The platforms' flags files beside the toolchains are read by the nested
  # build's own CMake files, which configure it again when they change, as any of them does.)
  file(GLOB shared_toolchain ${TARVELIN_TOOLCHAINS}/shared/*.cmake)
  list(FILTER shared_toolchain EXCLUDE REGEX "_flags\\.cmake$")
  ExternalProject_Add(${machine}_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${folder}
    PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/cross/${machine}
    CONFIGURE_COMMAND ${TARVELIN_WITHOUT_FLAGS_FROM_ENVIRONMENT}
      ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${folder} -G ${CMAKE_GENERATOR}
      -DTARVELIN_MACHINE=${machine}
      --fresh -DCMAKE_TOOLCHAIN_FILE=${toolchain} -DTARVELIN_OUTPUT_DIR=${output_directory} ${passed}
    BUILD_COMMAND ${TARVELIN_WITHOUT_FLAGS_FROM_ENVIRONMENT} ${CMAKE_COMMAND} --build ${folder}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  ExternalProject_Add_StepDependencies(${machine}_build configure ${toolchain} ${shared_toolchain})
  set(machine_output ${output_directory})
  set_property(GLOBAL APPEND PROPERTY TARVELIN_MACHINES ${machine})
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS)
    set_property(GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_${fact} "${machine_${fact}}")
  endforeach()
endfunction()

# A distribution's flags are for this machine's compiler and linker, and its build helpers export
# them to every command of the build (debhelper does at build time): a nested build's compiler
# and linker would take them too at its configure, and at a configure again that its own build
# starts, where a GNU ld, mingw-w64's ld or wasm-ld refuses them or a soft-float machine's objects
# no longer link. So each nested build's commands run without them; its toolchain alone chooses
# its flags.
set(TARVELIN_WITHOUT_FLAGS_FROM_ENVIRONMENT ${CMAKE_COMMAND} -E env
  --unset=CFLAGS --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS)

# What every nested build shares with this one: the project's switches and its Python, and for a
# Linux machine, whose programs are built as this build's are, the build type (the others are
# built for size by their toolchain, whatever the build type). This build's own choices stay its
# own: where its programs land, the sanitizers and the fuzzers.
set(TARVELIN_SHARED_WITH_NESTED TARVELIN_TESTS TARVELIN_WERROR TARVELIN_DEBIAN_CACHE TARVELIN_PINNED_SYSROOTS
  Python3_EXECUTABLE)
set(TARVELIN_SHARED_WITH_NESTED_posix CMAKE_BUILD_TYPE)

# tarvelin_nested_arguments(<variable> <platform>): the -D arguments of a nested build of the
# platform: the shared list above, then each cache variable TARVELIN_NESTED_<NAME> of this build
# as <NAME>, for what one build folder wants its nested builds to have
# (-DTARVELIN_NESTED_CMAKE_VERBOSE_MAKEFILE=ON, say).
function(tarvelin_nested_arguments variable platform)
  set(arguments)
  foreach(name IN LISTS TARVELIN_SHARED_WITH_NESTED TARVELIN_SHARED_WITH_NESTED_${platform})
    list(APPEND arguments -D${name}=${${name}})
  endforeach()
  get_cmake_property(cache_variables CACHE_VARIABLES)
  foreach(name IN LISTS cache_variables)
    if(name MATCHES "^TARVELIN_NESTED_(.+)$")
      list(APPEND arguments -D${CMAKE_MATCH_1}=$CACHE{${name}})
    endif()
  endforeach()
  set(${variable} ${arguments} PARENT_SCOPE)
endfunction()

# tarvelin_leave_out(<machine> <reason>): the machine is not built here, for the reason.
function(tarvelin_leave_out machine reason)
  message(STATUS "The programs for ${machine} are not built: ${reason}")
  set_property(GLOBAL APPEND PROPERTY TARVELIN_LEFT_OUT_MACHINES ${machine})
  set_property(GLOBAL PROPERTY TARVELIN_LEFT_OUT_${machine} "${reason}")
endfunction()

# tarvelin_left_out_machines(<variable>): the machines with a toolchain file that this build
# leaves out; tarvelin_left_out_reason(<machine> <variable>) says why.
function(tarvelin_left_out_machines variable)
  get_property(machines GLOBAL PROPERTY TARVELIN_LEFT_OUT_MACHINES)
  set(${variable} ${machines} PARENT_SCOPE)
endfunction()

function(tarvelin_left_out_reason machine variable)
  get_property(reason GLOBAL PROPERTY TARVELIN_LEFT_OUT_${machine})
  set(${variable} "${reason}" PARENT_SCOPE)
endfunction()

# tarvelin_refuse_missing_pins(<machine> <kind> <sysroot>...): the release links every Linux
# program against the pinned C libraries its record names (debian_sysroot.cmake), glibc's for
# tarvelin and musl's for tarvelin-static; a machine whose sysroots have no pins would pass here
# and fail in its build, so the configure stops now, saying what to pin.
function(tarvelin_refuse_missing_pins machine kind)
  if(NOT TARVELIN_PINNED_SYSROOTS OR NOT kind STREQUAL "linux")
    return()
  endif()
  file(STRINGS ${TARVELIN_DEBIAN_PINS} pins REGEX "^[^#]")
  set(unpinned)
  foreach(sysroot IN LISTS ARGN)
    set(lines ${pins})
    list(FILTER lines INCLUDE REGEX "^${sysroot}[ \t]")
    if(NOT lines)
      list(APPEND unpinned ${sysroot})
    endif()
  endforeach()
  if(unpinned)
    list(JOIN unpinned " and " unpinned)
    message(FATAL_ERROR "The release build (TARVELIN_PINNED_SYSROOTS) cannot make the programs for ${machine}: "
      "${TARVELIN_DEBIAN_PINS} pins no packages for ${unpinned}, the C libraries its toolchain file names. "
      "Pin them there, or build without TARVELIN_PINNED_SYSROOTS.")
  endif()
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

# tarvelin_machines(<variable> [KIND <kind>]): the machines this build makes programs for, of the
# kind when one is given.
function(tarvelin_machines variable)
  cmake_parse_arguments(PARSE_ARGV 1 wanted "" "KIND" "")
  get_property(machines GLOBAL PROPERTY TARVELIN_MACHINES)
  set(chosen)
  foreach(machine IN LISTS machines)
    get_property(kind GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_kind)
    if(NOT wanted_KIND OR kind STREQUAL wanted_KIND)
      list(APPEND chosen ${machine})
    endif()
  endforeach()
  set(${variable} ${chosen} PARENT_SCOPE)
endfunction()

# tarvelin_machine(<machine> <prefix>): sets <prefix>_folder, <prefix>_output (where the build
# puts the programs it offers as they are), <prefix>_platform, <prefix>_kind, <prefix>_processor,
# <prefix>_triple, <prefix>_musl_triple, <prefix>_emulator, <prefix>_debian_architecture,
# <prefix>_rpm_architecture and <prefix>_windows_architecture (empty where the machine has no
# such package), and the names of the files it offers, as tarvelin_offered_files() sets them.
# For a Linux machine also, each empty where its toolchain file states none:
#   <prefix>_glibc_sysroot, <prefix>_musl_sysroot  its pins' sysroots (cmake/debian_packages.txt)
#   <prefix>_glibc_floor         the oldest glibc its programs are held to, where its C library
#                                began after the one every machine is held to
#   <prefix>_also_runs_on        older processors than its emulator's default that the static
#                                program must run on too
#   <prefix>_stops_on            processors its shipped program stops on, as the download guide
#                                says
#   <prefix>_death_test_style    GoogleTest's death-test style its test programs need
#   <prefix>_guide_names_boards  ON where the download guide's row of its package names the boards
#                                its processor allows
#   <prefix>_debian_root_release the oldest Debian release with a root of its architecture,
#                                where that is not Debian 11
#   <prefix>_kernel_release, <prefix>_kernel_flavour  the Debian release and flavour of the kernel
#                                its programs are booted on (linux-image-FLAVOUR of that release)
#   <prefix>_system_emulator     the QEMU command, with its machine and processor, that boots it
#   <prefix>_console             the kernel's console on that machine
#   <prefix>_kernel_options      what else the kernel's command line needs there
#   <prefix>_device_tree         the device tree of the kernel package the machine boots with
function(tarvelin_machine machine prefix)
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS)
    get_property(${prefix}_${fact} GLOBAL PROPERTY TARVELIN_MACHINE_${machine}_${fact})
  endforeach()
  tarvelin_offered_files(${prefix})
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS TARVELIN_OFFERED_FACTS)
    set(${prefix}_${fact} "${${prefix}_${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()

# tarvelin_this_machine(<prefix>): the same facts for the machine this build is for, from its
# toolchain file, or this machine's own in the host build; its folder is this build folder. The
# names include the source tarball's, which every build's CPack can make (the release takes the
# host build's).
function(tarvelin_this_machine prefix)
  if(TARVELIN_MACHINE)
    set(${prefix}_kind ${TARVELIN_KIND})
    set(${prefix}_debian_architecture ${TARVELIN_DEBIAN_ARCHITECTURE})
    set(${prefix}_rpm_architecture ${TARVELIN_RPM_ARCHITECTURE})
    set(${prefix}_windows_architecture ${TARVELIN_WINDOWS_ARCHITECTURE})
  else()
    # This machine's own packages where its packaging tools are there: without dpkg, CPack could
    # not tell the Debian package's architecture. RPM names a machine as `uname -m` does.
    set(${prefix}_kind linux)
    tarvelin_host_debian_architecture(${prefix}_debian_architecture)
    set(${prefix}_rpm_architecture)
    find_program(TARVELIN_RPMBUILD rpmbuild)
    if(TARVELIN_RPMBUILD)
      set(${prefix}_rpm_architecture ${CMAKE_SYSTEM_PROCESSOR})
    endif()
    set(${prefix}_windows_architecture)
    # What a toolchain file would state of this machine's kernel, for the 64-bit PC, which has no
    # toolchain file of its own.
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
      set(TARVELIN_KERNEL_RELEASE 13)
      set(TARVELIN_KERNEL_FLAVOUR cloud-amd64)
      set(TARVELIN_SYSTEM_EMULATOR qemu-system-x86_64 -cpu qemu64)
      set(TARVELIN_CONSOLE ttyS0)
    endif()
  endif()
  set(${prefix}_folder ${CMAKE_BINARY_DIR})
  set(${prefix}_output ${TARVELIN_OUTPUT_DIR})
  set(${prefix}_platform ${TARVELIN_PLATFORM})
  set(${prefix}_processor ${CMAKE_SYSTEM_PROCESSOR})
  set(${prefix}_triple ${TARVELIN_TRIPLE})
  set(${prefix}_musl_triple ${TARVELIN_MUSL_TRIPLE})
  set(${prefix}_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
  foreach(fact IN LISTS TARVELIN_STATED_FACTS)
    string(TOUPPER ${fact} variable)
    set(${prefix}_${fact} "${TARVELIN_${variable}}")
  endforeach()
  tarvelin_offered_files(${prefix} SOURCE)
  foreach(fact IN LISTS TARVELIN_MACHINE_FACTS TARVELIN_OFFERED_FACTS)
    set(${prefix}_${fact} "${${prefix}_${fact}}" PARENT_SCOPE)
  endforeach()
endfunction()

# tarvelin_host_debian_architecture(<variable>): this machine's architecture as dpkg names it,
# asked once; empty where there is no dpkg, which the default build does not need.
function(tarvelin_host_debian_architecture variable)
  find_program(TARVELIN_DPKG dpkg)
  if(TARVELIN_DPKG AND NOT DEFINED CACHE{TARVELIN_HOST_DEBIAN_ARCHITECTURE})
    execute_process(COMMAND ${TARVELIN_DPKG} --print-architecture OUTPUT_VARIABLE architecture
      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(TARVELIN_HOST_DEBIAN_ARCHITECTURE ${architecture} CACHE INTERNAL "This machine's architecture as dpkg names it")
  endif()
  if(TARVELIN_DPKG)
    set(${variable} ${TARVELIN_HOST_DEBIAN_ARCHITECTURE} PARENT_SCOPE)
  else()
    set(${variable} "" PARENT_SCOPE)
  endif()
endfunction()

# The revision of the packages of one version: the Debian revision and the RPM release, which
# packaging/changelog and packaging/changelog.rpm name too.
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
  set(kind ${${prefix}_kind})
  if(kind STREQUAL "linux")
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
  elseif(kind STREQUAL "windows")
    set(executable ${PROJECT_NAME}.exe)
    set(zip ${PROJECT_NAME}-${version}-windows-${${prefix}_windows_architecture})
  elseif(kind STREQUAL "dos")
    string(TOUPPER ${PROJECT_NAME} name)
    set(program ${name}.COM)
    set(executable ${program})
    set(freedos ${name})
  elseif(kind STREQUAL "web")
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
    if(machine_kind STREQUAL "linux")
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

# tarvelin_glibc_floors(<variable>): MACHINE=VERSION for each Linux machine whose toolchain file
# states a glibc floor, built here or left out, MACHINE its Debian architecture.
function(tarvelin_glibc_floors variable)
  set(floors)
  tarvelin_toolchain_machines(machines)
  foreach(machine IN LISTS machines)
    include(${CMAKE_BINARY_DIR}/CMakeFiles/machines/${machine}.cmake)
    if(machine_glibc_floor)
      list(APPEND floors ${machine_debian_architecture}=${machine_glibc_floor})
    endif()
  endforeach()
  set(${variable} ${floors} PARENT_SCOPE)
endfunction()

# tarvelin_recorded_names(<machines> <architectures> <files>): every name the record gives, for
# the check that nothing else names them (tests/record_names.py): each toolchain file's machine,
# whether this build makes its programs or not, the package architectures of each and of this
# machine, and every file each would make and offer.
function(tarvelin_recorded_names machines_variable architectures_variable files_variable)
  tarvelin_this_machine(this)
  set(architectures ${this_debian_architecture} ${this_rpm_architecture})
  set(files ${this_executable} ${this_files})
  tarvelin_toolchain_machines(machines)
  foreach(machine IN LISTS machines)
    set(facts ${CMAKE_BINARY_DIR}/CMakeFiles/machines/${machine}.cmake)
    if(EXISTS ${facts})
      include(${facts})
      tarvelin_offered_files(machine)
      list(APPEND architectures ${machine_debian_architecture} ${machine_rpm_architecture} ${machine_windows_architecture})
      list(APPEND files ${machine_executable} ${machine_files})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES architectures)
  list(REMOVE_DUPLICATES files)
  set(${machines_variable} ${machines} PARENT_SCOPE)
  set(${architectures_variable} ${architectures} PARENT_SCOPE)
  set(${files_variable} ${files} PARENT_SCOPE)
endfunction()
