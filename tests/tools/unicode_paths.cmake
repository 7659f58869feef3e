# SPDX-License-Identifier: GPL-3.0-or-later
# melovir-table reads parameter files in folders with Cyrillic and Kazakh names given on its
# command line, and names them rightly when they are missing (on Windows, where the narrow
# arguments and file calls take the ANSI code page, whatever the system's language).
#   cmake -DTABLE=<program> [-DEMULATOR=<wrapper>] -DWORK=<scratch folder> -P unicode_paths.cmake
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${EMULATOR} ${TABLE} --duration 0.1 OUTPUT_VARIABLE expected
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the plain run failed: ${status}")
endif()
foreach(folder IN ITEMS "вариант 3" "Құжаттар")
  file(MAKE_DIRECTORY "${WORK}/${folder}")
  file(WRITE "${WORK}/${folder}/вариант 3.txt" "duration = 0.1\n")
  execute_process(COMMAND ${EMULATOR} ${TABLE} --params "${folder}/вариант 3.txt"
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out STREQUAL expected)
    message(FATAL_ERROR "${folder}: status ${status}, stderr '${err}'")
  endif()
  execute_process(COMMAND ${EMULATOR} ${TABLE} --params "${folder}/нет.txt"
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status ERROR_VARIABLE err)
  string(FIND "${err}" "melovir-table: ${folder}/нет.txt: " at)
  if(NOT status EQUAL 2 OR NOT at EQUAL 0)
    message(FATAL_ERROR "${folder}, missing file: status ${status}, stderr '${err}'")
  endif()
endforeach()
