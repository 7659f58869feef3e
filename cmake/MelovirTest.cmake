# melovir_add_gtest(NAME SOURCES... LIBS...): a GoogleTest executable registered with CTest.
# melovir_add_qttest(NAME SOURCES... LIBS...): a Qt Test executable; it needs a display,
# which `make test` provides through Xvfb. Window tests share that display and its keyboard
# focus, so they never run at the same time.
find_package(GTest QUIET)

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
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb" RESOURCE_LOCK display)
endfunction()
