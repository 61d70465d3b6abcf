# SPDX-FileCopyrightText: 2026 The TARVELIN developers
#
# SPDX-License-Identifier: MIT

# Included by the steps that write a package's files and archives: what every archive records of
# a file besides its bytes made the same on every machine and every run, and the sorted list of
# a folder's files that write_archive.py reads.
cmake_policy(VERSION 3.25)

# Sets what the archives record of each file under the folder: folders and programs 0755,
# everything else 0644, whatever the umask was, and every time SOURCE_DATE_EPOCH. The owner is
# not a file's to give here: the archives give every member root's (write_archive.py, dpkg-deb
# --root-owner-group, the RPM's %defattr), whichever user runs cpack.
function(normalise_tree tree)
  foreach(step
      "-type;d;-exec;chmod;0755;{};+"
      "-type;f;-perm;/0111;-exec;chmod;0755;{};+"
      "-type;f;!;-perm;/0111;-exec;chmod;0644;{};+"
      "-exec;touch;-h;-d;@$ENV{SOURCE_DATE_EPOCH};{};+")
    execute_process(COMMAND find "${tree}" ${step} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endfunction()

# Writes the files under the folder (files only: an archive writer adds a folder with all it holds,
# in the file system's order again), one a line, to list_file, sorted as dpkg-deb sorts, folder
# by folder ("doc/x" before "doc-base"): the separator is made to sort below every character a
# name can hold.
function(write_sorted_member_list tree list_file)
  file(GLOB_RECURSE members RELATIVE "${tree}" LIST_DIRECTORIES false "${tree}/*")
  string(ASCII 1 below_every_character)
  list(TRANSFORM members REPLACE "/" "${below_every_character}")
  list(SORT members)
  list(TRANSFORM members REPLACE "${below_every_character}" "/")
  list(JOIN members "\n" member_list)
  file(WRITE "${list_file}" "${member_list}\n")
endfunction()
