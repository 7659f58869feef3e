# SPDX-License-Identifier: GPL-3.0-or-later
# Who publishes the packages and where: the one place every package, the manual pages, the
# software centres' entry and the Windows installer take these from. The project has no web
# address or mail box of its own yet, so the defaults are names of the reserved example
# domain: a publisher sets each with -D<name>=<value> when configuring the package's build.
set(MELOVIR_MAINTAINER_NAME "Melovir developers" CACHE STRING
  "Name of who answers for the packages (Debian's Maintainer)")
set(MELOVIR_MAINTAINER_EMAIL "melovir@melovir.example" CACHE STRING
  "E-mail address of the packages' maintainer")
set(MELOVIR_HOMEPAGE "https://melovir.example" CACHE STRING
  "Web address of the project")
set(MELOVIR_APPSTREAM_ID "example.melovir.Melovir" CACHE STRING
  "AppStream component id, reverse-DNS of a domain the publisher holds; permanent once published")
set(MELOVIR_SCREENSHOT_URL "https://melovir.example/screenshot.png" CACHE STRING
  "Web address of docs/screenshot.png as published, shown by software centres")

# The authors, who hold the copyright: the AppStream entry's developer.
set(MELOVIR_DEVELOPER "The Melovir developers")
set(MELOVIR_MAINTAINER "${MELOVIR_MAINTAINER_NAME} <${MELOVIR_MAINTAINER_EMAIL}>")

# The fields still naming the example domain ("….example", "example.…"), which a published
# package must not carry; `cpack` and make-msi warn with this list.
set(MELOVIR_PLACEHOLDER_FIELDS)
foreach(field MELOVIR_MAINTAINER_EMAIL MELOVIR_HOMEPAGE MELOVIR_APPSTREAM_ID
    MELOVIR_SCREENSHOT_URL)
  if(${field} MATCHES "(^|[.@/])example([./:]|$)")
    list(APPEND MELOVIR_PLACEHOLDER_FIELDS ${field})
  endif()
endforeach()
string(JOIN ", " melovir_placeholder_list ${MELOVIR_PLACEHOLDER_FIELDS})
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/publisher-placeholders.txt
  CONTENT "${melovir_placeholder_list}\n")
