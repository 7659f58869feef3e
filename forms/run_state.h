// SPDX-License-Identifier: GPL-3.0-or-later
// The run's three states, as Running, Timer1 and Button1 of the main window hold them.
#pragma once

enum class TRunState {
  Running,   // Running, Timer1 enabled, Button1 enabled with "Остановить"
  Paused,    // not Running, Timer1 disabled, Button1 enabled with "Запустить"
  Finished,  // Running, Timer1 and Button1 disabled, "Остановить"
};
