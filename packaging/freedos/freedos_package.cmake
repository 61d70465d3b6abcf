# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Run by CPack's External generator with the freedos component staged (BIN/TARVELIN.COM): adds
# the package description, the documentation and the sources, and writes TARVELIN.ZIP, with
# every member stamped with SOURCE_DATE_EPOCH (see package_settings.cmake), sorted and deflated.
cmake_policy(VERSION 3.25)
set(tree "${CPACK_TEMPORARY_DIRECTORY}")
set(source "${CPACK_TARVELIN_SOURCE_DIR}")
string(TOUPPER "${CPACK_PACKAGE_NAME}" name)

# The package description, as FreeDOS's package tools read it; the date is the last commit's.
string(TIMESTAMP entered "%Y-%m-%d" UTC)
set(lsm_lines
  "Begin3"
  "Title:          ${name}"
  "Version:        ${CPACK_PACKAGE_VERSION}"
  "Entered-date:   ${entered}"
  "Description:    Writes up to 1000 /32 test route statements for the OSKE router"
  "Summary:        ${name} writes a list of test routes (ROUTE 10.0.0.1/32 THROUGH=LAN and"
  "                upwards), one a line, to standard output, for redirection into a file"
  "                that the router's control file includes: TARVELIN WAN 50 > ROUTES.CTL"
  "Keywords:       router, routes, test, OSKE"
  "Author:         The TARVELIN developers"
  "Maintained-by:  The TARVELIN developers <tarvelin@packages.invalid>"
  "Platforms:      DOS"
  "Copying-policy: MIT"
  "End")
list(JOIN lsm_lines "\r\n" lsm)
file(WRITE "${tree}/APPINFO/${name}.LSM" "${lsm}\r\n")

# The documentation as DOS text files: the README, the licence and the manual, which DOS has no
# man to show.
file(MAKE_DIRECTORY "${tree}/DOC/${name}")
set(documents "${source}/README.md" README.TXT "${source}/LICENSE" LICENSE.TXT "${CPACK_TARVELIN_MANUAL_TEXT}" ${name}.TXT)
while(documents)
  list(POP_FRONT documents from to)
  execute_process(
    COMMAND "${CPACK_TARVELIN_PYTHON}" "${CPACK_TARVELIN_PACKAGING_DIR}/freedos/dos_text.py" "${from}" "${tree}/DOC/${name}/${to}"
    COMMAND_ERROR_IS_FATAL ANY)
endwhile()

include(${CPACK_TARVELIN_PACKAGING_DIR}/archive_steps.cmake)

# Writes a zip of the files under folder, sorted folder by folder as the other packages are.
function(sorted_zip folder archive)
  normalise_tree("${folder}")
  write_sorted_member_list("${folder}" "${folder}.list")
  file(REMOVE "${archive}")
  execute_process(
    COMMAND "${CPACK_TARVELIN_PYTHON}" "${CPACK_TARVELIN_PACKAGING_DIR}/write_archive.py" zip "${archive}" "${folder}.list"
    WORKING_DIRECTORY "${folder}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${folder}.list")
endfunction()

# The sources: exactly the files git tracks (or a source release lists), as they are in the
# checkout, under their own names.
include("${CPACK_TARVELIN_PACKAGING_DIR}/source_release.cmake")
tarvelin_source_release("${source}" tracked time)
set(sources "${tree}.sources")
file(REMOVE_RECURSE "${sources}")
foreach(file IN LISTS tracked)
  get_filename_component(folder "${sources}/${file}" DIRECTORY)
  file(COPY "${source}/${file}" DESTINATION "${folder}")
endforeach()
file(MAKE_DIRECTORY "${tree}/SOURCE/${name}")
sorted_zip("${sources}" "${tree}/SOURCE/${name}/SOURCES.ZIP")
file(REMOVE_RECURSE "${sources}")

set(package "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.ZIP")
sorted_zip("${tree}" "${package}")
set(CPACK_EXTERNAL_BUILT_PACKAGES "${package}")
