// SPDX-License-Identifier: GPL-3.0-or-later
// Unit2: the task description window. The description, read from "View.rtf" at start-up,
// beside an illustration of the task; the text can be edited but is never saved.
#pragma once

#include "forms/document_window.h"

class QLabel;
class QPushButton;

class TForm2 : public forms::TDocumentWindow {
  Q_OBJECT

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QPushButton* Button2 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Button2Click();
};

extern TForm2* Form2;
