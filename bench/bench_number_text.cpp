// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of one number text: the results panel formats twelve values after every step.
#include <benchmark/benchmark.h>

#include <array>

#include "numtext/number_text.h"

namespace {

// Values of the kind the results panel shows, from tiny to large, both signs.
constexpr std::array<long double, 8> kPanelValues{0.02L,
                                                  -20.523741245269775L,
                                                  -4.0995221297634998e-05L,
                                                  0.0021252917940728366L,
                                                  1756.5181926350883L,
                                                  -109086.40699641767L,
                                                  13.061963577478803L,
                                                  10.819999999999858L};

void BM_FloatToStrF_Fixed(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(numtext::FloatToStrF(kPanelValues[i++ % kPanelValues.size()], ","));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloatToStrF_Fixed);

// One value again and again: the scientific form, and a value near the top of the double
// range, whose exact digits need a big-integer expansion.
void BM_FloatToStrF_Value(benchmark::State& state, long double value) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(numtext::FloatToStrF(value, ","));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FloatToStrF_Value, scientific, 1234567.891L);
BENCHMARK_CAPTURE(BM_FloatToStrF_Value, near_double_max, 1e300L);

void BM_StrToFloat(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(numtext::StrToFloat(" -20,5237e1 ", ","));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrToFloat);

}  // namespace
