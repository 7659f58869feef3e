// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one tick of the main window at the laid-out size (step, frame, results and the
// repaint of the results panel that the event loop then does), against the frame alone as
// the view presents it (adding the new entries to the backdrop it keeps), the exact frame
// after the view has turned (the backdrop drawn anew, as when a drag is let go), and a frame
// while the view is dragged (a long path previewed), with trajectories of the default run's
// length, 10^4, 10^5, 3 * 10^5 and 10^6 entries, and of a long run's 10^5 and 3 * 10^5. Needs a
// display; under Mesa's software renderer the frame dominates. The renderer has the
// program's two threads unless LP_NUM_THREADS says otherwise. Side by side on a busy
// machine: --benchmark_repetitions=5
// --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <memory>
#include <utility>

#include "bench/shown_window.h"
#include "forms/Unit1.h"
#include "view/scene_view.h"

namespace {

// The main window shown at its laid-out size, paused, with trajectoryCount entries in use,
// stepped by timeStep.
std::unique_ptr<TForm1> ShownWindow(int trajectoryCount, double timeStep) {
  std::unique_ptr<TForm1> form = bench::ShownPausedWindow("bench_tick");
  form->Model.Duration = 1e9;
  form->Model.TimeStep = timeStep;
  while (form->Model.TrajCount() < trajectoryCount) form->History.Step();
  // The repaint that showing the window asked for, and for a long path the exact backdrop
  // drawn in slices after it, so that no measured tick draws them.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 200 || form->FView->Redrawing()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  // Then the exact frame the finished redraw asked for.
  waited.restart();
  while (waited.elapsed() < 200) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return form;
}

// Ticks and frames are measured a fixed number of times, so a tick's trajectory grows by
// at most that many entries.
template <typename Work>
void Measure(benchmark::State& state, Work work) {
  const std::unique_ptr<TForm1> form =
      ShownWindow(static_cast<int>(state.range(0)), static_cast<double>(state.range(1)) * 1e-6);
  if (!form->FView->isExposed()) {
    state.SkipWithError("the view window was never exposed");
    return;
  }
  const long long framesBefore = form->FView->PresentedFrames();
  for (auto _ : state) work(*form);
  state.counters["frames"] = static_cast<double>(form->FView->PresentedFrames() - framesBefore);
  state.counters["TrajCount"] = form->Model.TrajCount();
}

// The whole tick, with the repaints it asks of the event loop.
void Tick(benchmark::State& state) {
  Measure(state, [](TForm1& form) {
    form.Timer1Timer();
    QApplication::processEvents();
  });
}

// The same frames alone, presented by the window's view; the model steps as in the ticks (a
// few microseconds), so the frames are the same.
void Frame(benchmark::State& state) {
  Measure(state, [](TForm1& form) {
    form.History.Step();
    form.FView->PresentFrame(form.Model, form.Frame);
  });
}

// A frame after the view has turned by a degree, as when a drag is let go: the axes and the
// whole trajectory are drawn anew (for a long path in slices between the events, the path
// previewed meanwhile), until the exact frame shows.
void TurnedFrame(benchmark::State& state) {
  Measure(state, [](TForm1& form) {
    form.Frame.FSpinZ += 1;
    form.FView->PresentFrame(form.Model, form.Frame);
    if (!form.FView->Redrawing()) return;
    while (form.FView->Redrawing()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const long long finished = form.FView->PresentedFrames();
    while (form.FView->PresentedFrames() == finished) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  });
}

// A frame while the view is dragged: a move event of a rotation drag, which turns the view by
// a degree, and the frame it asks of the event loop, which previews a long path.
void DraggedFrame(benchmark::State& state) {
  Measure(state, [](TForm1& form) {
    if (!form.MouseHeld) form.FormMouseDown(form.FViewContainer->x() + 100, 100);
    const long long before = form.FView->PresentedFrames();
    form.FormMouseMove(form.DownX - 10, form.DownY);
    while (form.FView->PresentedFrames() == before) {
      QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  });
}

// Tick and frame side by side at each length, fewer times for the longer ones: the default
// run's step (0.02, the second argument in microseconds), and a long run's 0.001 (the step
// of a run of a school day: 3 * 10^5 steps in 8 1/3 hours). The renderer works in threads
// of its own: CPU time is the whole process's.
const bool kRegistered = [] {
  const struct {
    int entries, stepMicroseconds, iterations;
  } runs[] = {{542, 20000, 100},   {10000, 20000, 100}, {100000, 20000, 20}, {300000, 20000, 10},
              {1000000, 20000, 3}, {100000, 1000, 20},  {300000, 1000, 10}};
  for (const auto& [entries, step, iterations] : runs) {
    for (const auto& [name, function] :
         {std::pair{"Tick", &Tick}, std::pair{"Frame", &Frame},
          std::pair{"TurnedFrame", &TurnedFrame}, std::pair{"DraggedFrame", &DraggedFrame}}) {
      // A previewed frame costs about the same at any length.
      const int times = function == &DraggedFrame ? std::max(iterations, 20) : iterations;
      benchmark::RegisterBenchmark(name, function)
          ->Args({entries, step})
          ->Iterations(times)
          ->MeasureProcessCPUTime()
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
