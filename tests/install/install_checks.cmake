# SPDX-License-Identifier: GPL-3.0-or-later
# Checks shared by the installation tests; each names the case being checked (case_name).

function(expect condition_text)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${case_name}: ${condition_text}")
  endif()
endfunction()

function(expect_same_file installed original)
  expect("missing ${installed}" EXISTS "${installed}")
  file(SHA256 "${installed}" installed_hash)
  file(SHA256 "${original}" original_hash)
  expect("${installed} differs from ${original}" installed_hash STREQUAL original_hash)
endfunction()

# The value of key in the [Desktop Entry] lines.
function(entry_value lines key result)
  set(value "<no ${key}=>")
  foreach(line IN LISTS lines)
    if(line MATCHES "^${key}=(.*)$")
      set(value "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  set(${result} "${value}" PARENT_SCOPE)
endfunction()

# The icon in a hicolor folder: each size in its own folder, the same file as in resources/.
function(check_icons hicolor)
  foreach(size 16 24 32 48 256)
    if(size EQUAL 32)
      set(original "${SOURCE_DIR}/resources/melovir_icon.png")
    else()
      set(original "${SOURCE_DIR}/resources/melovir_icon_${size}.png")
    endif()
    expect_same_file("${hicolor}/${size}x${size}/apps/melovir.png" "${original}")
  endforeach()
endfunction()

# desktop-file-validate finds nothing wrong with the entry.
function(validate_entry validator entry)
  execute_process(COMMAND "${validator}" "${entry}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect("desktop-file-validate:\n${output}" result EQUAL 0 AND NOT output MATCHES "error")
endfunction()

# The variant files' type under share: the shared MIME database made from the installed
# package file alone (update-mime-database, in a copy under work) gives *.melovir that type,
# and the menu entry opens that type.
function(check_variant_type share entry work)
  set(type application/x-melovir-variant)
  set(database "${work}/mime")
  file(REMOVE_RECURSE "${database}")
  file(COPY "${share}/mime/packages/melovir.xml" DESTINATION "${database}/packages")
  execute_process(COMMAND update-mime-database "${database}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect("update-mime-database:\n${output}" result EQUAL 0)
  file(STRINGS "${database}/globs2" globs REGEX "melovir")
  expect("globs2 holds ${globs}" globs MATCHES "^[0-9]+:${type}:\\*\\.melovir$")
  # Read whole: a list of the entry's lines would split the value at its ';'.
  file(READ "${entry}" text)
  string(FIND "${text}" "\nMimeType=${type};\n" at)
  expect("${entry} opens no ${type}" NOT at EQUAL -1)
endfunction()
