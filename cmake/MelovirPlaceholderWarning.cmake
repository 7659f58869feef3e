# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack before it packs: warns while the package would carry fields of
# cmake/MelovirPublisher.cmake that still name the example domain.
if(CPACK_MELOVIR_PLACEHOLDER_FIELDS)
  string(JOIN ", " fields ${CPACK_MELOVIR_PLACEHOLDER_FIELDS})
  message(WARNING "the package names placeholders of the example domain in ${fields}; "
    "a publisher sets them (-D<name>=<value>, see the README's section on publishing)")
endif()
