# The DOS tests beyond the case table; the differential run's host twin is one of the test
# programs (tests/programs.cmake).

if(TARGET dos_build AND NOT TARVELIN_SANITIZE)
  add_test(NAME dos_differential
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/run_differential.py ${CMAKE_BINARY_DIR}
      $<TARGET_FILE:dos_differential_host>)
  set_tests_properties(dos_differential PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

  # The emulator package is installed into its folder from the lock file, once, when missing.
  add_test(NAME dosbox_x
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/run_dosbox_x.py ${CMAKE_BINARY_DIR} --install)
  set_tests_properties(dosbox_x PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

# The DOS program under a real DOS kernel: the shared FreeDOS floppy, copied for every boot of it
# under QEMU; and the FreeDOS package, made by cpack, installed on it.
if(TARGET dos_build AND NOT TARVELIN_SANITIZE)
  add_test(NAME freedos
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/dos/run_freedos.py ${CMAKE_BINARY_DIR}
      ${CMAKE_SOURCE_DIR}/../shared/testdata/freedos/freedos-boot-1440k.img ${CMAKE_CPACK_COMMAND})
  set_tests_properties(freedos PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400)
endif()
