// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's tests read of it and how they answer its dialogs.
#pragma once

#include <QApplication>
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

}  // namespace test_window
