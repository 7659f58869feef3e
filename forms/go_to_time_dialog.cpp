// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/go_to_time_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>
#include <utility>

#include "forms/dialog_buttons.h"
#include "forms/form_fonts.h"
#include "numtext/number_text.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"

TGoToTimeDialog::TGoToTimeDialog(TimeCheck check, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      check_(std::move(check)) {
  setObjectName(QStringLiteral("GoToTimeDialog"));
  setWindowTitle(QStringLiteral("Перейти к моменту"));
  setFont(forms::SansSerifFont(11));

  TimeLabel = new QLabel(QStringLiteral("t ="), this);
  TimeEdit = new QLineEdit(this);
  TimeEdit->setObjectName(QStringLiteral("TimeEdit"));
  TimeEdit->setAccessibleName(TimeLabel->text());
  // Wide enough for the whole caption in the title bar.
  TimeEdit->setMinimumWidth(240);
  TimeLabel->setBuddy(TimeEdit);

  QDialogButtonBox* buttons = forms::OkCancelButtons(this, OkButton, CancelButton);

  auto* field = new QFormLayout;
  field->addRow(TimeLabel, TimeEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(field);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The text is read as the entry fields read numbers; a text that is no number gets the
// same message as a time that cannot be shown, which names the times that can.
void TGoToTimeDialog::accept() {
  QString problem;
  try {
    time_ = static_cast<double>(platform::StrToFloat(TimeEdit->text()));
    problem = check_(time_);
  } catch (const numtext::ConversionError&) {
    problem = check_(std::numeric_limits<double>::quiet_NaN());
  }
  if (!problem.isEmpty()) {
    platform::ShowMessage(problem, this);
    TimeEdit->setFocus(Qt::OtherFocusReason);
    return;
  }
  QDialog::accept();
}

// Each opening starts in the field, its last text selected to be typed over.
void TGoToTimeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  TimeEdit->setFocus(Qt::OtherFocusReason);
  TimeEdit->selectAll();
}
