# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack once the tarball's members are staged: the program stripped as the packages'
# programs are stripped.
cmake_policy(VERSION 3.25)
execute_process(
  COMMAND "${CPACK_TARVELIN_STRIP}" --strip-all --remove-section=.comment --remove-section=.note
          "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${CPACK_TARVELIN_TARBALL}/tarvelin"
  COMMAND_ERROR_IS_FATAL ANY)
