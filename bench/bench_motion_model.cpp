// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one step of the motion model, with the trajectory kept short and kept growing.
#include <benchmark/benchmark.h>

#include "model/motion_model.h"

namespace {

melovir::MotionModel DefaultModel() {
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  melovir::CreateTrajectory(m);
  return m;
}

// The default run over and over: 541 steps from t = 0, then a restart.
void StepDefaultRun(benchmark::State& state) {
  melovir::MotionModel m = DefaultModel();
  for (auto _ : state) {
    if (melovir::RunFinished(m)) melovir::RestartRun(m);
    melovir::StepMotion(m);
    benchmark::DoNotOptimize(m.AccModule);
  }
}
BENCHMARK(StepDefaultRun);

// The same states evaluated without recording them: what a probe of the run costs.
void EvaluateDefaultRun(benchmark::State& state) {
  const melovir::MotionModel m = DefaultModel();
  double t = 0;
  for (auto _ : state) {
    t = melovir::RunFinishedAt(m, t) ? 0 : melovir::StepTime(m, t);
    benchmark::DoNotOptimize(melovir::MotionAt(m, t));
  }
}
BENCHMARK(EvaluateDefaultRun);

// A run of a million steps (t up to 10^4 with the default law), keeping every entry.
void StepMillionStepRun(benchmark::State& state) {
  for (auto _ : state) {
    melovir::MotionModel m = DefaultModel();
    for (int i = 0; i < 1'000'000; ++i) melovir::StepMotion(m);
    benchmark::DoNotOptimize(m.TrajCount());
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(StepMillionStepRun)->Unit(benchmark::kMillisecond);

}  // namespace
