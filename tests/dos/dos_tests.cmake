# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The DOS program's tests: the case table under DOSBox, when the program was built, with the test
# programs of its build, and the proofs beyond it. The differential run's host twin is one of the
# host's test programs (tests/differential/programs.cmake).
foreach(machine IN LISTS dos_machines)
  tarvelin_machine(${machine} dos)
  string(REPLACE "-" "_" name ${machine})
  tarvelin_runner_test(NAME ${name} TIMEOUT 1200
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/run_dos_cases.py ${CMAKE_BINARY_DIR} ${dos_folder})
endforeach()

# The proofs beyond it, each with the DOS build's folder, where its test programs are.
set(dos_folder)
foreach(machine IN LISTS dos_machines)
  tarvelin_machine(${machine} dos)
endforeach()
if(dos_folder)
  tarvelin_runner_test(NAME dos_differential TIMEOUT 1800 PROCESSORS 5
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/run_differential.py ${dos_folder}
      $<TARGET_FILE:differential_host>)

  # The emulator package is installed into its folder from the lock file, once, when missing.
  tarvelin_runner_test(NAME dosbox_x TIMEOUT 1800 PROCESSORS 4
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/run_dosbox_x.py ${CMAKE_BINARY_DIR} ${dos_folder} --install)
endif()

# The DOS program under a real DOS kernel: the project's FreeDOS floppy, copied for every boot of
# it under QEMU; and the FreeDOS package, made by cpack, installed on it.
if(dos_folder)
  tarvelin_runner_test(NAME freedos TIMEOUT 1800 PROCESSORS 4
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/run_freedos.py ${CMAKE_BINARY_DIR} ${dos_folder}
      ${CMAKE_CURRENT_SOURCE_DIR}/dos/freedos/floppy/freedos-boot-1440k.img ${CMAKE_CPACK_COMMAND})
endif()
