# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The release (packaging/release.cmake): the files it must hold, named here from the machines the
# build makes programs for, and nothing else.
set(version ${PROJECT_VERSION})
set(release_files tarvelin-${version}.tar.gz tarvelin_${version}-1_amd64.deb tarvelin-${version}-1.x86_64.rpm)
if(TARVELIN_LIBCXX_HEADERS)
  list(APPEND release_files tarvelin-${version}-linux-${CMAKE_SYSTEM_PROCESSOR}.tar.gz)
endif()
tarvelin_machines(machines)
foreach(machine IN LISTS machines)
  tarvelin_machine(${machine} machine)
  if(machine_kind STREQUAL "dos")
    list(APPEND release_files TARVELIN.COM TARVELIN.ZIP)
  elseif(machine_kind STREQUAL "web")
    list(APPEND release_files tarvelin.html)
  elseif(machine_kind STREQUAL "windows")
    list(APPEND release_files tarvelin-${version}-windows-${machine_windows_architecture}.zip)
  elseif(machine_kind STREQUAL "linux")
    if(machine_debian_architecture)
      list(APPEND release_files tarvelin_${version}-1_${machine_debian_architecture}.deb)
    endif()
    if(machine_rpm_architecture)
      list(APPEND release_files tarvelin-${version}-1.${machine_rpm_architecture}.rpm)
    endif()
    if(TARVELIN_LIBCXX_HEADERS)
      list(APPEND release_files tarvelin-${version}-linux-${machine_processor}.tar.gz)
    endif()
  endif()
endforeach()
# cpack in every build folder, as many at once as the processors CTest counts for the test.
set(release_processors 8)
add_test(NAME release
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/release_test.py ${CMAKE_SOURCE_DIR} ${release_files}
    -- ${TARVELIN_RELEASE_COMMAND} ${CMAKE_CPACK_COMMAND} ${TARVELIN_RELEASE_BUILDS} --jobs ${release_processors})
set_tests_properties(release PROPERTIES PROCESSORS ${release_processors} TIMEOUT 1800)
