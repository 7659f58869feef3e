// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's benchmarks share: one application, and the main window shown at
// its laid-out size with its run paused.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <string>

#include "forms/Unit1.h"
#include "view/scene_view.h"

namespace bench {

// The application, made at the first call; program is its argv[0]. The software renderer
// gets the program's two threads unless the environment sets LP_NUM_THREADS, as the program
// body sets them before the GL driver loads.
inline QApplication& Application(const char* program) {
  if (!qEnvironmentVariableIsSet("LP_NUM_THREADS")) qputenv("LP_NUM_THREADS", "2");
  static int argc = 1;
  static std::string name = program;
  static char* argv[] = {name.data(), nullptr};
  static QApplication application(argc, argv);
  return application;
}

// Processes events until done, for at most 5 seconds.
inline void WaitUntil(const std::function<bool()>& done) {
  QElapsedTimer waited;
  waited.start();
  while (!done() && waited.elapsed() < 5000) QApplication::processEvents();
}

// The main window shown, its view window exposed (or 5 seconds waited for it), the run
// paused.
inline std::unique_ptr<TForm1> ShownPausedWindow(const char* program) {
  Application(program);
  auto form = std::make_unique<TForm1>();
  form->Button1Click();
  form->show();
  WaitUntil([&] { return form->FView->isExposed(); });
  return form;
}

}  // namespace bench
