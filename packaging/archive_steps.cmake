# Included by the steps that write an archive again in sorted order: the list of the files under
# a folder that cmake -E tar reads with --files-from.
cmake_policy(VERSION 3.25)

# Writes the files under `tree` (files only: cmake -E tar adds a folder with all it holds, in the
# file system's order again), one a line, to `list_file`, sorted as dpkg-deb sorts, folder by
# folder ("doc/x" before "doc-base"): the separator is made to sort below every character a name
# can hold.
function(write_sorted_member_list tree list_file)
  file(GLOB_RECURSE members RELATIVE "${tree}" LIST_DIRECTORIES false "${tree}/*")
  string(ASCII 1 below_every_character)
  list(TRANSFORM members REPLACE "/" "${below_every_character}")
  list(SORT members)
  list(TRANSFORM members REPLACE "${below_every_character}" "/")
  list(JOIN members "\n" member_list)
  file(WRITE "${list_file}" "${member_list}\n")
endfunction()
