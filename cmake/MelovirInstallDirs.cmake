# SPDX-License-Identifier: GPL-3.0-or-later
# Where the programs and their two documents are installed, and the way from the programs'
# folder to the documents', by which the installed program finds them wherever the
# installation was put.
include(GNUInstallDirs)
if(WIN32)
  # One folder holds the programs and the documents: started from Explorer, the program's
  # current folder is its own.
  set(MELOVIR_PROGRAM_DIR .)
  set(MELOVIR_DOCUMENT_DIR .)
else()
  set(MELOVIR_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
  set(MELOVIR_DOCUMENT_DIR ${CMAKE_INSTALL_DATADIR}/melovir)
endif()
foreach(dir MELOVIR_PROGRAM_DIR MELOVIR_DOCUMENT_DIR)
  cmake_path(ABSOLUTE_PATH ${dir} BASE_DIRECTORY /prefix NORMALIZE OUTPUT_VARIABLE ${dir}_FULL)
endforeach()
file(RELATIVE_PATH MELOVIR_DOCUMENTS_FROM_PROGRAM ${MELOVIR_PROGRAM_DIR_FULL}
  ${MELOVIR_DOCUMENT_DIR_FULL})
if(MELOVIR_DOCUMENTS_FROM_PROGRAM STREQUAL "")
  set(MELOVIR_DOCUMENTS_FROM_PROGRAM .)
endif()
