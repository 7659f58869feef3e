# The Debian package made from the finished build by CPack: its control fields and its
# dependencies on the libraries the programs link, its exact contents, lintian and the
# AppStream validator (the entry and the menu entry it launches); then installed with
# `dpkg --root` into a scratch root (dpkg's own unpacking, database and removal, without
# touching the system): the installed files, the menu entry, the manual page against the
# installed melovir-table's --help and the README, the installed melovir-table run, and a
# removal that leaves no file behind.
#
# cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DVERSION=... -DCPACK=...
#       -DLINTIAN=... -DAPPSTREAMCLI=... -DVALIDATOR=... -DGROFF=... -DAPPSTREAM_ID=... -P ...

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/install_checks.cmake)

# Runs the command; fails the case unless it succeeds. Its output goes to the variable output.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(JOIN " " command ${ARGN})
  expect("${command} failed (${result}):\n${out}${err}" result EQUAL 0)
  set(output "${out}" PARENT_SCOPE)
endfunction()

foreach(tool LINTIAN APPSTREAMCLI VALIDATOR GROFF)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} is not installed (scripts/install-deps installs it)")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
run(dpkg --print-architecture)
string(STRIP "${output}" architecture)
set(case_name "build")
run("${CPACK}" -G DEB --config "${BUILD_DIR}/CPackConfig.cmake" -B "${WORK_DIR}")
set(deb "${WORK_DIR}/melovir_${VERSION}_${architecture}.deb")
expect("no ${deb}" EXISTS "${deb}")
file(SIZE "${deb}" deb_size)
message(STATUS "build: ok, ${deb_size} bytes")

# The fields, and a dependency on the package of every library the programs link, which must
# be installable here with nothing else to fetch.
set(case_name "control")
run(dpkg-deb --field "${deb}" Package Version Architecture Section Depends)
expect("fields:\n${output}" output MATCHES "Package: melovir\n" AND
  output MATCHES "Version: ${VERSION}\n" AND output MATCHES "Architecture: ${architecture}\n"
  AND output MATCHES "Section: science\n")
string(REGEX MATCH "Depends: ([^\n]*)" depends "${output}")
set(depends "${CMAKE_MATCH_1}")
# The package names in Depends, alternatives included, without their versions.
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE " *[,|] *" ";" names "${names}")
expect("Depends: ${depends} lacks Qt's platform plugins" "qt6-qpa-plugins" IN_LIST names)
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
run("${LINTIAN}" --fail-on error,warning "${deb}")
message(STATUS "lintian: ok ${output}")

# The software centres' entry, with the menu entry it launches, offline.
set(case_name "appstream")
run("${APPSTREAMCLI}" validate-tree --no-net "${unpacked}")
message(STATUS "appstream: ok")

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
check_variant_type("${root}/usr/share" "${lines}" "${WORK_DIR}")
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
message(STATUS "programs: ok")

# The manual page formats without a warning and documents every option --help lists, as
# the README does.
set(case_name "manual-page")
run("${root}/usr/bin/melovir-table" --help)
string(REGEX MATCHALL "--[a-zA-Z][-a-zA-Z]*" options "${output}")
list(REMOVE_DUPLICATES options)
expect("--help lists no options" options)
run(gzip -dc "${root}/usr/share/man/man1/melovir-table.1.gz")
set(page "${output}")
file(WRITE "${WORK_DIR}/melovir-table.1" "${page}")
execute_process(COMMAND "${GROFF}" -man -Tutf8 -ww -z "${WORK_DIR}/melovir-table.1"
  RESULT_VARIABLE result ERROR_VARIABLE warnings)
expect("groff:\n${warnings}" result EQUAL 0 AND NOT warnings)
string(REPLACE "\\-" "-" page "${page}")
file(READ "${SOURCE_DIR}/README.md" readme)
foreach(option IN LISTS options)
  string(FIND "${page}" "${option}" in_page)
  string(FIND "${readme}" "${option}" in_readme)
  expect("the manual page lacks ${option}" NOT in_page EQUAL -1)
  expect("the README lacks ${option}" NOT in_readme EQUAL -1)
endforeach()
message(STATUS "manual-page: ok, ${options}")

# Removed by dpkg, the package leaves nothing outside dpkg's database.
set(case_name "removal")
run(${dpkg} --remove melovir)
file(GLOB_RECURSE left LIST_DIRECTORIES false "${root}/usr/*")
expect("left behind: ${left}" NOT left AND NOT EXISTS "${root}/usr")
message(STATUS "removal: ok")
