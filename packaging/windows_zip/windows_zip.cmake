# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The Windows zips, one for each Windows machine the build makes its program for, declared here
# alone: their members and their settings.
#
# Included by the build (packaging/package.cmake), it installs each zip's members into the
# component of its machine's name, from the list below, and writes the list to zip_members.txt
# in the machine's folder, from which the package test (tests/windows/package_test.py) knows what
# the zip must hold, byte for byte. windows_zip_settings.cmake gives CPack the zips' settings.
tarvelin_machines(windows_machines PLATFORM windows)
# The manual as text with CR LF, the same in every zip.
if(windows_machines)
  set(windows_manual ${CMAKE_BINARY_DIR}/manual/windows/tarvelin.txt)
  tarvelin_windows_text(${TARVELIN_MANUAL_TEXT} ${windows_manual})
endif()
tarvelin_machines(offering_machines)
foreach(machine IN LISTS windows_machines)
  tarvelin_machine(${machine} windows)
  # Pairs of the file and its name in the zip; the programs for other machines when they are
  # built. The text files are the machine's build's (platform/windows), with CR LF: the README,
  # the licence and the copyright file that names what this machine's program holds; and the
  # manual, this build's.
  set(zip_members
    ${windows_output}/${windows_executable} ${windows_executable}
    ${windows_folder}/zip/README.md README.md
    ${windows_folder}/zip/LICENSE LICENSE
    ${windows_folder}/zip/COPYRIGHT COPYRIGHT
    ${windows_manual} tarvelin.txt)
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
  tarvelin_package_format(ZIP)
endif()
