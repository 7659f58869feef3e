// SPDX-License-Identifier: GPL-3.0-or-later
// The ОК and Отмена buttons of the main window's dialogs.
#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

namespace forms {

// ОК, the default button, which accepts the dialog (through its own accept(), which may keep
// it open), and Отмена, which rejects it; named OkButton and CancelButton.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel);

}  // namespace forms
