# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# tarvelin_source_release(<source folder> <files variable> <time variable>): the files of the
# sources and the time of their commit (seconds since 1970). In a clone, git tells both: the files
# it tracks, but those .gitattributes marks export-ignore (test data the release may not ship),
# and the last commit's time. A source release (the source tarball) has no git; it holds
# those files and one more, SOURCE_RELEASE_FILE, which the source tarball's making writes with
# tarvelin_write_source_release(): the time on its first line, as SOURCE_DATE_EPOCH=<seconds>,
# then the files, one a line. That file is read first, so that a source release unpacked inside
# another git tree (a distribution's packaging) is still read as itself.
set(SOURCE_RELEASE_FILE source_release.txt)

function(tarvelin_source_release source files_variable time_variable)
  if(EXISTS "${source}/${SOURCE_RELEASE_FILE}")
    file(STRINGS "${source}/${SOURCE_RELEASE_FILE}" lines ENCODING UTF-8)
    list(POP_FRONT lines time)
    if(NOT time MATCHES "^SOURCE_DATE_EPOCH=([0-9]+)$")
      message(FATAL_ERROR "${source}/${SOURCE_RELEASE_FILE} does not begin with SOURCE_DATE_EPOCH=<seconds>.")
    endif()
    set(${time_variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${files_variable} "${lines}" PARENT_SCOPE)
    return()
  endif()
  execute_process(
    COMMAND git -C "${source}" ls-files --cached ":(exclude,attr:export-ignore)"
    OUTPUT_VARIABLE tracked RESULT_VARIABLE git_failed ERROR_VARIABLE errors)
  execute_process(
    COMMAND git -C "${source}" log -1 --format=%ct
    OUTPUT_VARIABLE time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE log_failed ERROR_QUIET)
  if(git_failed OR log_failed OR NOT time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${source} is neither a git clone with a commit nor a source release "
      "(which holds ${SOURCE_RELEASE_FILE}), so its files and their time are not known: ${errors}")
  endif()
  string(REGEX REPLACE "\n$" "" tracked "${tracked}")
  string(REPLACE "\n" ";" tracked "${tracked}")
  set(${time_variable} ${time} PARENT_SCOPE)
  set(${files_variable} "${tracked}" PARENT_SCOPE)
endfunction()

# tarvelin_write_source_release(<folder> <files> <time>): writes SOURCE_RELEASE_FILE into folder.
function(tarvelin_write_source_release folder files time)
  list(JOIN files "\n" lines)
  file(WRITE "${folder}/${SOURCE_RELEASE_FILE}" "SOURCE_DATE_EPOCH=${time}\n${lines}\n")
endfunction()
