// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit2.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent)
    : TDocumentWindow(parent, QStringLiteral("Описание задачи"), QSize(695, 357),
                      QRect(8, 8, 401, 340), false, QStringLiteral("View.rtf")) {
  Image1 = new QLabel(this);
  Image1->setGeometry(427, 8, 260, 300);
  Image1->setPixmap(QPixmap(QStringLiteral(":/illustration.png")));

  // Not the default button: Enter in the description breaks the line.
  Button2 = new QPushButton(QStringLiteral("OK"), this);
  Button2->setGeometry(612, 323, 75, 25);
  Button2->setAutoDefault(false);
  connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
}

// Ends the modal display; the window is only hidden and keeps its text.
void TForm2::Button2Click() { close(); }

// The window has no cancel button, so Esc does not close it. Enter presses OK only while
// OK has the focus, as it does any focused push button.
void TForm2::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (enter && Button2->hasFocus()) {
    Button2->click();
  } else {
    TDocumentWindow::keyPressEvent(event);
  }
}
