# SPDX-License-Identifier: GPL-3.0-or-later
# Runs make-pictures (TOOL) into the folder OUT and fails, naming them, when a file it drew
# differs from the file of the same name in RESOURCES, or when it drew nothing.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${TOOL} ${OUT} RESULT_VARIABLE tool_result)
if(NOT tool_result EQUAL 0)
  message(FATAL_ERROR "make-pictures ${OUT} failed: ${tool_result}")
endif()
file(GLOB drawn RELATIVE ${OUT} ${OUT}/*)
if(drawn STREQUAL "")
  message(FATAL_ERROR "make-pictures drew nothing into ${OUT}")
endif()
set(differing)
foreach(name IN LISTS drawn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${RESOURCES}/${name}
    RESULT_VARIABLE compare_result)
  if(NOT compare_result EQUAL 0)
    list(APPEND differing ${name})
  endif()
endforeach()
if(differing)
  message(FATAL_ERROR "drawn afresh, these differ from resources/ "
    "(run the update-pictures target if the change is meant): ${differing}")
endif()
