// SPDX-License-Identifier: GPL-3.0-or-later
// The run's arrow scales against the run stepped as the timer steps it, the plot samples
// against the model's own values, and the samples' csv read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "model/body_kinematics.h"
#include "model/run_analysis.h"

namespace melovir {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

MotionModel Defaults() {
  MotionModel m;
  SetDefaults(m);
  CreateTrajectory(m);
  return m;
}

// The largest finite magnitudes of each kind (a quantity and its parts) over at most
// maxSteps steps of the run, by StepMotion.
RunScales SteppedScales(MotionModel m, int maxSteps) {
  RunScales s;
  const auto widen = [](double& scale, double value) {
    if (std::isfinite(value) && value > scale) scale = value;
  };
  for (int k = 0; k < maxSteps && !(m.CurTime >= m.Duration); ++k) {
    StepMotion(m);
    const BodyKinematics body = CalcBodyKinematics(m);
    widen(s.Speed, m.VelModule);
    widen(s.Acceleration, m.AccModule);
    widen(s.Acceleration, body.RotationalAccelerationModule);
    widen(s.Acceleration, body.AxipetalAccelerationModule);
    widen(s.AngularSpeed, body.AngularSpeed);
    widen(s.AngularSpeed, Norm(body.TransportAngularVelocity));
    widen(s.AngularSpeed, Norm(body.RelativeAngularVelocity));
    widen(s.AngularAcceleration, body.AngularAccelerationModule);
  }
  return s;
}

struct ScaleCase {
  const char* name;
  std::function<void(MotionModel&)> change;
};

class RunScalesOfSteppedRun : public testing::TestWithParam<ScaleCase> {};

// Runs of at most 10^4 steps (and runs that never end, over their first 10^4 steps) are
// sampled at exactly the states the timer reaches.
TEST_P(RunScalesOfSteppedRun, EqualTheLargestStepped) {
  MotionModel m = Defaults();
  GetParam().change(m);
  const RunScales sampled = SampleRunScales(m);
  const RunScales stepped = SteppedScales(m, kScaleSamples);
  EXPECT_EQ(sampled.Speed, stepped.Speed);
  EXPECT_EQ(sampled.Acceleration, stepped.Acceleration);
  EXPECT_EQ(sampled.AngularSpeed, stepped.AngularSpeed);
  EXPECT_EQ(sampled.AngularAcceleration, stepped.AngularAcceleration);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunScalesOfSteppedRun,
    testing::Values(ScaleCase{"defaults", [](MotionModel&) {}},
                    ScaleCase{"base_centre", [](MotionModel& m) { PlaceBaseCenter(m); }},
                    ScaleCase{"surface_point_uniform_spin",
                              [](MotionModel& m) {
                                PlaceSurfacePoint(m, 40);
                                m.CoefB = 0;
                              }},
                    ScaleCase{"exactly_ten_thousand_steps",
                              [](MotionModel& m) {
                                m.TimeStep = 0.5;
                                m.Duration = 4999.75;
                              }},
                    ScaleCase{"endless_duration", [](MotionModel& m) { m.Duration = kInf; }},
                    ScaleCase{"zero_step", [](MotionModel& m) { m.TimeStep = 0; }},
                    ScaleCase{"nan_coefficient", [](MotionModel& m) { m.CoefA = kNaN; }}),
    [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

// A longer run is sampled evenly over its duration: the scales come within 1 % of the
// largest values of the stepped run (the spin outruns both samplings, so neither is exact).
TEST(RunScales, LongRunIsSampledEvenly) {
  MotionModel m = Defaults();
  m.Duration = 300;  // 15000 steps of 0.02
  const RunScales sampled = SampleRunScales(m);
  const RunScales stepped = SteppedScales(m, 20000);
  const std::pair<double, double> pairs[] = {
      {sampled.Speed, stepped.Speed},
      {sampled.Acceleration, stepped.Acceleration},
      {sampled.AngularSpeed, stepped.AngularSpeed},
      {sampled.AngularAcceleration, stepped.AngularAcceleration}};
  for (const auto& [s, t] : pairs) {
    EXPECT_GT(s, 0.99 * t);
    EXPECT_LT(s, 1.01 * t);
  }
}

TEST(RunScales, LeaveTheModelAlone) {
  MotionModel m = Defaults();
  for (int k = 0; k < 7; ++k) StepMotion(m);
  const double time = m.CurTime, speed = m.VelModule, psi = m.Psi;
  const std::vector<TPoint3> entries = m.Trajectory.Entries;
  SampleRunScales(m);
  EXPECT_EQ(m.CurTime, time);
  EXPECT_EQ(m.VelModule, speed);
  EXPECT_EQ(m.Psi, psi);
  EXPECT_EQ(m.TrajCount(), 8);
  EXPECT_EQ(m.Trajectory.Entries, entries);
}

// The moment's scales: each kind's largest magnitude now.
TEST(RunScales, MomentIsTheLargestOfEachKindNow) {
  MotionModel m = Defaults();
  for (int k = 0; k < 40; ++k) StepMotion(m);
  const BodyKinematics body = CalcBodyKinematics(m);
  const RunScales s = MomentScales(m);
  EXPECT_EQ(s.Speed, m.VelModule);
  EXPECT_EQ(s.Acceleration, std::max({m.AccModule, Norm(body.RotationalAcceleration),
                                      Norm(body.AxipetalAcceleration)}));
  EXPECT_EQ(s.AngularSpeed, std::max({body.AngularSpeed, Norm(body.TransportAngularVelocity),
                                      Norm(body.RelativeAngularVelocity)}));
  EXPECT_EQ(s.AngularAcceleration, body.AngularAccelerationModule);
}

TEST(KinematicsSample, IsTheModelsStateNow) {
  MotionModel m = Defaults();
  PlaceSurfacePoint(m, 70);
  for (int k = 0; k < 33; ++k) StepMotion(m);
  const BodyKinematics body = CalcBodyKinematics(m);
  const KinematicsSample s = SampleOf(m);
  EXPECT_EQ(s.Time, m.CurTime);
  EXPECT_EQ(s.Speed, m.VelModule);
  EXPECT_EQ(s.Acceleration, m.AccModule);
  EXPECT_EQ(s.AngularSpeed, body.AngularSpeed);
  EXPECT_EQ(s.AngularAcceleration, body.AngularAccelerationModule);
  EXPECT_EQ(s.Tangential, body.TangentialAcceleration);
  EXPECT_EQ(s.Normal, body.NormalAcceleration);
}

// The table of the samples: the header, then a row of each.
std::string TableOf(const std::vector<KinematicsSample>& samples,
                    numtext::TableForm form = numtext::TableForm::Csv) {
  std::string text;
  AppendSamplesHeader(text, form);
  for (const KinematicsSample& s : samples) AppendSamplesRow(text, s, form);
  return text;
}

// Every value, NaN and the infinities included, reads back from the text unchanged.
TEST(SamplesTable, ReadsBack) {
  const std::vector<KinematicsSample> samples = {
      {0.02, 1.0 / 3, 2e-300, 123456789.125, 0.1, -0.30000000000000004, kNaN},
      {10.819999999999858, 0, kInf, -kInf, 5e-324, -kNaN, 1e300},
  };
  std::istringstream in(TableOf(samples));
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "t,v,a,w,e,at,an");
  for (const KinematicsSample& s : samples) {
    ASSERT_TRUE(std::getline(in, line));
    std::vector<double> values;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) {
      values.push_back(std::strtod(field.c_str(), nullptr));
    }
    const double wanted[] = {
        s.Time,       s.Speed, s.Acceleration, s.AngularSpeed, s.AngularAcceleration,
        s.Tangential, s.Normal};
    ASSERT_EQ(values.size(), std::size(wanted)) << line;
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (std::isnan(wanted[k])) {
        EXPECT_TRUE(std::isnan(values[k])) << line;
      } else {
        EXPECT_EQ(values[k], wanted[k]) << line;
      }
    }
  }
  EXPECT_FALSE(std::getline(in, line));
}

// The panel's form: ';' between fields, each number as the results panel writes it.
TEST(SamplesTable, PanelFormAsTheResultsPanelWritesNumbers) {
  const std::vector<KinematicsSample> samples = {
      {0.02, 1.0 / 3, 1234567.0, -20.52125, 0, kNaN, kInf},
  };
  EXPECT_EQ(TableOf(samples, numtext::TableForm::Panel),
            "t;v;a;w;e;at;an\n"
            "0,0200;0,3333;1,23457E0006;-20,5212;0,0000;NAN;INF\n");
}

}  // namespace
}  // namespace melovir
