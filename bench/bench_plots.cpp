// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one tick of the main window (step, frame, results, and the plots' drawing that
// the tick asks for) with 10^4 steps recorded, without the plots window and with it open;
// the plots window's own share: one sample appended and drawn on the screen; and the save of
// the table of 10^6 steps with the memory it takes.
// Needs a display; under Mesa's software renderer the 3D frame dominates a tick.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

#include "bench/shown_window.h"
#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/history_samples.h"
#include "forms/plots_window.h"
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
  for (int k = 0; k < kRecorded; ++k) form->History.Step();
  if (plotsOpen) {
    form->Analysis->PlotsItem->trigger();
    bench::WaitUntil([&] { return form->Analysis->PlotsWindow->isVisible(); });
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
  state.counters["samples"] = static_cast<double>(form->History.Steps());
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
  melovir::RunHistory history;
  melovir::SetDefaults(history.Model());
  history.Model().Duration = kDuration;
  history.CreateTrajectory();
  for (int k = 0; k < kRecorded; ++k) history.Step();
  THistorySamples samples(
      history, [] { return QString(); }, nullptr);
  TPlotsWindow window(samples, nullptr);
  window.show();
  bench::WaitUntil([&] { return window.isVisible(); });
  for (auto _ : state) {
    history.Step();
    QApplication::processEvents();
  }
  state.counters["samples"] = static_cast<double>(history.Steps());
}
BENCHMARK(AppendAndDraw)->Iterations(200)->Unit(benchmark::kMillisecond);

// The process's peak resident memory so far, in MB (Linux's VmHWM).
double PeakResidentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
  }
  return 0;
}

// The table of a record of 10^6 steps (Дельта t 0,001) saved as csv, the progress window shown
// as the save goes on; reported with how much the peak resident memory grew meanwhile.
void SaveTable(benchmark::State& state) {
  bench::Application("bench_plots");
  melovir::RunHistory history;
  melovir::SetDefaults(history.Model());
  history.Model().Duration = 1001;
  history.Model().TimeStep = 0.001;
  history.CreateTrajectory();
  history.MoveTo(1000.0005);
  THistorySamples samples(
      history, [] { return QString(); }, nullptr);
  TPlotsWindow window(samples, nullptr);
  QTemporaryDir folder;
  const double before = PeakResidentMegabytes();
  for (auto _ : state)
    window.SaveTo(folder.filePath(QStringLiteral("run.csv")), TPlotsWindow::SaveFormat::Csv);
  state.counters["peak_growth_MB"] = PeakResidentMegabytes() - before;
  state.counters["file_MB"] =
      static_cast<double>(QFile(folder.filePath(QStringLiteral("run.csv"))).size()) / 1e6;
  state.counters["rows"] = static_cast<double>(history.Steps());
}
BENCHMARK(SaveTable)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
