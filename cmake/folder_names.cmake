# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# What the build does so that a checkout, a build folder and a Debian cache work in folders of any
# name the tools can take (a blank, a quote, the shell's "(", "&", "$" and backquote, any letter),
# and the one character the compilers cannot. (CMake's own refusals are the top CMakeLists.txt's.)

# tarvelin_refuse_unmappable_folder(<what> <folder>): the compilers' -fdebug-prefix-map and
# -ffile-prefix-map take OLD=NEW and end OLD at its first "=", whatever the quoting, so that a
# folder whose name holds one cannot be named alike everywhere, and its programs would differ
# from every other folder's: the configure stops, saying so.
function(tarvelin_refuse_unmappable_folder what folder)
  if(folder MATCHES "=")
    message(FATAL_ERROR "The ${what} ${folder} holds \"=\", which GCC's and clang's -fdebug-prefix-map "
      "and -ffile-prefix-map cannot take (they end a folder's name at its first \"=\"), so the programs "
      "would not be the same from every folder. Use a folder without \"=\".")
  endif()
endfunction()

# tarvelin_literal_link_options(<target> <option>...): link options that name folders (of the
# checkout, the build, the Debian cache), each reaching the linker as one argument whatever the
# folder holds: blanks, quotes, "$", a backquote. CMake 3.25's Ninja generator escapes a "$" in
# LINK_OPTIONS twice, so that the shell expands what follows it; the LINK_FLAGS property is handed
# to the shell as it is written (escaped for Ninja alone), so each option is put there in single
# quotes, the shell's one quoting that takes every character but the quote itself literally.
# (LINK_FLAGS takes no generator expressions: the options name their files outright. An option
# for the linker is handed on with -Xlinker, as -Wl, would split a folder's name at its commas.)
function(tarvelin_literal_link_options target)
  set(quoted)
  foreach(option IN LISTS ARGN)
    string(REPLACE "'" "'\\''" option "${option}")
    string(APPEND quoted " '${option}'")
  endforeach()
  set_property(TARGET ${target} APPEND_STRING PROPERTY LINK_FLAGS "${quoted}")
endfunction()
