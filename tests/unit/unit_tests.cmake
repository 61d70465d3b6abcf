# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The unit tests and the fault injection test on this machine, each GoogleTest case a test.
include(GoogleTest)
if(TARVELIN_GTEST_MISSING)
  tarvelin_skipped_test(unit_tests "the unit tests and the fault injection test are not built: ${TARVELIN_GTEST_MISSING}")
else()
  gtest_discover_tests(unit_tests DISCOVERY_MODE PRE_TEST)
  gtest_discover_tests(fault_injection_test DISCOVERY_MODE PRE_TEST)
endif()
