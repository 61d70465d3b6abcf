# Runs inside CPack after the staging folder is complete, for every package, and again from
# sorted_archive.cmake: what the archives record about each file besides its bytes is made the
# same on every machine and every run. The owner is not a file's to give here; the archive
# writers take it from the user who runs cpack, so packages for others are made as root (or
# under fakeroot).
cmake_policy(VERSION 3.25)
if(NOT DEFINED tree)
  set(tree "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(step
    # Folders and programs 0755, everything else 0644, whatever the umask was.
    "-type;d;-exec;chmod;0755;{};+"
    "-type;f;-perm;/0111;-exec;chmod;0755;{};+"
    "-type;f;!;-perm;/0111;-exec;chmod;0644;{};+"
    "-exec;touch;-h;-d;@$ENV{SOURCE_DATE_EPOCH};{};+")
  execute_process(COMMAND find "${tree}" ${step} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
