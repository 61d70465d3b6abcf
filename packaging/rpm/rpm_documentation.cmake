# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack after the install into its staging folder, before the RPM is made: the manual
# page compressed as rpmlint wants it (bzip2; rpm's own compressing step does not run for CPack),
# the licence text and the copyright file the build wrote for the program (which names what the
# program holds) where their %license entries name them (package.cmake), and the program
# stripped of the sections that only tell how it was built, as for Debian.
cmake_policy(VERSION 3.25)
include(${CPACK_TARVELIN_PACKAGING_DIR}/staged_program.cmake)
staged_root(root)
execute_process(COMMAND bzip2 -9 "${root}/${CPACK_TARVELIN_MANDIR}/man1/tarvelin.1" COMMAND_ERROR_IS_FATAL ANY)
file(COPY "${CPACK_TARVELIN_SOURCE_DIR}/LICENSE" DESTINATION "${root}/share/licenses/tarvelin")
file(COPY_FILE "${CPACK_TARVELIN_COPYRIGHT}" "${root}/share/licenses/tarvelin/copyright")
strip_build_notes("${root}")
