// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of the moves in time of a long run's history: a step back, a move of 10^4 steps back
// and on within the record, and a move that adds 10^4 steps at the record's end, with 10^5,
// 10^6 and 10^7 steps recorded (Длительность 10^6, Дельта t 0.001, as a school day's run
// moved in time). Each costs the steps it touches, whatever the record's length.
#include <benchmark/benchmark.h>

#include <memory>

#include "history/run_history.h"

namespace {

constexpr double kTimeStep = 0.001;
constexpr double kTenThousandSteps = 1e4 * kTimeStep;

// A history of the long run with `steps` steps recorded, the newest shown.
std::unique_ptr<melovir::RunHistory> History(std::int64_t steps) {
  auto history = std::make_unique<melovir::RunHistory>();
  melovir::MotionModel& m = history->Model();
  melovir::SetDefaults(m);
  m.Duration = 1e6;
  m.TimeStep = kTimeStep;
  history->CreateTrajectory();
  history->MoveTo(static_cast<double>(steps) * kTimeStep);
  while (history->Steps() < steps) history->Step();
  return history;
}

// The record's storage per step: the trajectory entries' (12 bytes each, and the room their
// vector has grown beyond them) and 8 bytes of time.
void CountBytes(benchmark::State& state, const melovir::RunHistory& history) {
  const auto entries = history.Model().Trajectory.Entries.capacity() * sizeof(melovir::TPoint3);
  state.counters["bytes_per_step"] =
      static_cast<double>(entries) / static_cast<double>(history.Steps()) + sizeof(double);
}

// Steps recorded before each benchmark.
void RecordSizes(benchmark::internal::Benchmark* b) {
  for (const std::int64_t steps : {100'000, 1'000'000, 10'000'000}) b->Arg(steps);
}

void StepBack(benchmark::State& state) {
  const auto history = History(state.range(0));
  for (auto _ : state) {
    history->StepBack();
    benchmark::DoNotOptimize(history->Shown().Motion.Values.VelModule);
  }
  CountBytes(state, *history);
}
BENCHMARK(StepBack)->Apply(RecordSizes)->Iterations(10'000);

// Back by 10^4 steps and on again, in turns, each a move within the record.
void MoveWithinTheRecord(benchmark::State& state) {
  const auto history = History(state.range(0));
  const double newest = history->NewestTime();
  bool back = true;
  for (auto _ : state) {
    history->MoveTo(back ? newest - kTenThousandSteps : newest);
    back = !back;
  }
  CountBytes(state, *history);
}
BENCHMARK(MoveWithinTheRecord)->Apply(RecordSizes)->Iterations(200)->Unit(benchmark::kMicrosecond);

// 10^4 steps added at the record's end; the record is cut back to its length between moves.
void MoveAhead(benchmark::State& state) {
  const auto history = History(state.range(0));
  const double newest = history->NewestTime();
  for (auto _ : state) {
    history->MoveTo(newest + kTenThousandSteps);
    state.PauseTiming();
    history->CutAt(newest);
    state.ResumeTiming();
  }
  CountBytes(state, *history);
}
BENCHMARK(MoveAhead)->Apply(RecordSizes)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace
