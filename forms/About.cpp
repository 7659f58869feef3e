// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/About.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include "forms/secondary_window.h"

TAboutBox* AboutBox = nullptr;

namespace {

QLabel* CreateLabel(const QString& text, QWidget* parent, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(left, top);
  label->adjustSize();
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  forms::SetUpWindow(this, QStringLiteral("О программе..."), QSize(301, 183));

  // A lowered outer bevel around a raised inner one.
  Panel1 = new QFrame(this);
  Panel1->setGeometry(8, 8, 285, 137);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  auto* innerBevel = new QFrame(Panel1);
  innerBevel->setGeometry(Panel1->rect().adjusted(1, 1, -1, -1));
  innerBevel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  Image1 = new QLabel(Panel1);
  Image1->setGeometry(8, 10, 100, 115);
  Image1->setPixmap(QPixmap(QStringLiteral(":/illustration_small.png")));

  ProductName = CreateLabel(QStringLiteral("Меловир"), Panel1, 120, 10);
  Version = CreateLabel(QStringLiteral("Версия 2.0"), Panel1, 120, 29);
  FirstCreditLine = CreateLabel(QStringLiteral("© 2026 Команда Меловира"), Panel1, 120, 85);
  SecondCreditLine = new QLabel(QStringLiteral("Учебная анимация по механике"), Panel1);
  SecondCreditLine->setWordWrap(true);
  const int wrapWidth = Panel1->width() - 98 - 8;
  SecondCreditLine->setGeometry(98, 112, wrapWidth, SecondCreditLine->heightForWidth(wrapWidth));

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(212, 151, 81, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

// Centred on the screen by its frame the first time; later showings keep the place it was
// left at. The box's own frame is known only once the window system has framed it, so the
// frame of a window already shown stands in for it until then.
void TAboutBox::showEvent(QShowEvent* event) {
  if (!PlacedOnce) {
    PlacedOnce = true;
    QMargins frame = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull()) frame = forms::ShownFrameMargins();
    setGeometry(forms::FrameCentredGeometry(screen()->availableGeometry(), size(), frame));
  }
  QDialog::showEvent(event);
}

// The box has no cancel button, so Esc does not close it.
void TAboutBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
}
