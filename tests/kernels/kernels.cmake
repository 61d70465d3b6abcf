# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Every Linux program booted on a real kernel of its own architecture (boot.py): this machine's
# and each other Linux machine's, the static program and the Debian package's on the C library of
# the oldest Debian release its packages are tested on, each as the init of the Debian kernel and
# under the QEMU machine its record names. The kernels, BusyBox and the C libraries are fetched
# from the registry on their first run and kept in TARVELIN_KERNEL_CACHE for every later one.
# QEMU emulates the machine on one thread, so each boot keeps one processor busy.
set(TARVELIN_KERNEL_CACHE /var/cache/tarvelin/debian-kernels CACHE PATH
  "Where the tests that boot the programs keep the Debian kernels, BusyBox and C libraries they fetch")
# A bound for a boot that hangs, on two busy processors: the slowest boot takes a few tens of
# seconds on one.
set(boot_limit 900)
set(boot ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/boot.py --cache ${TARVELIN_KERNEL_CACHE} --limit ${boot_limit})

# tarvelin_boot_tests(<prefix> <name> <build folder> <static program>|""): the boots of one
# machine's programs, under tests named <name>static_on_kernel and <name>package_on_kernel; the
# static one where the machine and this one have a static program, against which it is held.
function(tarvelin_boot_tests prefix name folder static)
  if(NOT ${prefix}_kernel_flavour)
    tarvelin_skipped_test(${name}on_kernel "its record states no kernel to boot its programs on")
    return()
  endif()
  set(release 11)
  if(${prefix}_debian_root_release)
    set(release ${${prefix}_debian_root_release})
  endif()
  list(TRANSFORM ${prefix}_system_emulator PREPEND --emulator= OUTPUT_VARIABLE emulator)
  list(TRANSFORM ${prefix}_kernel_options PREPEND --kernel-option= OUTPUT_VARIABLE kernel_options)
  set(machine --guide ${CMAKE_SOURCE_DIR}/doc/DOWNLOADS.md --processor ${${prefix}_processor}
    --architecture ${${prefix}_debian_architecture} --kernel-release ${${prefix}_kernel_release}
    --kernel-flavour ${${prefix}_kernel_flavour} --console ${${prefix}_console} ${kernel_options} ${emulator})
  if(${prefix}_device_tree)
    list(APPEND machine --device-tree ${${prefix}_device_tree})
  endif()
  if(static AND NOT TARVELIN_STATIC_MISSING)
    tarvelin_runner_test(NAME ${name}static_on_kernel TIMEOUT 1800 PROCESSORS 1
      COMMAND ${boot} ${machine} --static ${static} --host-program $<TARGET_FILE:tarvelin-static>)
  endif()
  tarvelin_runner_test(NAME ${name}package_on_kernel TIMEOUT 1800 PROCESSORS 1
    COMMAND ${boot} ${machine} --package-of ${folder} --cpack ${CMAKE_CPACK_COMMAND} --c-library-release ${release}
      --host-program $<TARGET_FILE:tarvelin>)
endfunction()

tarvelin_this_machine(this)
tarvelin_boot_tests(this "" ${CMAKE_BINARY_DIR} $<TARGET_FILE:tarvelin-static>)
tarvelin_machines(linux_machines PLATFORM posix)
foreach(machine IN LISTS linux_machines)
  tarvelin_machine(${machine} machine)
  string(REPLACE "-" "_" name ${machine})
  tarvelin_static_missing(missing "${machine_musl_triple}")
  set(static)
  if(NOT missing)
    set(static ${machine_folder}/tarvelin-static)
  endif()
  tarvelin_boot_tests(machine ${name}_ ${machine_folder} "${static}")
endforeach()
