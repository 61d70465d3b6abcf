# The programs for other machines: each machine is a toolchain file in cmake/toolchains/ and one
# call of tarvelin_cross_build() below, which makes a CMake build of its own over this same
# source folder, nested in this build folder. The nested build compiles with its toolchain
# alone, and its own compiler-made dependencies decide what it rebuilds: this build runs it on
# every build and leaves the rest to it.
include(ExternalProject)

# tarvelin_cross_build(<machine> [FOLDER <name>] [OUTPUT_DIRECTORY <folder>]) builds with
# cmake/toolchains/<machine>.cmake in the folder <name>/ of this build (<machine>/ when not
# given), its programs landing in <folder> (that build folder itself when not given). The build
# is configured now, so that a machine whose toolchain is missing is left out with the reason,
# not failed; the target <name>_build stands for it, and the tests and the packages look for
# that target. The toolchain file names the platform layer the machine runs (TARVELIN_PLATFORM).
function(tarvelin_cross_build machine)
  cmake_parse_arguments(PARSE_ARGV 1 cross "" "FOLDER;OUTPUT_DIRECTORY" "")
  if(NOT cross_FOLDER)
    set(cross_FOLDER ${machine})
  endif()
  set(folder ${CMAKE_BINARY_DIR}/${cross_FOLDER})
  if(NOT cross_OUTPUT_DIRECTORY)
    set(cross_OUTPUT_DIRECTORY ${folder})
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${folder} -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchains/${machine}.cmake
            -DTARVELIN_OUTPUT_DIR=${cross_OUTPUT_DIRECTORY} -DTARVELIN_TESTS=${TARVELIN_TESTS}
            -DTARVELIN_WERROR=${TARVELIN_WERROR} -DPython3_EXECUTABLE=${Python3_EXECUTABLE}
            -DTARVELIN_DEBIAN_CACHE=${TARVELIN_DEBIAN_CACHE}
    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE errors)
  if(failed)
    string(REGEX MATCH "CMake Error[^\n]*\n+ *([^\n]*)" reason "${errors}")
    message(STATUS "The programs for ${machine} are not built: ${CMAKE_MATCH_1}")
    return()
  endif()
  # Under make the nested build shares this build's jobs.
  if(CMAKE_GENERATOR MATCHES "Make")
    set(build_command "$(MAKE)")
  else()
    set(build_command ${CMAKE_COMMAND} --build ${folder})
  endif()
  ExternalProject_Add(${cross_FOLDER}_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${folder}
    PREFIX ${CMAKE_BINARY_DIR}/CMakeFiles/cross/${machine}
    CONFIGURE_COMMAND ""
    BUILD_COMMAND ${build_command}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")
  set_property(GLOBAL APPEND PROPERTY TARVELIN_CROSS_MACHINES ${machine})
  set_property(GLOBAL PROPERTY TARVELIN_CROSS_FOLDER_${machine} ${folder})
endfunction()
