// SPDX-License-Identifier: GPL-3.0-or-later
// Rows and values per second of melovir-table for a run of 10^6 steps, with the default
// columns and with all of them, against the model alone and the model with the body
// kinematics, to show whether the table is limited by its formatting or by the model.
#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "model/body_kinematics.h"
#include "model/motion_model.h"
#include "tools/melovir_table.h"
#include "tools/melovir_table_columns.h"

namespace {

constexpr double kDuration = 20000;  // with the default step of 0.02: 10^6 steps
constexpr std::int64_t kSteps = 1000000;

// Output that costs nothing, so only the tool's own work is measured.
class DiscardBuffer : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// columns: "default" or "all"; items are rows, "values" the fields.
void RunTable(benchmark::State& state, std::string_view format, std::string_view columns) {
  DiscardBuffer discard;
  std::ostream out(&discard);
  std::ostream err(&discard);
  std::vector<std::string_view> args{"--duration", "20000", "--format", format};
  if (columns == "all") args.insert(args.end(), {"--columns", "all"});
  for (auto _ : state) {
    if (melovir::table::Run(args, out, err) != melovir::table::kExitOk) {
      state.SkipWithError("the run failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  const std::size_t perRow =
      (columns == "all" ? melovir::table::AllColumns() : melovir::table::DefaultColumns()).size();
  const double values = static_cast<double>(state.iterations() * kSteps * perRow);
  state.counters["values"] = benchmark::Counter(values, benchmark::Counter::kIsRate);
}

void BM_Table_Csv(benchmark::State& state) { RunTable(state, "csv", "default"); }
void BM_Table_Panel(benchmark::State& state) { RunTable(state, "panel", "default"); }
void BM_Table_CsvAllColumns(benchmark::State& state) { RunTable(state, "csv", "all"); }
void BM_Table_PanelAllColumns(benchmark::State& state) { RunTable(state, "panel", "all"); }
BENCHMARK(BM_Table_Csv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table_Panel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table_CsvAllColumns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table_PanelAllColumns)->Unit(benchmark::kMillisecond);

// The same steps without any output: the model's share of a row, and with the body
// kinematics the share of the model in a row of all columns.
void RunModel(benchmark::State& state, bool kinematics) {
  for (auto _ : state) {
    melovir::MotionModel m;
    melovir::SetDefaults(m);
    m.Duration = kDuration;
    for (double t = 0; !melovir::RunFinishedAt(m, t);) {
      t = melovir::StepTime(m, t);
      const melovir::MotionState motion = melovir::MotionAt(m, t);
      if (kinematics) benchmark::DoNotOptimize(melovir::CalcBodyKinematics(m, motion.Values));
      benchmark::DoNotOptimize(motion.Values.AccModule);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_Table_ModelOnly(benchmark::State& state) { RunModel(state, false); }
void BM_Table_ModelAndKinematics(benchmark::State& state) { RunModel(state, true); }
BENCHMARK(BM_Table_ModelOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Table_ModelAndKinematics)->Unit(benchmark::kMillisecond);

}  // namespace
