// SPDX-License-Identifier: GPL-3.0-or-later
// How long the main window keeps its events waiting while the exact picture of a long path is
// drawn anew: after a step back (F7) and after a drag's release, at 10^5, 3 * 10^5 and 10^6
// entries of the default run's step. Reported: the longest stretch in which the event loop
// answered nothing (the longest gap between the beats of a 1 ms timer, the action's own
// handling included), the time until the exact frame shows, and, for a release while the
// run goes on, the longest gap between two ticks of Timer1 (100 ms as laid out) and the ticks
// made per second until the exact frame shows (10 as laid out). Needs a display; the
// renderer has the program's two threads unless LP_NUM_THREADS says otherwise.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>

#include "bench/shown_window.h"
#include "forms/Unit1.h"
#include "forms/time_control.h"
#include "view/scene_view.h"

namespace {

constexpr double kTimeStep = 0.02;

// Whether the window shows the exact frame of a view that stands still, with no redraw or
// repaint pending.
bool Settled(const TForm1& form) {
  return !form.FView->Redrawing() && !form.ViewSettleTimer->isActive();
}

// The main window shown, paused, with `entries` entries in use and the exact frame shown.
std::unique_ptr<TForm1> LongPathWindow(std::int64_t entries) {
  std::unique_ptr<TForm1> form = bench::ShownPausedWindow("bench_long_path");
  form->Model.Duration = 1e9;
  form->Model.TimeStep = kTimeStep;
  while (form->Model.TrajCount() < entries) form->History.Step();
  form->FView->RequestRepaint();
  const long long before = form->FView->PresentedFrames();
  bench::WaitUntil([&] { return Settled(*form) && form->FView->PresentedFrames() > before; });
  return form;
}

struct TStretches {
  double Longest = 0;  // ms without an answer to any event
  double Exact = 0;    // ms from the action to the exact frame shown
  double TickGap = 0;  // ms between two ticks, at most (0 without two ticks)
  double Ticks = 0;    // ticks from the action to the exact frame
};

// The action run from the event loop (on a running run, right after a tick), then the loop
// until the exact frame is shown (a frame presented, with nothing pending, after the last
// slice of a redraw) and, on a running run, until the next tick after it, with a beat every
// millisecond.
TStretches Stretches(TForm1& form, const std::function<void()>& action) {
  QElapsedTimer clock;
  clock.start();
  const auto now = [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
  const bool running = form.Timer1->isActive();
  TStretches measured;
  double lastBeat = now();
  double lastTick = -1;
  double acted = -1;
  long long framesSeen = 0;
  QEventLoop loop;
  const auto act = [&] {
    acted = now();
    framesSeen = form.FView->PresentedFrames();
    action();
  };
  QTimer beat;
  beat.setTimerType(Qt::PreciseTimer);
  beat.setInterval(1);
  QObject::connect(&beat, &QTimer::timeout, [&] {
    const double at = now();
    measured.Longest = std::max(measured.Longest, at - lastBeat);
    lastBeat = at;
    if (measured.Exact == 0 && acted >= 0 && Settled(form) &&
        form.FView->PresentedFrames() > framesSeen) {
      measured.Exact = at - acted;
      if (!running) loop.quit();
    }
  });
  const QMetaObject::Connection slices =
      QObject::connect(form.FView, &view::TSceneView::redrawPending,
                       [&] { framesSeen = form.FView->PresentedFrames(); });
  const QMetaObject::Connection ticks = QObject::connect(form.Timer1, &QTimer::timeout, [&] {
    const double at = now();
    if (lastTick >= 0) measured.TickGap = std::max(measured.TickGap, at - lastTick);
    lastTick = at;
    if (acted >= 0 && measured.Exact == 0) ++measured.Ticks;
    if (acted < 0) QTimer::singleShot(0, act);
    if (measured.Exact > 0) loop.quit();
  });
  if (!running) QTimer::singleShot(0, act);
  beat.start();
  loop.exec();
  QObject::disconnect(ticks);
  QObject::disconnect(slices);
  return measured;
}

// The sums of the iterations' figures, reported as their averages.
void Publish(benchmark::State& state, const TStretches& sum) {
  const auto average = benchmark::Counter::kAvgIterations;
  state.counters["longest_ms"] = benchmark::Counter(sum.Longest, average);
  state.counters["exact_ms"] = benchmark::Counter(sum.Exact, average);
  state.counters["tick_gap_ms"] = benchmark::Counter(sum.TickGap, average);
  state.counters["ticks/s"] = sum.Exact > 0 ? 1000 * sum.Ticks / sum.Exact : 0;
}

void Add(TStretches& sum, const TStretches& s) {
  sum.Longest += s.Longest;
  sum.Exact += s.Exact;
  sum.TickGap += s.TickGap;
  sum.Ticks += s.Ticks;
}

// F7 on a paused run: one step back, drawn anew.
void StepBack(benchmark::State& state) {
  const std::unique_ptr<TForm1> form = LongPathWindow(state.range(0));
  TStretches sum;
  for (auto _ : state) Add(sum, Stretches(*form, [&] { form->Time->StepBackItem->trigger(); }));
  Publish(state, sum);
  state.counters["TrajCount"] = form->Model.TrajCount();
}

// The release of a rotation drag that turned the view by a degree (its move previewed the
// path), with the run paused or (second argument 1) going on.
void Release(benchmark::State& state) {
  const std::unique_ptr<TForm1> form = LongPathWindow(state.range(0));
  const bool running = state.range(1) != 0;
  const int x = form->FViewContainer->x() + 100;
  TStretches sum;
  for (auto _ : state) {
    if (running) form->Button1Click();
    form->FormMouseDown(x, 100);
    const long long before = form->FView->PresentedFrames();
    form->FormMouseMove(x - 10, 100);
    bench::WaitUntil([&] { return form->FView->PresentedFrames() > before; });
    Add(sum, Stretches(*form, [&] { form->FormMouseUp(); }));
    if (running) form->Button1Click();
  }
  Publish(state, sum);
  state.counters["TrajCount"] = form->Model.TrajCount();
}

const bool kRegistered = [] {
  for (const std::int64_t entries : {100000, 300000, 1000000}) {
    benchmark::RegisterBenchmark("StepBack", &StepBack)
        ->Args({entries})
        ->Iterations(3)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    for (const std::int64_t running : {0, 1}) {
      benchmark::RegisterBenchmark("Release", &Release)
          ->Args({entries, running})
          ->Iterations(3)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
