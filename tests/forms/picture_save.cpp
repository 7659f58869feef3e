// SPDX-License-Identifier: GPL-3.0-or-later
// Saves the main window's 3D view as «Сохранить изображение…» saves it, at 1, 2 and 4 times
// the window's pixels, after a number of steps of the default run with every analysis arrow
// shown (their stippled hidden parts and their labels among the pixels): <folder>/view-<n>.png.
// Prints whether the view's context has framebuffer objects, with which the pictures are
// drawn offscreen; without them they are drawn in the window's back buffer.
//
//   picture_save <steps> <folder>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QOpenGLFramebufferObject>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "tests/forms/shown_form.h"
#include "view/scene_view.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fputs("usage: picture_save <steps> <folder>\n", stderr);
    return 2;
  }
  const int steps = std::atoi(argv[1]);
  const QDir folder(QString::fromLocal8Bit(argv[2]));

  TForm1 form;
  if (!ShowPausedAt800x560(form)) return 1;
  form.Analysis->PointVectorsItem->trigger();
  form.Analysis->AccelerationPartsItem->trigger();
  form.Analysis->InstantAxisItem->trigger();
  for (int k = 0; k < steps; ++k) form.Timer1Timer();
  form.FormPaint();

  // A save that fails says so in a message box: its text is printed and the program fails.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      std::fprintf(stderr, "picture_save: %s\n", qPrintable(box->text()));
      std::exit(1);
    }
  });
  watch.start(100);
  if (!form.FView->MakeCurrent()) return 1;
  std::printf("framebuffer-objects=%s\n",
              QOpenGLFramebufferObject::hasOpenGLFramebufferObjects() ? "yes" : "no");
  for (const int factor : {1, 2, 4}) {
    if (!form.Analysis->SaveViewImage(folder.filePath(QStringLiteral("view-%1.png").arg(factor)),
                                      factor))
      return 1;
  }
  return 0;
}
