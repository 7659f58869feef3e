# SPDX-License-Identifier: GPL-3.0-or-later
# melovir_add_gtest(NAME SOURCES... LIBS...): a GoogleTest executable registered with CTest.
# melovir_add_qttest(NAME SOURCES... LIBS...): a Qt Test executable; it needs a display,
# which `make test` provides through Xvfb (and `make test-windows` to Wine). Window tests share that display and its keyboard
# focus, so they never run at the same time.
find_package(GTest QUIET)
# A cross build finds no GoogleTest for its target system: it builds it from the sources
# that Debian's googletest package installs.
set(MELOVIR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
if(NOT GTest_FOUND AND CMAKE_CROSSCOMPILING AND EXISTS ${MELOVIR_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${MELOVIR_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()

function(melovir_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
endfunction()

function(melovir_add_qttest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
  add_test(NAME ${name} COMMAND ${name})
  melovir_qttest_properties(${name})
endfunction()

# What every widget test runs with: the one display to itself, and on X11 the xcb platform.
function(melovir_qttest_properties test)
  set_tests_properties(${test} PROPERTIES RESOURCE_LOCK display)
  if(NOT WIN32)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  endif()
endfunction()
