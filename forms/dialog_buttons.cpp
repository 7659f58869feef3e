// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/dialog_buttons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace forms {

// Builds a button box with an accepting and a rejecting button, hands both back through the
// reference parameters and ties the box to the dialog. accept() is virtual, so an override such as
// TGoToTimeDialog's decides whether the dialog closes.
QDialogButtonBox* OkCancelButtons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  auto* buttons = new QDialogButtonBox(dialog);
  ok = buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
  cancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  cancel->setObjectName(QStringLiteral("CancelButton"));
  ok->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace forms
