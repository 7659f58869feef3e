// SPDX-License-Identifier: GPL-3.0-or-later
// Russian texts that Qt's own Russian translation lacks: the kinds its file dialog shows for
// the entries of a folder ("Folder", "Drive"...), which Qt 6 asks for in a context
// ("QAbstractFileIconProvider") that the translation predates. Installed after Qt's
// translation, it answers for those texts alone.
#pragma once

#include <QTranslator>

namespace platform {

class TToolkitTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;

  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace platform
