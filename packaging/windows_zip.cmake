# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The Windows zips, one for each Windows machine the build makes its program for, declared here
# alone: their members and their settings.
#
# Included by the build (packaging/package.cmake), it installs each zip's members into the
# component of its machine's name, from the list below, and writes the list to zip_members.txt
# in the machine's folder, from which the package test (tests/windows/package_test.py) knows what
# the zip must hold, byte for byte. Read by CPack through the dispatcher (package_settings.cmake)
# when it makes the zips, it gives their settings.
get_property(role GLOBAL PROPERTY CMAKE_ROLE)
if(role STREQUAL "CPACK")
  # Each machine's component in a zip of its own, and none of the Debian package's steps; the
  # archive is sorted and normalised afterwards like every other.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${CPACK_TARVELIN_BUILD_DIR};tarvelin;ALL;/")
  set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL)
  foreach(zip IN LISTS CPACK_TARVELIN_WINDOWS_ZIPS)
    string(REPLACE "=" ";" zip "${zip}")
    list(POP_FRONT zip machine file_name)
    list(APPEND CPACK_COMPONENTS_ALL ${machine})
    string(TOUPPER ${machine} component)
    set(CPACK_ARCHIVE_${component}_FILE_NAME "${file_name}")
  endforeach()
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
  set(CPACK_PRE_BUILD_SCRIPTS "${CPACK_TARVELIN_PACKAGING_DIR}/normalise_staging.cmake")
  # The image is stripped when it is linked; the host's strip does not know the format.
  set(CPACK_STRIP_FILES OFF)
  return()
endif()

tarvelin_machines(windows_machines KIND windows)
tarvelin_machines(offering_machines)
foreach(machine IN LISTS windows_machines)
  tarvelin_machine(${machine} windows)
  # Pairs of the file and its name in the zip; the programs for other machines when they are
  # built. The text files are the machine's build's (platform/windows), with CR LF: the README,
  # the licence and the copyright file that names what this machine's program holds.
  set(zip_members
    ${windows_output}/${windows_executable} ${windows_executable}
    ${windows_folder}/zip/README.md README.md
    ${windows_folder}/zip/LICENSE LICENSE
    ${windows_folder}/zip/COPYRIGHT COPYRIGHT)
  foreach(other IN LISTS offering_machines)
    tarvelin_machine(${other} offering)
    if(offering_program)
      list(APPEND zip_members ${offering_output}/${offering_program} ${offering_program})
    endif()
  endforeach()

  # The members lie at the top of the zip: Windows' own unpacking (Explorer's Extract All, from XP
  # on) makes a folder of the zip's name already, and one inside it would be a second.
  set(manifest)
  while(zip_members)
    list(POP_FRONT zip_members file name)
    install(FILES ${file} DESTINATION . RENAME ${name} COMPONENT ${machine} EXCLUDE_FROM_ALL)
    string(APPEND manifest "${name}\t${file}\n")
  endwhile()
  file(WRITE ${windows_folder}/zip_members.txt "${manifest}")
  list(APPEND CPACK_TARVELIN_WINDOWS_ZIPS "${machine}=${windows_zip}")
endforeach()
if(windows_machines)
  list(APPEND CPACK_GENERATOR ZIP)
endif()
