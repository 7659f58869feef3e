# The Debian package: the manual pages, the changelog and the copyright, the software
# centres' entry, and CPack's settings for the .deb that `cpack` in the build folder writes
# (melovir_<version>_amd64.deb) from the install rules.

# Where the project is published and who answers for the package. The project has no web
# address or mail box of its own yet: the defaults are reserved example names, to be
# replaced by the real ones.
set(MELOVIR_WEB_ADDRESS "https://melovir.example" CACHE STRING
  "Web address of the project; its screenshot is <address>/screenshot.png")
set(MELOVIR_MAINTAINER "Melovir developers <melovir@melovir.example>" CACHE STRING
  "Maintainer of the Debian package")
set(MELOVIR_APPSTREAM_ID example.melovir.Melovir)

# The manual pages and the changelog, compressed as Debian's policy asks (no name or time
# stamp in the gzip header), the copyright and the software centres' entry.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in changelog @ONLY)
set(melovir_compressed)
foreach(source packaging/melovir.1 packaging/melovir-table.1 ${CMAKE_CURRENT_BINARY_DIR}/changelog)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
  cmake_path(GET source FILENAME name)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/compressed
    COMMAND gzip -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  list(APPEND melovir_compressed ${compressed})
endforeach()
add_custom_target(melovir_compressed_documents ALL DEPENDS ${melovir_compressed})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/melovir.1.gz
  ${CMAKE_CURRENT_BINARY_DIR}/compressed/melovir-table.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/compressed/changelog.gz
  ${PROJECT_SOURCE_DIR}/packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/melovir)
configure_file(${PROJECT_SOURCE_DIR}/packaging/melovir.metainfo.xml.in
  ${MELOVIR_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${MELOVIR_APPSTREAM_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME melovir)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${MELOVIR_MAINTAINER})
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
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MELOVIR_WEB_ADDRESS})
# The libraries the programs link come from dpkg-shlibdeps; Qt's X11 and Wayland plugins are
# loaded at run time, so they are named here. Qt's Russian texts and the windows' face are
# recommended: without them Qt's own texts are English and another face is used.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation")
# Installed with DESTDIR into /usr, so that the menu entry names the final paths.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
