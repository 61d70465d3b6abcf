# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# tarvelin_literal_link_options(<target> <option>...): link options that name folders (of the
# checkout, the build, the Debian cache), each reaching the linker as one argument whatever the
# folder holds: blanks, quotes, "$", a backquote. CMake 3.25's Ninja generator escapes a "$" in
# LINK_OPTIONS twice, so that the shell expands what follows it; the LINK_FLAGS property is handed
# to the shell as it is written (escaped for Ninja alone), so each option is put there in single
# quotes, the shell's one quoting that takes every character but the quote itself literally.
# (LINK_FLAGS takes no generator expressions: the options name their files outright.)
function(tarvelin_literal_link_options target)
  set(quoted)
  foreach(option IN LISTS ARGN)
    string(REPLACE "'" "'\\''" option "${option}")
    string(APPEND quoted " '${option}'")
  endforeach()
  set_property(TARGET ${target} APPEND_STRING PROPERTY LINK_FLAGS "${quoted}")
endfunction()
