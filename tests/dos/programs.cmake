# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The DOS tests' own programs, built by the DOS build (platform/dos/) like TARVELIN.COM: the
# core's case tables and the differential run's half on DOS, with the DOS layer, and the small
# assembly helpers that the DOSBox and QEMU sessions run beside the program.
set(tests ${CMAKE_SOURCE_DIR}/tests/dos)
tarvelin_dos_program(TESTCORE ${tests}/core_cases.cpp)
tarvelin_dos_program(DIFFCORE ${tests}/diff_core.cpp)
foreach(program TESTCORE DIFFCORE)
  target_link_libraries(${program} PRIVATE dos_layer tarvelin_core)
endforeach()
foreach(helper SCREEN:screen VECTOR:vector CPUTYPE:cpu_type BREAKON:break_on CONTROL:control LOADER:loader
               CRITICAL:critical PAINT:paint CELLS:cells QUIT:quit_qemu CONMODE:console_mode
               TAILEXEC:tail_exec)
  string(REPLACE ":" ";" helper ${helper})
  list(POP_FRONT helper program source)
  tarvelin_dos_program(${program} ${tests}/${source}.S)
endforeach()
