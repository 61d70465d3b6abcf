# The release (packaging/release.cmake): the files it must hold, as the record names them
# (tarvelin_release_files()), and nothing else; the programs in them, the ones each build
# (this one and every machine's) ships now.
tarvelin_release_files(release_files)
tarvelin_this_machine(this)
set(release_builds ${CMAKE_BINARY_DIR})
tarvelin_machines(machines)
foreach(machine IN LISTS machines)
  tarvelin_machine(${machine} machine)
  list(APPEND release_builds ${machine_folder})
endforeach()
add_test(NAME release
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/release_test.py ${CMAKE_SOURCE_DIR}
    --builds ${release_builds} --source-tarball ${this_source_tarball}.tar.gz --files ${release_files}
    -- ${TARVELIN_RELEASE_COMMAND})
# cpack in every build folder at once, as the package tests run it in each: alone.
set_tests_properties(release PROPERTIES RUN_SERIAL TRUE TIMEOUT 600)
