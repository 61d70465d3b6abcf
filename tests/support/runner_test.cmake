# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# tarvelin_runner_test(): a test run by one of the test runners, which exits with the skip status
# when a tool it needs is not on this machine (after saying which, and which package brings it),
# so that CTest counts it as skipped, never as passed.
#
#   tarvelin_runner_test(NAME <name> [TIMEOUT <seconds>] [PROCESSORS <count>] [RESOURCE_LOCK <name>...]
#                        COMMAND <command> [<argument>...])
#
# PROCESSORS is the most processes the runner keeps busy at once (emulators, browsers, builds).
# CTest counts them against its parallel level, so that the tests it runs beside each other never
# ask for more processors than the machine has, and the runner reads the same number
# (TARVELIN_TEST_PROCESSORS) for its own pool, which it holds to the processors it may run on
# (tests/support/__init__.py). A test without it keeps one busy. RESOURCE_LOCK names what the
# test must have alone while it runs: a folder it writes, a port.
#
# TIMEOUT is a bound for a run that hangs, never a measure of speed: it holds on the slowest
# machine CI may have, two processors shared by every test beside it.
#
# tarvelin_skipped_test(<name> <reason>): a test that cannot run on this machine, for the reason,
# which CTest shows as skipped with its reason, never as passed.
#
# tarvelin_give_tests_their_imports(): gives every test of the calling folder the tests' own
# modules (tests/support, the case table of tests/end_to_end) on its import path; called last in
# each folder that declares tests, so that it reaches every one of them.

# The status a runner exits with when it is skipped (tests/support/__init__.py says the same).
set(TARVELIN_SKIP_STATUS 77)

function(tarvelin_runner_test)
  cmake_parse_arguments(PARSE_ARGV 0 test "" "NAME;TIMEOUT;PROCESSORS" "COMMAND;RESOURCE_LOCK")
  add_test(NAME ${test_NAME} COMMAND ${test_COMMAND})
  set_tests_properties(${test_NAME} PROPERTIES SKIP_RETURN_CODE ${TARVELIN_SKIP_STATUS})
  if(test_TIMEOUT)
    set_tests_properties(${test_NAME} PROPERTIES TIMEOUT ${test_TIMEOUT})
  endif()
  if(NOT test_PROCESSORS)
    set(test_PROCESSORS 1)
  endif()
  set_tests_properties(${test_NAME} PROPERTIES PROCESSORS ${test_PROCESSORS})
  set_property(TEST ${test_NAME} APPEND PROPERTY ENVIRONMENT TARVELIN_TEST_PROCESSORS=${test_PROCESSORS})
  if(test_RESOURCE_LOCK)
    set_tests_properties(${test_NAME} PROPERTIES RESOURCE_LOCK "${test_RESOURCE_LOCK}")
  endif()
endfunction()

function(tarvelin_skipped_test name reason)
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E echo "skipped: ${reason}")
  set_tests_properties(${name} PROPERTIES SKIP_REGULAR_EXPRESSION "^skipped: ")
endfunction()

function(tarvelin_give_tests_their_imports)
  get_property(tests DIRECTORY PROPERTY TESTS)
  if(tests)
    set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT
      "PYTHONPATH=${PROJECT_SOURCE_DIR}/tests:${PROJECT_SOURCE_DIR}/tests/end_to_end")
  endif()
endfunction()
