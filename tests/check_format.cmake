# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming the files, when a tracked C++ source or header differs from what clang-format
# makes of it. Needs CLANG_FORMAT and SOURCE_DIR.
find_package(Git REQUIRED)
execute_process(COMMAND ${GIT_EXECUTABLE} ls-files -- "*.cpp" "*.h"
  WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE files OUTPUT_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE git_result)
if(NOT git_result EQUAL 0 OR files STREQUAL "")
  message(FATAL_ERROR "no C++ files listed by git in ${SOURCE_DIR}")
endif()
string(REPLACE "\n" ";" files "${files}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE format_result ERROR_VARIABLE report)
if(NOT format_result EQUAL 0)
  message(FATAL_ERROR "files not formatted as .clang-format says (run clang-format -i):\n${report}")
endif()
