// SPDX-License-Identifier: GPL-3.0-or-later
// Lets the window system and Qt finish every pending repaint and flush, for the tests that
// read the screen.
#pragma once

#include <QApplication>

inline void Settle() {
  for (int k = 0; k < 5; ++k) {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
  }
}
