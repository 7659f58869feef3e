// SPDX-License-Identifier: GPL-3.0-or-later
// «Записать анимацию…» of the default run (541 frames at the program's own pace), the whole
// run at the view's size and twice it, with and without the caption, from the main window
// shown at its laid-out size or over the whole screen (as the program maximizes it). Reported:
// the time of the whole clip, the frames per second and the file's size. Needs a display.
#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>

#include "bench/shown_window.h"
#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/animation_export.h"

namespace {

void DefaultRunClip(benchmark::State& state) {
  const std::unique_ptr<TForm1> form = bench::ShownPausedWindow("bench_animation");
  const int factor = static_cast<int>(state.range(0));
  const bool captioned = state.range(1) != 0;
  if (state.range(2) != 0) {
    const QRect screen = form->screen()->availableGeometry();
    form->setGeometry(screen);
    bench::WaitUntil([&] { return form->FView->width() > screen.width() / 2; });
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("clip.gif"));
  for (auto _ : state) {
    form->Analysis->AnimationExport().Write(path, {0, form->Model.Duration, factor, captioned});
  }
  const QSize view = form->FView->size() * form->FView->devicePixelRatio() * factor;
  state.counters["width"] = view.width();
  state.counters["height"] = view.height();
  state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
  state.counters["frames/s"] =
      benchmark::Counter(541, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(DefaultRunClip)
    ->ArgNames({"factor", "captioned", "whole_screen"})
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({2, 0, 0})
    ->Args({1, 0, 1})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
