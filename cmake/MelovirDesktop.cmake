# SPDX-License-Identifier: GPL-3.0-or-later
# Documents next to the built program, installation and desktop integration.
include(GNUInstallDirs)
# Folders made by the install rules are readable by all, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The program reads its two documents from the current folder at start-up, else from its own
# folder: keep copies beside the built executable, refreshed at every build.
set(MELOVIR_DOCUMENTS
  ${PROJECT_SOURCE_DIR}/docs/View.rtf
  ${PROJECT_SOURCE_DIR}/docs/help.rtf
)
add_custom_target(melovir_documents
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:melovir>
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MELOVIR_DOCUMENTS} $<TARGET_FILE_DIR:melovir>
  COMMENT "Copying View.rtf and help.rtf beside melovir"
  VERBATIM
)
add_dependencies(melovir melovir_documents)

# On Windows one folder holds the programs and the documents. Elsewhere the programs go to the
# binaries' folder and the documents to a folder of their own, where the program also finds
# them when it is started from another folder.
include(${PROJECT_SOURCE_DIR}/cmake/MelovirInstallDirs.cmake)
install(TARGETS melovir RUNTIME DESTINATION ${MELOVIR_PROGRAM_DIR})
if(TARGET melovir-table)
  install(TARGETS melovir-table RUNTIME DESTINATION ${MELOVIR_PROGRAM_DIR})
endif()
install(FILES ${MELOVIR_DOCUMENTS} DESTINATION ${MELOVIR_DOCUMENT_DIR})

# The copyright file, which names the licence of each thing the packages carry.
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in copyright @ONLY)

if(WIN32)
  # The licence and the copyright file in the folder "licenses", where make-zip adds those of
  # the libraries it packs beside the programs.
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright DESTINATION licenses RENAME copyright.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME GPL-3.txt)
  # The executable carries the icon, the version and the manifest that asks for version 6
  # of the common controls; the linker's own manifest is turned off so that the resource one
  # is the only one.
  set(melovir_manifest ${CMAKE_CURRENT_BINARY_DIR}/resources/melovir.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/resources/melovir.manifest.in ${melovir_manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/melovir.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/resources/melovir.rc @ONLY)
  target_sources(melovir PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/resources/melovir.rc)
  set_target_properties(melovir PROPERTIES WIN32_EXECUTABLE ON)
  if(MSVC)
    target_link_options(melovir PRIVATE /MANIFEST:NO)
  endif()
  return()
endif()

# The icon in the hicolor theme, at each size it is drawn in; the menu entry names it by the
# theme name, so the desktop takes the size it needs.
foreach(size 16 24 32 48 256)
  if(size EQUAL 32)
    set(icon ${PROJECT_SOURCE_DIR}/resources/melovir_icon.png)
  else()
    set(icon ${PROJECT_SOURCE_DIR}/resources/melovir_icon_${size}.png)
  endif()
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME melovir.png)
endforeach()

# The type of the variant files, which the menu entry opens.
install(FILES ${PROJECT_SOURCE_DIR}/resources/melovir-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME melovir.xml)

# The menu entry names the installed paths, so it is written at install time, when the
# prefix (`cmake --install <build> --prefix <dir>`) is known; its Path= is the documents'
# folder, from where the program finds them.
install(CODE "
  set(MELOVIR_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/resources/melovir.desktop.in\")
  set(MELOVIR_DESKTOP_STAGED \"${CMAKE_CURRENT_BINARY_DIR}/melovir.desktop\")
  set(MELOVIR_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(MELOVIR_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/MelovirDesktopEntry.cmake\")
")

include(${PROJECT_SOURCE_DIR}/cmake/MelovirPackage.cmake)
