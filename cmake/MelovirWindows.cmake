# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows cross build: the tests run under Wine through a generated wrapper, which CTest
# puts before every test program (CMAKE_CROSSCOMPILING_EMULATOR). The wrapper finds the DLLs
# of the MinGW Qt and of the compiler's runtime on Wine's search path.
find_file(MELOVIR_QT_CORE_DLL Qt6Core.dll PATH_SUFFIXES bin REQUIRED)
set(melovir_dlls ${MELOVIR_QT_CORE_DLL})
foreach(runtime IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime}
    OUTPUT_VARIABLE dll OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND melovir_dlls ${dll})
endforeach()

# Wine sees the host's root as drive Z:.
set(MELOVIR_WINEPATH "")
foreach(dll IN LISTS melovir_dlls)
  get_filename_component(folder "${dll}" REALPATH)
  get_filename_component(folder "${folder}" DIRECTORY)
  string(REPLACE "/" "\\" folder "Z:${folder}")
  list(APPEND MELOVIR_WINEPATH "${folder}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/scripts/windows/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()

# M_PI and its kin, which glibc declares in strict C++ as well and MinGW only on request.
add_compile_definitions(_USE_MATH_DEFINES)

# Qt's Russian translations (Debian's qt6-translations-l10n, the same for every system) in a
# folder "translations" beside the programs, where the program looks when Qt's own folder has
# none, as the MinGW Qt's has not: beside the program, the start-up test and in the package.
set(MELOVIR_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "Qt's .qm translations")
foreach(folder IN ITEMS ${CMAKE_BINARY_DIR}/translations ${CMAKE_BINARY_DIR}/tests/translations)
  file(COPY ${MELOVIR_QT_TRANSLATIONS}/qtbase_ru.qm DESTINATION ${folder})
endforeach()
install(DIRECTORY ${CMAKE_BINARY_DIR}/translations DESTINATION .)
