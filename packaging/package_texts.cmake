# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# The text files of the packages that the build makes, in the build that links the program they
# go with: each package's copyright file, from the link map of the program it ships, and the
# Windows zips' text files, which end their lines in CR LF.
#
# tarvelin_package_copyright(<program> <map> <output> [CRLF]) writes <output> from
# packaging/copyright: the paragraphs of the project's own files and of the toolchains' pieces
# that the link of <program> wrote into <map> (package_copyright.py); CRLF for Windows.
#
# tarvelin_windows_text(<source> <output>) writes the UTF-8 text file <source> with CR LF.
#
# tarvelin_manual_text(<page> <output>) writes the manual page <page> as plain UTF-8 text, for the
# zips of the systems that have no man.
#
# Each text's target is listed in the global property TARVELIN_PACKAGED_TEXTS, which the release
# (packaging/release/release.cmake) builds before it packages.
set(TARVELIN_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

function(tarvelin_package_copyright program map output)
  cmake_parse_arguments(PARSE_ARGV 3 copyright "CRLF" "" "")
  set(source ${TARVELIN_PACKAGING_DIR}/copyright)
  set(writer ${TARVELIN_PACKAGING_DIR}/package_copyright.py)
  # The release's toolchains are each named in packaging/copyright; a build against this machine's
  # own may hold pieces of any other, which are listed apart.
  set(others)
  if(NOT TARVELIN_PINNED_SYSROOTS)
    set(others --others-listed)
  endif()
  # The release's sysroots keep the record of which package each of their files came from.
  if(TARVELIN_PINNED_SYSROOTS)
    list(APPEND others --cache=${TARVELIN_DEBIAN_CACHE})
  endif()
  set(write ${Python3_EXECUTABLE} ${writer} ${others} ${source} ${map} ${CMAKE_BINARY_DIR})
  if(copyright_CRLF)
    set(commands COMMAND ${write} ${output}.lf
      COMMAND ${Python3_EXECUTABLE} ${TARVELIN_PACKAGING_DIR}/windows_text.py ${output}.lf ${output}
      COMMAND ${CMAKE_COMMAND} -E rm ${output}.lf)
  else()
    set(commands COMMAND ${write} ${output})
  endif()
  get_filename_component(folder ${output} DIRECTORY)
  # Written as the last step of the link, beside the map it reads, so that whatever builds the
  # program (the release among them) has its copyright file as fresh; a change of the copyright
  # paragraphs or of their writer links the program again.
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    ${commands}
    COMMENT "Naming what ${program} holds in its package's copyright file" VERBATIM)
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${source} ${writer})
endfunction()

function(tarvelin_windows_text source output)
  get_filename_component(name ${output} NAME)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${Python3_EXECUTABLE} ${TARVELIN_PACKAGING_DIR}/windows_text.py ${source} ${output}
    DEPENDS ${source} ${TARVELIN_PACKAGING_DIR}/windows_text.py VERBATIM)
  string(MAKE_C_IDENTIFIER "${name}" target)
  add_custom_target(windows_${target} ALL DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY TARVELIN_PACKAGED_TEXTS windows_${target})
endfunction()

function(tarvelin_manual_text page output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${Python3_EXECUTABLE} ${TARVELIN_PACKAGING_DIR}/manual_text.py ${page} ${output}
    DEPENDS ${page} ${TARVELIN_PACKAGING_DIR}/manual_text.py VERBATIM)
  add_custom_target(manual_text ALL DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY TARVELIN_PACKAGED_TEXTS manual_text)
endfunction()
