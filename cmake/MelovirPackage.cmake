# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: the manual pages, the changelog and the copyright, the software
# centres' entry, and CPack's settings for the .deb that `cpack` in the build folder writes
# (melovir_<version>_amd64.deb) from the install rules.

# The manual pages (English, and Russian in the man/ru tree, which man shows in a Russian
# locale) and the changelog, compressed as Debian's policy asks (no name or time stamp in the
# gzip header), the copyright and the software centres' entry; the publisher's fields come
# from cmake/MelovirPublisher.cmake.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog @ONLY)
file(GLOB melovir_russian_pages CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/packaging/ru/*.1)
set(melovir_compressed)
foreach(source packaging/melovir.1 packaging/melovir-table.1 ${melovir_russian_pages}
    ${CMAKE_CURRENT_BINARY_DIR}/changelog)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
  cmake_path(GET source FILENAME name)
  if(source IN_LIST melovir_russian_pages)
    set(folder ru/man1)
    set(destination ${CMAKE_INSTALL_MANDIR}/ru/man1)
  elseif(name MATCHES "[.]1$")
    set(folder man1)
    set(destination ${CMAKE_INSTALL_MANDIR}/man1)
  else()
    set(folder doc)
    set(destination ${CMAKE_INSTALL_DATADIR}/doc/melovir)
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/compressed/${folder}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed/${folder}
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${folder}/${name}")
  list(APPEND melovir_compressed ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endforeach()
add_custom_target(melovir_compressed_documents ALL DEPENDS ${melovir_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/melovir)
configure_file(${PROJECT_SOURCE_DIR}/packaging/melovir.metainfo.xml.in
  ${MELOVIR_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${MELOVIR_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME melovir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MELOVIR_MAINTAINER})
set(CPACK_PACKAGE_VENDOR ${MELOVIR_DEVELOPER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "teaching animation of a cone rolling on a fixed cone")
# The extended description, after the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Melovir animates a classic problem of theoretical mechanics: a right circular
cone rolls without slipping on the outside of a fixed cone that shares its
apex. The shapes of the cones, the spin law and a point of the moving cone are
set in the window; the program moves the cone, draws the point's path in 3D
and shows its coordinates, velocity and acceleration. The interface is in
Russian.

The command melovir-table prints the same run as a table, for preparing
exercises and checking answers.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MELOVIR_HOMEPAGE})
# The libraries the programs link come from dpkg-shlibdeps, Qt Gui's among them, whose package
# holds Qt's X11 plugin. Qt's Russian texts and the windows' face are recommended: without
# them Qt's own texts are English and another face is used.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation")
# Installed with DESTDIR into /usr, so that the menu entry names the final paths.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Before packing, a warning names the publisher's fields still left as placeholders.
set(CPACK_MELOVIR_PLACEHOLDER_FIELDS ${MELOVIR_PLACEHOLDER_FIELDS})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/MelovirPlaceholderWarning.cmake)
include(CPack)
