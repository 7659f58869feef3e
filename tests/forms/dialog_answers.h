// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window's tests answer its modal dialogs and Qt's file dialogs.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QString>
#include <QTimer>
#include <functional>

namespace test_window {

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
