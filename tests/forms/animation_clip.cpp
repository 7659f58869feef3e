// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the default run as the main window's «Записать анимацию…» writes it (the whole run at
// the view's size) and the pictures «Сохранить изображение…» saves after its first, middle and
// last steps, for a decoder apart from the program to compare. Built for Linux and Windows.
//
//   animation_clip <folder>   writes clip.gif, step-1.png, step-271.png and step-541.png
#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/animation_export.h"
#include "view/scene_view.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fputs("usage: animation_clip <folder>\n", stderr);
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  TForm1 form;
  form.Button1Click();  // paused: the steps below are the only ones
  form.show();
  if (!QTest::qWaitForWindowExposed(form.FView)) return 1;
  for (int step = 1; step <= 541; ++step) {
    form.Timer1Timer();
    if (step != 1 && step != 271 && step != 541) continue;
    if (!form.Analysis->SaveViewImage(folder.filePath(QStringLiteral("step-%1.png").arg(step)), 1))
      return 1;
  }
  const TAnimationOptions wholeRun{0, form.Model.Duration, 1, false};
  return form.Analysis->AnimationExport().Write(folder.filePath(QStringLiteral("clip.gif")),
                                                wholeRun) == TAnimationExport::Outcome::Written
             ? 0
             : 1;
}
