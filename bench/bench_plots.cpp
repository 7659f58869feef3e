// Cost of one tick of the main window (step, frame, results, and the plots' drawing that
// the tick asks for) with 10^4 steps recorded, without the plots window and with it open;
// and the plots window's own share: one sample appended and drawn on the screen.
// Needs a display; under Mesa's software renderer the 3D frame dominates a tick.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <memory>

#include "bench/shown_window.h"
#include "forms/Unit1.h"
#include "forms/plots_window.h"
#include "forms/run_record.h"
#include "view/scene_view.h"

namespace {

constexpr int kRecorded = 10000;
// A run long enough for the recorded steps and the ticks measured, so that its time axis
// (0 to the duration) is the one a run of 15000 steps of 0.02 has.
constexpr double kDuration = 300;

// The main window at its laid-out size, paused, with kRecorded steps made and recorded as
// the ticks record them; the plots window open over them when asked for.
std::unique_ptr<TForm1> ShownWindow(bool plotsOpen) {
  std::unique_ptr<TForm1> form = bench::ShownPausedWindow("bench_plots");
  form->Model.Duration = kDuration;
  for (int k = 0; k < kRecorded; ++k) {
    melovir::StepMotion(form->Model);
    form->RunRecord->Append(form->Model);
  }
  if (plotsOpen) {
    form->PlotsItem->trigger();
    bench::WaitUntil([&] { return form->PlotsWindow->isVisible(); });
  }
  QApplication::processEvents();
  return form;
}

// Each tick, then the events it leaves (the plots' queued drawing among them).
void Tick(benchmark::State& state) {
  const std::unique_ptr<TForm1> form = ShownWindow(state.range(0) != 0);
  for (auto _ : state) {
    form->Timer1Timer();
    QApplication::processEvents();
  }
  state.counters["samples"] = static_cast<double>(form->RunRecord->Samples().size());
}
// The renderer works in threads of its own: CPU time is the whole process's.
BENCHMARK(Tick)
    ->ArgName("plots")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(200)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The plots window alone, shown at its size over kRecorded samples of the default run.
void AppendAndDraw(benchmark::State& state) {
  bench::Application("bench_plots");
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  m.Duration = kDuration;
  TRunRecord record;
  for (int k = 0; k < kRecorded; ++k) {
    melovir::StepMotion(m);
    melovir::ClearTrajectory(m);
    record.Append(m);
  }
  TPlotsWindow window(record, nullptr);
  window.show();
  bench::WaitUntil([&] { return window.isVisible(); });
  for (auto _ : state) {
    melovir::StepMotion(m);
    melovir::ClearTrajectory(m);
    record.Append(m);
    QApplication::processEvents();
  }
  state.counters["samples"] = static_cast<double>(record.Samples().size());
}
BENCHMARK(AppendAndDraw)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace
