// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's tests read of it and how they answer its dialogs and the file
// dialogs.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "forms/Unit1.h"

namespace test_window {

// The result fields in the order of melovir-table's default columns after "step".
inline QStringList PanelTexts(const TForm1& form) {
  QStringList texts;
  for (const QLineEdit* field :
       {form.Edit12, form.Edit13, form.Edit14, form.Edit15, form.Edit16, form.Edit17, form.Edit18,
        form.Edit22, form.Edit19, form.Edit20, form.Edit21, form.Edit23}) {
    texts << field->text();
  }
  return texts;
}

// Runs action with the dialog of type Dialog once it shows modally and active.
template <typename Dialog>
void WhenDialogShown(std::function<void(Dialog*)> action) {
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && QApplication::activeWindow() == dialog) {
      action(dialog);
    } else {
      WhenDialogShown<Dialog>(action);
    }
  });
}

// Once a file dialog of Qt's own is up (not Windows', which no test can read): what it shows,
// its folder and its file, then answer(dialog).
struct SeenDialog {
  QString folder;
  QString file;
};
inline void AnswerFileDialog(SeenDialog& seen, std::function<void(QFileDialog*)> answer) {
  QTimer::singleShot(0, [&seen, answer] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      seen = {dialog->directory().absolutePath(), dialog->selectedFiles().value(0)};
      return answer(dialog);
    }
    AnswerFileDialog(seen, answer);
  });
}

}  // namespace test_window
