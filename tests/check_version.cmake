# SPDX-License-Identifier: GPL-3.0-or-later
# `melovir --version` prints the project's version, the one the packages carry, and exits 0;
# it needs no display, so on Linux it runs with none. Needs PROGRAM, VERSION and OUTPUT (the
# start of the names of two scratch files), and EMULATOR in a cross build (the program then
# runs under it).
# Under Wine the display stays: Wine's own desktop process, which the first program of a prefix
# starts, needs it. The output goes through files, not pipes: the processes that Wine starts
# beside the program keep a pipe open after the program has ended.
if(EMULATOR)
  set(without_display)
else()
  set(without_display --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM)
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ${without_display} ${EMULATOR} ${PROGRAM} --version
  RESULT_VARIABLE result OUTPUT_FILE ${OUTPUT}.out ERROR_FILE ${OUTPUT}.err)
file(READ ${OUTPUT}.out output)
file(READ ${OUTPUT}.err errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "^melovir ${VERSION}\r?\n$")
  message(FATAL_ERROR "melovir --version exited with ${result} and printed\n${output}${errors}\n"
    "instead of \"melovir ${VERSION}\"")
endif()
