# The shipped Linux programs, this machine's and each other Linux machine's tarvelin, need no
# newer C library than the oldest the packages support, and run on Debian 11's, which they are
# linked against (cmake/debian_sysroot.cmake). The test programs link this machine's C library
# and are not held to it.
get_property(glibc_root GLOBAL PROPERTY TARVELIN_GLIBC_ROOT)
set(glibc_programs --program $<TARGET_FILE:tarvelin> --root ${glibc_root})
get_property(cross_machines GLOBAL PROPERTY TARVELIN_CROSS_MACHINES)
foreach(machine IN LISTS cross_machines)
  if(machine MATCHES "^linux-")
    get_property(folder GLOBAL PROPERTY TARVELIN_CROSS_FOLDER_${machine})
    include(${folder}/machine.cmake)
    list(GET machine_emulator 0 emulator)
    list(APPEND glibc_programs --program ${folder}/tarvelin --root ${machine_glibc_root} --emulator ${emulator})
  endif()
endforeach()
add_test(NAME glibc_versions
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/glibc_versions.py
    ${CMAKE_SOURCE_DIR}/tests/end_to_end/default.out ${glibc_programs})
