# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# tarvelin_runner_test(): a test run by one of the test runners, which exits with the skip status
# when a tool it needs is not on this machine (after saying which, and which package brings it),
# so that CTest counts it as skipped, never as passed.
#
#   tarvelin_runner_test(NAME <name> [TIMEOUT <seconds>] COMMAND <command> [<argument>...])

# The status a runner exits with when it is skipped (tests/support/__init__.py says the same).
set(TARVELIN_SKIP_STATUS 77)

function(tarvelin_runner_test)
  cmake_parse_arguments(PARSE_ARGV 0 test "" "NAME;TIMEOUT" "COMMAND")
  add_test(NAME ${test_NAME} COMMAND ${test_COMMAND})
  set_tests_properties(${test_NAME} PROPERTIES SKIP_RETURN_CODE ${TARVELIN_SKIP_STATUS})
  if(test_TIMEOUT)
    set_tests_properties(${test_NAME} PROPERTIES TIMEOUT ${test_TIMEOUT})
  endif()
endfunction()
