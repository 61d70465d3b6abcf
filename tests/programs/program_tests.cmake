# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The C library versions the shipped Linux programs need, in the release, which links them against
# the oldest it supports, and the static programs (not in the sanitizers' build, which is never
# shipped and links this machine's C library).
if(NOT TARVELIN_SANITIZE)
  if(TARVELIN_PINNED_SYSROOTS)
    include(${CMAKE_CURRENT_LIST_DIR}/glibc_versions.cmake)
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/static_programs.cmake)
endif()
