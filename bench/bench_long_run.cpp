// SPDX-License-Identifier: GPL-3.0-or-later
// The beat of a long run on the main window's own 100 ms timer: the run of a school day
// (Длительность 1000000, Дельта t 0.001) with every «Анализ» item on and the plots and
// kinematics windows open, gone to the moment of 10^5 or 3 * 10^5 entries, then left to
// run for 10 s. Reported: the ticks made per second (the timer's beat is 10) and, as the CPU
// time against the real time, the share of a core the whole process takes (the renderer's
// threads included). Needs a display.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "bench/shown_window.h"
#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/time_control.h"

namespace {

constexpr double kTimeStep = 0.001;
constexpr int kRunMilliseconds = 10000;

void LongRunBeat(benchmark::State& state) {
  const std::unique_ptr<TForm1> form = bench::ShownPausedWindow("bench_long_run");
  form->Model.Duration = 1e6;
  form->Model.TimeStep = kTimeStep;
  const TAnalysisControl& analysis = *form->Analysis;
  for (QAction* item : {analysis.PointVectorsItem, analysis.AccelerationPartsItem,
                        analysis.InstantAxisItem, analysis.PlotsItem, analysis.KinematicsItem}) {
    item->trigger();
  }
  form->Time->MoveToTime(static_cast<double>(state.range(0)) * kTimeStep);
  for (auto _ : state) {
    const long long before = form->Model.TrajCount();
    form->Button1Click();
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop running;
    QTimer::singleShot(kRunMilliseconds, &running, &QEventLoop::quit);
    running.exec();
    form->Button1Click();
    state.counters["ticks/s"] = static_cast<double>(form->Model.TrajCount() - before) * 1000 /
                                static_cast<double>(elapsed.elapsed());
  }
  state.counters["TrajCount"] = form->Model.TrajCount();
}

BENCHMARK(LongRunBeat)
    ->Arg(1000)
    ->Arg(100000)
    ->Arg(300000)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
