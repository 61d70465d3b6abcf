# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The release (packaging/release/release.cmake): the files it must hold, as the record names them
# (tarvelin_release_files()), and nothing else; the programs in them, the ones each build
# (this one and every machine's) ships now.
tarvelin_release_files(release_files BUILDS release_builds)
tarvelin_this_machine(this)
# cpack in every build folder, as many at once as the processors CTest counts for the test. The
# release is left in TARVELIN_TEST_RELEASE, the fixture "release" of the tests that compare
# another release with it.
set(release_processors 8)
add_test(NAME release
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/release_test.py ${CMAKE_SOURCE_DIR}
    --builds ${release_builds} --source-tarball ${this_source_tarball}.tar.gz --files ${release_files}
    --keep ${TARVELIN_TEST_RELEASE} -- ${TARVELIN_RELEASE_COMMAND} --jobs ${release_processors})
set_tests_properties(release PROPERTIES PROCESSORS ${release_processors} TIMEOUT 1800 FIXTURES_SETUP release)
