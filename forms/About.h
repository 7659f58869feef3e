// SPDX-License-Identifier: GPL-3.0-or-later
// About: the about box. Names the product and its version beside a small copy of the task
// illustration; OK (the default button) or the close button ends it.
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QFrame* Panel1 = nullptr;
  QLabel* Image1 = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* FirstCreditLine = nullptr;
  QLabel* SecondCreditLine = nullptr;
  QPushButton* OKButton = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool PlacedOnce = false;
};

extern TAboutBox* AboutBox;
