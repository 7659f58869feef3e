// Rows per second of melovir-table for a run of 10^6 steps, against the model alone, to
// show whether the table is limited by its formatting or by the model.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "model/motion_model.h"
#include "tools/melovir_table.h"

namespace {

constexpr double kDuration = 20000;  // with the default step of 0.02: 10^6 steps
constexpr std::int64_t kSteps = 1000000;

// Output that costs nothing, so only the tool's own work is measured.
class DiscardBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void RunTable(benchmark::State& state, std::string_view format) {
  DiscardBuffer discard;
  std::ostream out(&discard);
  std::ostream err(&discard);
  const std::vector<std::string_view> args{"--duration", "20000", "--format", format};
  for (auto _ : state) {
    if (melovir::table::Run(args, out, err) != melovir::table::kExitOk) {
      state.SkipWithError("the run failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_Table_Csv(benchmark::State& state) { RunTable(state, "csv"); }
void BM_Table_Panel(benchmark::State& state) { RunTable(state, "panel"); }
BENCHMARK(BM_Table_Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table_Panel)->Unit(benchmark::kMillisecond);

// The same steps without any output: the model's share of a row.
void BM_Table_ModelOnly(benchmark::State& state) {
  for (auto _ : state) {
    melovir::MotionModel m;
    melovir::SetDefaults(m);
    m.Duration = kDuration;
    while (!(m.CurTime >= m.Duration)) {
      melovir::StepMotion(m);
      melovir::ClearTrajectory(m);
    }
    benchmark::DoNotOptimize(m.AccModule);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(BM_Table_ModelOnly)->Unit(benchmark::kMillisecond);

}  // namespace
