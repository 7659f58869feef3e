# SPDX-License-Identifier: GPL-3.0-or-later
# Install-time script: writes the desktop entry for the prefix being installed to.
# Expects MELOVIR_DESKTOP_TEMPLATE, MELOVIR_DESKTOP_STAGED, MELOVIR_INSTALL_BINDIR and
# MELOVIR_INSTALL_DATADIR; CMAKE_INSTALL_PREFIX is the prefix of this installation.

# An installed folder as an absolute path (GNUInstallDirs folders may be either).
function(melovir_installed_path relative result)
  cmake_path(ABSOLUTE_PATH relative BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
    OUTPUT_VARIABLE absolute)
  string(REGEX REPLACE "(.)/$" "\\1" absolute "${absolute}")
  set(${result} "${absolute}" PARENT_SCOPE)
endfunction()

# A path as a desktop-entry string value: a backslash is written doubled.
function(melovir_entry_string path result)
  string(REPLACE "\\" "\\\\" path "${path}")
  set(${result} "${path}" PARENT_SCOPE)
endfunction()

# A path as the quoted program of an Exec= line: inside the quotes ", `, $ and \ take a
# backslash, a % is doubled, then the string rule doubles every backslash.
function(melovir_exec_argument path result)
  string(REPLACE "\\" "\\\\" path "${path}")
  string(REGEX REPLACE "([\"`$])" "\\\\\\1" path "${path}")
  string(REPLACE "%" "%%" path "${path}")
  string(REPLACE "\\" "\\\\" path "${path}")
  set(${result} "\"${path}\"" PARENT_SCOPE)
endfunction()

melovir_installed_path("${MELOVIR_INSTALL_BINDIR}" bin_dir)
melovir_installed_path("${MELOVIR_INSTALL_DATADIR}" data_dir)
melovir_exec_argument("${bin_dir}/melovir" MELOVIR_EXEC)
melovir_entry_string("${data_dir}/melovir" MELOVIR_DOCUMENTS_DIR)

configure_file("${MELOVIR_DESKTOP_TEMPLATE}" "${MELOVIR_DESKTOP_STAGED}" @ONLY)
file(INSTALL "${MELOVIR_DESKTOP_STAGED}" DESTINATION "${data_dir}/applications")
