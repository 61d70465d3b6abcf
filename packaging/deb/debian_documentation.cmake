# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Runs inside CPack after the install into its staging folder, before the Debian package is made:
# the copyright file (the one the build wrote for the program, which names what the program holds)
# and the changelogs beside the documentation, the web page's doc-base entry,
# documentation and manual page compressed as Debian wants them (gzip -9n: no name, no time
# stamp), and the program stripped of the sections that only tell how it was built.
cmake_policy(VERSION 3.25)
include(${CPACK_TARVELIN_PACKAGING_DIR}/staged_program.cmake)
staged_root(root)
set(doc "${root}/${CPACK_TARVELIN_DOCDIR}")
file(COPY_FILE "${CPACK_TARVELIN_COPYRIGHT}" "${doc}/copyright")
# Debian has HTML with the documentation (lintian and doc-base hold packages to it), so there the
# web page lies among it alone, in place of the link the installation puts there: no link from
# share/tarvelin into the documentation, which an image that leaves the documentation out (the
# path-exclude of Debian's slim images) would leave pointing at nothing. Debian's documentation
# indexes learn of the page from a doc-base file, which names it as the record does.
set(page "${CPACK_TARVELIN_PAGE}")
if(page AND EXISTS "${root}/share/tarvelin/${page}")
  file(REMOVE "${doc}/${page}")
  file(RENAME "${root}/share/tarvelin/${page}" "${doc}/${page}")
  file(MAKE_DIRECTORY "${root}/share/doc-base")
  configure_file("${CPACK_TARVELIN_PACKAGING_DIR}/deb/doc-base.in" "${root}/share/doc-base/tarvelin" @ONLY)
endif()
# A package whose version has a Debian revision keeps its own changelog apart from upstream's.
file(COPY_FILE "${CPACK_TARVELIN_PACKAGING_DIR}/deb/changelog" "${doc}/changelog.Debian")
strip_build_notes("${root}")

# Debian compresses documentation above 4 kB, and changelogs and manual pages always; but not a
# web page, which a browser must open as it is.
file(GLOB documents "${doc}/*")
foreach(file IN LISTS documents)
  file(SIZE "${file}" size)
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "^changelog" OR (size GREATER 4096 AND NOT name MATCHES "^copyright$|[.]html$"))
    list(APPEND compress "${file}")
  endif()
endforeach()
foreach(file IN LISTS compress ITEMS "${root}/${CPACK_TARVELIN_MANDIR}/man1/tarvelin.1")
  execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
