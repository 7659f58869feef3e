// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the frame that the main window's 3D view shows after a number of steps of the default
// run, read back from the screen as the view's tests read it, to a PNG file. Built for Linux and
// for Windows, so that the frames of the two builds, and of one build at two display
// resolutions, can be compared.
//
//   view_frame <steps> <file.png>
// Exits with 77 (skipped) under a Wine whose display does not show the view's drawing.
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "forms/Unit1.h"
#include "tests/forms/shown_form.h"
#include "tests/test_platform.h"
#include "view/scene_view.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fputs("usage: view_frame <steps> <file.png>\n", stderr);
    return 2;
  }
  const int steps = std::atoi(argv[1]);
  constexpr int kSkipped = 77;
  if (!test_platform::ChildWindowGlIsPresented()) return kSkipped;

  TForm1 form;
  if (!ShowPausedAt800x560(form)) return 1;
  for (int k = 0; k < steps; ++k) form.Timer1Timer();
  // The frame of the last step, once presented: the cone at the view's centre, whose corner
  // shows the background.
  QImage frame;
  const bool presented = QTest::qWaitFor(
      [&] {
        form.FormPaint();
        frame = form.FView->screen()
                    ->grabWindow(form.FView->winId())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
        return !frame.isNull() && frame.pixel(frame.rect().center()) != frame.pixel(0, 0);
      },
      5000);
  if (!presented) std::fputs("view_frame: the view shows no cone\n", stderr);
  return presented && frame.save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
