# The static programs (tarvelin-static, linked against musl): each stands alone, as its ELF headers
# show, and passes the end-to-end case table natively here, with the fault cases, and under
# qemu-user on the other Linux machines with an empty library root, so that nothing of a C
# library on this machine can stand in for what the program lacks.
set(static_programs)
if(TARGET tarvelin-static)
  list(APPEND static_programs $<TARGET_FILE:tarvelin-static>)
  add_test(NAME static_end_to_end
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/end_to_end/run_cases.py $<TARGET_FILE:tarvelin-static>)
endif()
set(empty_root ${CMAKE_BINARY_DIR}/empty-root)
file(MAKE_DIRECTORY ${empty_root})
get_property(cross_machines GLOBAL PROPERTY TARVELIN_CROSS_MACHINES)
foreach(machine IN LISTS cross_machines)
  if(NOT machine MATCHES "^linux-")
    continue()
  endif()
  get_property(folder GLOBAL PROPERTY TARVELIN_CROSS_FOLDER_${machine})
  include(${folder}/machine.cmake)
  if(NOT machine_static_program)
    continue()
  endif()
  list(APPEND static_programs ${machine_static_program})
  list(GET machine_emulator 0 emulator)
  string(REPLACE "-" "_" name ${machine})
  add_test(NAME ${name}_static_end_to_end
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/end_to_end/run_cases.py ${machine_static_program}
      --emulator=${emulator} --emulator=-L --emulator=${empty_root})
  set_tests_properties(${name}_static_end_to_end PROPERTIES TIMEOUT 600)
endforeach()
if(static_programs)
  add_test(NAME static_programs
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/static_programs.py ${static_programs})
endif()
