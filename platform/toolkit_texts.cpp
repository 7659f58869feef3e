// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/toolkit_texts.h"

#include <cstring>

namespace platform {

namespace {

// Looks up Russian names for file dialog entry kinds by exact match of Qt's context and English
// source text.
struct Text {
  const char* source;
  const char* russian;
};

// As the system's file manager names them.
const Text kEntryKinds[] = {
    {"Folder", "Папка"},    {"File Folder", "Папка с файлами"}, {"Drive", "Диск"}, {"File", "Файл"},
    {"%1 File", "Файл %1"},
};

}  // namespace

QString TToolkitTexts::translate(const char* context, const char* sourceText, const char*,
                                 int) const {
  // The null checks must precede strcmp, which cannot take null.
  if (context == nullptr || sourceText == nullptr ||
      std::strcmp(context, "QAbstractFileIconProvider") != 0) {
    return {};
  }
  for (const Text& text : kEntryKinds) {
    // "%1 File" matches unexpanded and returns "Файл %1", its placeholder still unfilled.
    if (std::strcmp(sourceText, text.source) == 0) return QString::fromUtf8(text.russian);
  }
  // A null string lets Qt ask the next installed translator.
  return {};
}

}  // namespace platform
