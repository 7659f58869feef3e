# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made from the finished build by CPack: its control fields and its
# dependencies on the libraries the programs link, the publisher's fields wherever the package
# names them (and CPack's warning about those left as placeholders), its exact contents,
# lintian and the AppStream validator (the entry and the menu entry it launches), both
# pedantic; then installed with `dpkg --root` into a scratch root (dpkg's own unpacking,
# database and removal, without touching the system): the installed files, the menu entry, the
# manual pages (English and Russian) against the installed programs' options and the README,
# the installed programs run, and a removal that leaves no file behind.
#
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DVERSION=... -DCPACK=...
#       -DLINTIAN=... -DAPPSTREAMCLI=... -DVALIDATOR=... -DGROFF=... -DMAN=...
#       -DMAINTAINER_NAME=... -DMAINTAINER_EMAIL=... -DHOMEPAGE=... -DAPPSTREAM_ID=...
#       -DSCREENSHOT_URL=... -P ...

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/install_checks.cmake)

# Runs the command; fails the case unless it succeeds. Its output goes to the variable output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(JOIN " " command ${ARGN})
  expect("${command} failed (${result}):\n${out}${err}" result EQUAL 0)
  set(output "${out}" PARENT_SCOPE)
endfunction()

foreach(tool LINTIAN APPSTREAMCLI VALIDATOR GROFF MAN)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} is not installed (scripts/install-deps installs it)")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
run(dpkg --print-architecture)
string(STRIP "${output}" architecture)
set(case_name "build")
execute_process(COMMAND "${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE cpack_output ERROR_VARIABLE cpack_output)
expect("cpack failed (${result}):\n${cpack_output}" result EQUAL 0)
set(deb "${WORK_DIR}/melovir_${VERSION}_${architecture}.deb")
expect("no ${deb}" EXISTS "${deb}")
file(SIZE "${deb}" deb_size)
message(STATUS "build: ok, ${deb_size} bytes")

# CPack warns before packing while a field names the reserved example domain (".example",
# "example." for the AppStream id), naming each such field and no other.
set(case_name "placeholders")
set(placeholders)
foreach(field MAINTAINER_EMAIL HOMEPAGE APPSTREAM_ID SCREENSHOT_URL)
  string(FIND "${cpack_output}" "MELOVIR_${field}" named)
  if("${${field}}" MATCHES "[.]example([/:]|$)|^example[.]")
    expect("cpack does not warn of MELOVIR_${field} (${${field}}):\n${cpack_output}"
      NOT named EQUAL -1)
    list(APPEND placeholders ${field})
  else()
    expect("cpack warns of MELOVIR_${field} (${${field}}):\n${cpack_output}" named EQUAL -1)
  endif()
endforeach()
message(STATUS "placeholders: ok, warned of ${placeholders}")

# The fields, and a dependency on the package of every library the programs link, which must
# be installable here with nothing else to fetch.
set(case_name "control")
run(dpkg-deb --field "${deb}" Package Version Architecture Section Maintainer Homepage Depends)
expect("fields:\n${output}" output MATCHES "Package: melovir\n" AND
  output MATCHES "Version: ${VERSION}\n" AND output MATCHES "Architecture: ${architecture}\n"
  AND output MATCHES "Section: science\n")
string(FIND "${output}" "Maintainer: ${MAINTAINER_NAME} <${MAINTAINER_EMAIL}>\n" maintainer)
string(FIND "${output}" "Homepage: ${HOMEPAGE}\n" homepage)
expect("the publisher's fields are not the package's:\n${output}"
  NOT maintainer EQUAL -1 AND NOT homepage EQUAL -1)
string(REGEX MATCH "Depends: ([^\n]*)" depends "${output}")
set(depends "${CMAKE_MATCH_1}")
# The package names in Depends, alternatives included, without their versions.
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE " *[,|] *" ";" names "${names}")
# Qt's X11 platform plugin, which Qt loads at run time, comes with a package named.
run(dpkg-query --search "*/qt6/plugins/platforms/libqxcb.so")
string(REGEX REPLACE ":.*" "" plugin_package "${output}")
expect("Depends: ${depends} lacks ${plugin_package}, which holds Qt's X11 plugin"
  plugin_package IN_LIST names)
set(unpacked "${WORK_DIR}/unpacked")
run(dpkg-deb --extract "${deb}" "${unpacked}")
foreach(program melovir melovir-table)
  run(objdump -p "${unpacked}/usr/bin/${program}")
  string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${output}")
  foreach(line IN LISTS needed)
    string(REGEX REPLACE "NEEDED +" "" library "${line}")
    run(dpkg-query --search "*/${library}")
    string(REGEX MATCHALL "(^|\n)[^:,\n]+" owners "${output}")
    set(named FALSE)
    foreach(owner IN LISTS owners)
      string(STRIP "${owner}" owner)
      if(owner IN_LIST names)
        set(named TRUE)
      endif()
    endforeach()
    expect("${program} links ${library} (${owners}), which Depends: ${depends} does not name"
      named)
  endforeach()
endforeach()
execute_process(COMMAND apt-get --simulate install "${deb}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCHALL "\nInst [^ ]+" installed "${output}")
expect("apt-get cannot install the package here:\n${output}"
  result EQUAL 0 AND installed STREQUAL "\nInst melovir")
message(STATUS "control: ok, Depends: ${depends}")

# Exactly these files, owned by root, programs executable and the rest only readable.
set(case_name "contents")
set(hicolor usr/share/icons/hicolor)
set(expected_files
  usr/bin/melovir usr/bin/melovir-table
  usr/share/applications/melovir.desktop
  usr/share/doc/melovir/changelog.gz usr/share/doc/melovir/copyright
  ${hicolor}/16x16/apps/melovir.png ${hicolor}/24x24/apps/melovir.png
  ${hicolor}/32x32/apps/melovir.png ${hicolor}/48x48/apps/melovir.png
  ${hicolor}/256x256/apps/melovir.png
  usr/share/man/man1/melovir.1.gz usr/share/man/man1/melovir-table.1.gz
  usr/share/man/ru/man1/melovir.1.gz
  usr/share/man/ru/man1/melovir-table.1.gz
  usr/share/melovir/View.rtf usr/share/melovir/help.rtf
  usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml
  usr/share/mime/packages/melovir.xml
)
run(dpkg-deb --contents "${deb}")
string(REGEX REPLACE "\n$" "" listing "${output}")
string(REPLACE "\n" ";" listing "${listing}")
set(files)
foreach(line IN LISTS listing)
  expect("not root's: ${line}" line MATCHES "^[-d]r[-w][-x]r-[-x]r-[-x] root/root ")
  if(line MATCHES "^-([^ ]+) [^.]*\\./(.*)$")
    set(mode "${CMAKE_MATCH_1}")
    set(file "${CMAKE_MATCH_2}")
    list(APPEND files "${file}")
    if(file MATCHES "^usr/bin/")
      expect("${file} has mode ${mode}" mode STREQUAL "rwxr-xr-x")
    else()
      expect("${file} has mode ${mode}" mode STREQUAL "rw-r--r--")
    endif()
  endif()
endforeach()
list(SORT files)
list(SORT expected_files)
expect("the package holds\n${files}\ninstead of\n${expected_files}" files STREQUAL expected_files)
message(STATUS "contents: ok")

set(case_name "lintian")
run("${LINTIAN}" --pedantic --fail-on error,warning "${deb}")
message(STATUS "lintian: ok ${output}")

# The software centres' entry, with the menu entry it launches, offline.
set(case_name "appstream")
set(metainfo "${unpacked}/usr/share/metainfo/${APPSTREAM_ID}.metainfo.xml")
run("${APPSTREAMCLI}" validate --pedantic --no-net "${metainfo}")
run("${APPSTREAMCLI}" validate-tree --pedantic --no-net "${unpacked}")
message(STATUS "appstream: ok ${output}")

# The publisher's fields are those the build was given, wherever the package names them.
set(case_name "publisher")
file(READ "${metainfo}" entry)
foreach(element "<id>${APPSTREAM_ID}</id>" "<url type=\"homepage\">${HOMEPAGE}</url>"
    ">${SCREENSHOT_URL}</image>" "<project_license>GPL-3.0-or-later</project_license>")
  string(FIND "${entry}" "${element}" found)
  expect("the AppStream entry lacks ${element}" NOT found EQUAL -1)
endforeach()
file(READ "${unpacked}/usr/share/doc/melovir/copyright" copyright)
string(FIND "${copyright}" "Upstream-Contact: ${MAINTAINER_NAME} <${MAINTAINER_EMAIL}>\n" found)
expect("the copyright file names another contact" NOT found EQUAL -1)
expect("the copyright file grants no licence to redistribute"
  copyright MATCHES "\nFiles: \\*\nCopyright: [^\n]+\nLicense: GPL-3\\+\n")
run(gzip -dc "${unpacked}/usr/share/doc/melovir/changelog.gz")
string(FIND "${output}" " -- ${MAINTAINER_NAME} <${MAINTAINER_EMAIL}>  " found)
expect("the changelog names another maintainer:\n${output}" NOT found EQUAL -1)
message(STATUS "publisher: ok")

# dpkg --root unpacks through dpkg itself, with a database of its own in the scratch root;
# the dependencies live on this system, not in that root, hence --force-depends.
set(case_name "dpkg-root")
set(root "${WORK_DIR}/root")
file(MAKE_DIRECTORY "${root}/var/lib/dpkg/info" "${root}/var/lib/dpkg/updates")
file(TOUCH "${root}/var/lib/dpkg/status")
set(dpkg dpkg "--root=${root}" --log=/dev/null --force-not-root)
run(${dpkg} --force-depends --install "${deb}")
run(${dpkg} --status melovir)
expect("status:\n${output}" output MATCHES "Status: install ok installed")
foreach(file IN LISTS expected_files)
  expect("missing ${file}" EXISTS "${root}/${file}")
endforeach()
expect_same_file("${root}/usr/share/melovir/View.rtf" "${SOURCE_DIR}/docs/View.rtf")
expect_same_file("${root}/usr/share/melovir/help.rtf" "${SOURCE_DIR}/docs/help.rtf")
check_icons("${root}/${hicolor}")
message(STATUS "dpkg-root: ok")

# The menu entry: valid, and naming the installed program, documents' folder and icon.
set(case_name "menu-entry")
set(entry "${root}/usr/share/applications/melovir.desktop")
validate_entry("${VALIDATOR}" "${entry}")
file(STRINGS "${entry}" lines ENCODING UTF-8)
entry_value("${lines}" Name name)
entry_value("${lines}" Exec exec)
entry_value("${lines}" Path path)
entry_value("${lines}" Icon icon)
expect("Name=${name}" name STREQUAL "Тарвиль")
expect("Exec=${exec}" exec STREQUAL "\"/usr/bin/melovir\" %f")
expect("Path=${path}" path STREQUAL "/usr/share/melovir")
expect("Icon=${icon}" icon STREQUAL "melovir")
check_variant_type("${root}/usr/share" "${entry}" "${WORK_DIR}")
message(STATUS "menu-entry: ok")

# The installed programs find every library; melovir-table runs from its installed place.
set(case_name "programs")
foreach(program melovir melovir-table)
  run(ldd "${root}/usr/bin/${program}")
  expect("${program}: a library is not found:\n${output}" NOT output MATCHES "not found")
endforeach()
run("${root}/usr/bin/melovir-table" --point center --at 1.25 --format panel --columns t,fi_t,psi_t)
set(expected "t;fi_t;psi_t\n1,2500;8,5000;4,5228\n")
expect("melovir-table printed:\n${output}" output STREQUAL expected)
run("${root}/usr/bin/melovir" --version)
expect("melovir --version printed:\n${output}" output STREQUAL "melovir ${VERSION}\n")
run("${root}/usr/bin/melovir-table" --version)
expect("melovir-table --version printed ${output}" output STREQUAL "melovir-table ${VERSION}\n")
message(STATUS "programs: ok")

# The manual page formats without a warning and documents every option --help lists, as
# the README does.
set(case_name "manual-page")
run("${root}/usr/bin/melovir-table" --help)
string(REGEX MATCHALL "--[a-zA-Z][-a-zA-Z]*" options "${output}")
list(REMOVE_DUPLICATES options)
expect("--help lists no options" options)
file(READ "${SOURCE_DIR}/README.md" readme)
foreach(option IN LISTS options)
  string(FIND "${readme}" "${option}" in_readme)
  expect("the README lacks ${option}" NOT in_readme EQUAL -1)
endforeach()
# The English page and the Russian one (UTF-8, read through groff's preconv).
foreach(language IN ITEMS en ru)
  set(folder man1)
  if(language STREQUAL "ru")
    set(folder ru/man1)
  endif()
  run(gzip -dc "${root}/usr/share/man/${folder}/melovir-table.1.gz")
  set(page "${output}")
  file(WRITE "${WORK_DIR}/melovir-table.${language}.1" "${page}")
  execute_process(COMMAND "${GROFF}" -k -man -Tutf8 -ww -z "${WORK_DIR}/melovir-table.${language}.1"
    RESULT_VARIABLE result ERROR_VARIABLE warnings)
  expect("groff, ${language}:\n${warnings}" result EQUAL 0 AND NOT warnings)
  string(REPLACE "\\-" "-" page "${page}")
  foreach(option IN LISTS options)
    string(FIND "${page}" "${option}" in_page)
    expect("the ${language} manual page lacks ${option}" NOT in_page EQUAL -1)
  endforeach()
endforeach()
# man in a Russian locale (-L ru stands for one) finds the Russian page.
execute_process(COMMAND ${CMAKE_COMMAND} -E env "MANPATH=${root}/usr/share/man" LC_ALL=C.UTF-8
    MANWIDTH=80 "${MAN}" -L ru melovir-table
  RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE err)
expect("man -L ru melovir-table (${result}):\n${shown}${err}"
  result EQUAL 0 AND shown MATCHES "СИНТАКСИС")
message(STATUS "manual-page: ok, ${options}")

# Both pages of melovir, the English and the Russian one, format without a warning and
# describe --version; man shows the Russian page in Russian (-L ru stands for a Russian
# locale, which this system need not have).
set(case_name "manual-pages-of-melovir")
foreach(page man1/melovir.1.gz ru/man1/melovir.1.gz)
  run(gzip -dc "${root}/usr/share/man/${page}")
  string(FIND "${output}" "\\-\\-version" documented)
  expect("${page} does not describe --version" NOT documented EQUAL -1)
  string(REPLACE "/" "_" name "${page}")
  file(WRITE "${WORK_DIR}/${name}" "${output}")
  execute_process(COMMAND "${GROFF}" -k -man -Tutf8 -ww -z "${WORK_DIR}/${name}"
    RESULT_VARIABLE result ERROR_VARIABLE warnings)
  expect("groff ${page}:\n${warnings}" result EQUAL 0 AND NOT warnings)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "MANPATH=${root}/usr/share/man" LC_ALL=C.UTF-8
    MANWIDTH=80 "${MAN}" -L ru melovir
  RESULT_VARIABLE result OUTPUT_VARIABLE shown ERROR_VARIABLE errors)
expect("man -L ru melovir (${result}):\n${shown}${errors}"
  result EQUAL 0 AND shown MATCHES "Команды пользователя" AND shown MATCHES "ПАРАМЕТРЫ")
message(STATUS "manual-pages-of-melovir: ok")

# Removed by dpkg, the package leaves nothing outside dpkg's database.
set(case_name "removal")
run(${dpkg} --remove melovir)
file(GLOB_RECURSE left LIST_DIRECTORIES false "${root}/usr/*")
expect("left behind: ${left}" NOT left AND NOT EXISTS "${root}/usr")
message(STATUS "removal: ok")
