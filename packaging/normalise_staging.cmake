# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack after the staging folder is complete, for every package: its files as every
# archive must record them (archive_steps.cmake).
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/archive_steps.cmake)
normalise_tree("${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
