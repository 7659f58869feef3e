# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into scratch prefixes: the programs, the two documents (unchanged), the
# icon at each of its sizes, and a menu entry named after the application whose Path= is the
# installed documents' folder, whose Exec= names the installed program with the file it opens,
# whose Icon= is the icon's theme name and which opens the variant files' type (installed too), also for a prefix with a space
# and for a staged install (DESTDIR), where the entry must name the final prefix.
#
# On Windows the programs and documents go side by side into the prefix instead.
#
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DWITH_TABLE=0|1 -DWINDOWS=0|1
#       [-DVALIDATOR=...] -P ...

include(${CMAKE_CURRENT_LIST_DIR}/install_checks.cmake)

# Installs the build with the prefix, staged under destdir when it is not empty.
function(install_build prefix destdir)
  if(destdir STREQUAL "")
    set(environment --unset=DESTDIR)
  else()
    set(environment "DESTDIR=${destdir}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${environment}
            ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  expect("cmake --install failed:\n${output}" result EQUAL 0)
endfunction()

# Windows: the programs and the documents side by side in the prefix, Qt's Russian texts in
# translations/ beside them, nothing else of ours.
function(check_windows_installation root)
  expect("missing melovir.exe" EXISTS "${root}/melovir.exe")
  if(WITH_TABLE)
    expect("missing melovir-table.exe" EXISTS "${root}/melovir-table.exe")
  endif()
  expect_same_file("${root}/View.rtf" "${SOURCE_DIR}/docs/View.rtf")
  expect_same_file("${root}/help.rtf" "${SOURCE_DIR}/docs/help.rtf")
  expect("missing translations/qtbase_ru.qm" EXISTS "${root}/translations/qtbase_ru.qm")
  expect("no menu entry or icon folder on Windows" NOT EXISTS "${root}/share")
endfunction()

function(check_installation prefix root)
  if(WINDOWS)
    check_windows_installation("${root}")
    return()
  endif()
  expect("missing bin/melovir" EXISTS "${root}/bin/melovir")
  if(WITH_TABLE)
    expect("missing bin/melovir-table" EXISTS "${root}/bin/melovir-table")
  endif()
  expect_same_file("${root}/share/melovir/View.rtf" "${SOURCE_DIR}/docs/View.rtf")
  expect_same_file("${root}/share/melovir/help.rtf" "${SOURCE_DIR}/docs/help.rtf")
  check_icons("${root}/share/icons/hicolor")

  set(entry "${root}/share/applications/melovir.desktop")
  expect("missing ${entry}" EXISTS "${entry}")
  file(STRINGS "${entry}" lines ENCODING UTF-8)
  entry_value("${lines}" Name name)
  entry_value("${lines}" Path path)
  entry_value("${lines}" Exec exec)
  entry_value("${lines}" Icon icon_value)
  expect("Name=${name}" name STREQUAL "Тарвиль")
  expect("Path=${path}, expected ${prefix}/share/melovir" path STREQUAL "${prefix}/share/melovir")
  expect("Exec=${exec}" exec STREQUAL "\"${prefix}/bin/melovir\" %f")
  expect("Icon=${icon_value}" icon_value STREQUAL "melovir")
  check_variant_type("${root}/share" "${entry}" "${WORK_DIR}/${case_name}-mime")
  if(VALIDATOR)
    validate_entry("${VALIDATOR}" "${entry}")
  endif()
endfunction()

# Each case: name, prefix, DESTDIR ("-" for none).
set(cases
  "plain-prefix" "${WORK_DIR}/plain" "-"
  "prefix-with-space" "${WORK_DIR}/with space" "-"
  "staged-under-destdir" "/opt/melovir" "${WORK_DIR}/stage"
)
file(REMOVE_RECURSE "${WORK_DIR}")
while(cases)
  list(POP_FRONT cases case_name prefix destdir)
  if(destdir STREQUAL "-")
    set(destdir "")
  endif()
  install_build("${prefix}" "${destdir}")
  check_installation("${prefix}" "${destdir}${prefix}")
  message(STATUS "${case_name}: ok")
endwhile()
