// SPDX-License-Identifier: GPL-3.0-or-later
// The main window paused and shown at one size, for the programs that write its pictures.
#pragma once

#include <QTest>

#include "forms/Unit1.h"
#include "view/scene_view.h"

// Pauses the run (the steps a program makes are then the only ones) and shows the window with
// the same client area on every system, whatever its menu bar takes: 800 x 560, which is 1200 x
// 900 device pixels at 150 %, within the screen. False when the window system does not give it.
inline bool ShowPausedAt800x560(TForm1& form) {
  form.Button1Click();
  form.show();
  if (!QTest::qWaitForWindowExposed(form.FView)) return false;
  form.resize(800, 560 + form.height() - form.ClientHeight());
  return QTest::qWaitFor([&] { return form.ClientHeight() == 560 && form.ClientWidth() == 800; });
}
