# Installs the game into a scratch prefix, breaks the installed copy of one track and runs the
# installed binary from another folder: its warning must name the installed file, so the game
# reads share/gridfire/ and not the source tree it was built from.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<scratch> -P CheckInstall.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
set(track ${PREFIX}/share/gridfire/tracks/harbour.json)
if(NOT EXISTS ${PREFIX}/bin/gridfire OR NOT EXISTS ${track})
  message(FATAL_ERROR "the install lacks bin/gridfire or share/gridfire/tracks/harbour.json")
endif()
file(WRITE ${track} "{ \"name\": ")
file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
execute_process(COMMAND ${PREFIX}/bin/gridfire --headless --race --frames 2 --data-dir ${PREFIX}/settings
  WORKING_DIRECTORY ${PREFIX}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${err}")
endif()
string(FIND "${err}" "${track}:1: not valid JSON" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the installed game did not read its installed track:\n${err}")
endif()
