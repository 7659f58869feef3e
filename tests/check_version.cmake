# `melovir --version` prints the project's version, the one the packages carry, and exits 0;
# it needs no display, so it runs with none. Needs PROGRAM and VERSION, and EMULATOR in a
# cross build (the program then runs under it).
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
    ${EMULATOR} ${PROGRAM} --version
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "^melovir ${VERSION}\r?\n$")
  message(FATAL_ERROR "melovir --version exited with ${result} and printed\n${output}${errors}\n"
    "instead of \"melovir ${VERSION}\"")
endif()
