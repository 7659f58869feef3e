// SPDX-License-Identifier: GPL-3.0-or-later
// Unit3: the window of help on starting and controlling the program, read from "help.rtf"
// at start-up and shown read-only. It is closed with its title-bar button only.
#pragma once

#include "forms/document_window.h"

class TForm3 : public forms::TDocumentWindow {
  Q_OBJECT

 public:
  explicit TForm3(QWidget* parent = nullptr);
};

extern TForm3* Form3;
