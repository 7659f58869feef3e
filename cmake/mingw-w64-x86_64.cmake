# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for Windows x64 with Debian's MinGW-w64 compilers (POSIX threads, which Qt and
# std::thread need). Libraries, headers and packages are looked up only in the MinGW system
# folder and in the folders of CMAKE_PREFIX_PATH (the MinGW Qt), never among the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CMAKE_PREFIX_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, rcc, uic) run on the host: they are the system's own Qt 6.
if(NOT DEFINED QT_HOST_PATH)
  set(QT_HOST_PATH /usr)
endif()
# Its CMake packages lie in the host's library folder, which that Qt names.
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
  execute_process(COMMAND ${QT_HOST_PATH}/bin/qtpaths6 --query QT_INSTALL_LIBS
    OUTPUT_VARIABLE host_libraries OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(QT_HOST_PATH_CMAKE_DIR ${host_libraries}/cmake)
endif()
