# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The static programs (tarvelin-static, linked against musl, where the build has a musl for the
# machine and libc++'s headers): each stands alone, as its ELF headers show, is offered by the
# download guide (doc/DOWNLOADS.md) under its machine's name as those headers describe it, and
# passes the end-to-end case table natively here, with the fault cases, and under qemu-user on the
# other Linux machines with an empty library root, so that nothing of a C library on this machine
# can stand in for what the program lacks. The system calls each makes are read by a tracer and
# held against the guide's table.
if(TARVELIN_STATIC_MISSING)
  return()
endif()
set(static_programs ${CMAKE_SYSTEM_PROCESSOR} $<TARGET_FILE:tarvelin-static>)
set(traced_programs --machine ${CMAKE_SYSTEM_PROCESSOR} $<TARGET_FILE:tarvelin-static>)
add_test(NAME static_end_to_end
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/end_to_end/run_cases.py $<TARGET_FILE:tarvelin-static> --musl)
set(empty_root ${CMAKE_BINARY_DIR}/empty-root)
file(MAKE_DIRECTORY ${empty_root})
tarvelin_machines(linux_machines PLATFORM posix)
foreach(machine IN LISTS linux_machines)
  tarvelin_machine(${machine} machine)
  tarvelin_static_missing(missing "${machine_musl_triple}")
  if(missing)
    continue()
  endif()
  list(APPEND static_programs ${machine_processor} ${machine_folder}/tarvelin-static)
  list(GET machine_emulator 0 emulator)
  list(APPEND traced_programs --machine ${machine_processor} ${machine_folder}/tarvelin-static ${emulator} -L ${empty_root})
  string(REPLACE "-" "_" name ${machine})
  # On the emulator's default processor, and on each older one its toolchain file names.
  set(case_table ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/end_to_end/run_cases.py
    ${machine_folder}/tarvelin-static --musl --emulator=${emulator})
  add_test(NAME ${name}_static_end_to_end COMMAND ${case_table} --emulator=-L --emulator=${empty_root})
  set_tests_properties(${name}_static_end_to_end PROPERTIES TIMEOUT 1800)
  foreach(processor IN LISTS machine_also_runs_on)
    add_test(NAME ${name}_static_end_to_end_${processor}
      COMMAND ${case_table} --emulator=-cpu --emulator=${processor} --emulator=-L --emulator=${empty_root})
    set_tests_properties(${name}_static_end_to_end_${processor} PROPERTIES TIMEOUT 1800)
  endforeach()
endforeach()
add_test(NAME static_programs
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/static_programs.py ${CMAKE_SOURCE_DIR}/doc/DOWNLOADS.md ${static_programs})
# strace natively for the machines this one runs itself, qemu-user's -strace for the others.
tarvelin_runner_test(NAME static_system_calls TIMEOUT 600
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/static_system_calls.py ${CMAKE_SOURCE_DIR}/doc/DOWNLOADS.md
    ${CMAKE_SOURCE_DIR}/tests/end_to_end/default.out ${traced_programs})
