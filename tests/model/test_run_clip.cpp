// SPDX-License-Identifier: GPL-3.0-or-later
// A clip's pace at each speed, the steps it shows of the default run (541 steps, the last at
// t = 10.819999999999858), of a range and of a record with moved-to times, the clips that
// cannot be made, and its frames against the run as the timer steps it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/run_clip.h"

namespace melovir {
namespace {

constexpr double kLastDefaultTime = 10.819999999999858;

MotionModel Defaults() {
  MotionModel m;
  SetDefaults(m);
  CreateTrajectory(m);
  return m;
}

struct PaceCase {
  const char* name;
  double speed;
  ClipPace pace;
};

class ClipPaceAtSpeed : public testing::TestWithParam<PaceCase> {};

// 100 ms / speed a step; a delay below 2 cs, or not whole, stands for several steps.
TEST_P(ClipPaceAtSpeed, LastsWhatTheRunLastsOnTheScreen) {
  const PaceCase& c = GetParam();
  EXPECT_EQ(PaceAt(c.speed), c.pace);
  EXPECT_DOUBLE_EQ(c.pace.DelayCentiseconds * c.speed, 10.0 * c.pace.StepsPerFrame);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ClipPaceAtSpeed,
                         testing::Values(PaceCase{"quarter", 0.25, {1, 40}},
                                         PaceCase{"half", 0.5, {1, 20}},
                                         PaceCase{"own", 1, {1, 10}}, PaceCase{"twice", 2, {1, 5}},
                                         PaceCase{"four_times_in_pairs", 4, {2, 5}},
                                         PaceCase{"ten_times_in_pairs", 10, {2, 2}},
                                         PaceCase{"three_times_in_threes", 3, {3, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
  const char* name;
  double start, end;
  ClipPace pace;
  std::vector<double> recorded;
  std::int64_t frames;
  double firstTime, lastTime;
};

class ClipOfDefaultRun : public testing::TestWithParam<RangeCase> {};

// Steps of 0.02 from 0 (each within 1e-12 of 0.02 k) or on from the record's newest time.
TEST_P(ClipOfDefaultRun, ShowsTheStepsOfItsRange) {
  const RangeCase& c = GetParam();
  const ClipPlan plan = PlanClip(Defaults(), c.recorded, c.start, c.end, c.pace);
  ASSERT_EQ(plan.Problem, ClipProblem::None);
  EXPECT_EQ(plan.Frames, c.frames);
  EXPECT_NEAR(plan.TimeOf(0), c.firstTime, 1e-12);
  EXPECT_NEAR(plan.TimeOf(plan.Frames - 1), c.lastTime, 1e-12);
  EXPECT_EQ(static_cast<std::int64_t>(plan.StepTimes.size()), plan.StepOf(plan.Frames - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ClipOfDefaultRun,
    testing::Values(
        // The run stops at its first step that reaches 10.8: 541 steps.
        RangeCase{"whole_run", 0, 10.8, {}, {}, 541, 0.02, kLastDefaultTime},
        RangeCase{"end_beyond_the_run", 0, 50, {}, {}, 541, 0.02, kLastDefaultTime},
        // From the step at 5.00 to the first at or past 6.01, the step at 6.02.
        RangeCase{"from_4_99_to_6_01", 4.99, 6.01, {}, {}, 52, 5.00, 6.02},
        RangeCase{"one_moment", 3.01, 3.01, {}, {}, 1, 3.02, 3.02},
        // Every second step from step 1 to step 541.
        RangeCase{"in_pairs", 0, 10.8, {2, 5}, {}, 271, 0.02, kLastDefaultTime},
        // To the step at 10.80, the 540th: the 539th is the last of the pairs.
        RangeCase{"in_pairs_to_10_79", 0, 10.79, {2, 5}, {}, 270, 0.02, 10.78},
        // Three recorded steps (a move to 1.25 among them), then on by 0.02 to 10.81.
        RangeCase{"after_a_record", 0, 10.8, {}, {0.5, 1.0, 1.25}, 481, 0.5, 10.81},
        RangeCase{"within_a_record", 0.7, 1.1, {}, {0.5, 1.0, 1.25}, 2, 1.0, 1.25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClipOfDefaultRun, LastStepIsTheRunsOwn) {
  const ClipPlan plan = PlanClip(Defaults(), {}, 0, 10.8, {});
  EXPECT_EQ(plan.TimeOf(540), kLastDefaultTime);
}

struct ProblemCase {
  const char* name;
  double duration, timeStep, start, end;
  ClipProblem problem;
};

class ClipThatCannotBeMade : public testing::TestWithParam<ProblemCase> {};

TEST_P(ClipThatCannotBeMade, SaysWhy) {
  const ProblemCase& c = GetParam();
  MotionModel m = Defaults();
  m.Duration = c.duration;
  m.TimeStep = c.timeStep;
  EXPECT_EQ(PlanClip(m, {}, c.start, c.end, {}).Problem, c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, ClipThatCannotBeMade,
    testing::Values(
        ProblemCase{"start_after_the_run", 10.8, 0.02, 11, 12, ClipProblem::NoFrames},
        ProblemCase{"no_duration", 0, 0.02, 0, 10, ClipProblem::NoFrames},
        ProblemCase{"zero_step", 10.8, 0, 0, 10.8, ClipProblem::NoFrames},
        ProblemCase{"nan_step", 10.8, NAN, 0, 10.8, ClipProblem::NoFrames},
        ProblemCase{"negative_step", 10.8, -0.02, 0, 10.8, ClipProblem::NoFrames},
        // 10^4 + 1 steps of 0.02 up to 200.02.
        ProblemCase{"frames_past_the_most", 1000, 0.02, 0, 200.01, ClipProblem::TooManyFrames},
        ProblemCase{"frames_up_to_the_most", 1000, 0.02, 0, 199.99, ClipProblem::None},
        ProblemCase{"steps_past_the_most", 1e9, 0.001, 2000, 2000, ClipProblem::TooManySteps}),
    [](const auto& info) { return std::string(info.param.name); });

// Each frame is the run's model as the timer's steps leave it, its entry 0 included; the run
// the clip is taken from stays as it was.
TEST(ClipFrames, AreTheRunAsTheTimerStepsIt) {
  MotionModel run = Defaults();
  for (int k = 0; k < 100; ++k) StepMotion(run);
  const std::vector<TPoint3> runPath = run.Trajectory.Entries;
  const ClipPlan plan = PlanClip(run, {}, 4.99, 6.01, {2, 5});
  ClipFrames frames(run, plan);

  MotionModel stepped = Defaults();
  int steps = 0;
  while (frames.Next()) {
    const std::int64_t step = plan.StepOf(frames.Done() - 1);
    for (; steps < step; ++steps) StepMotion(stepped);
    const MotionModel& state = frames.State();
    ASSERT_EQ(state.Trajectory.Entries, stepped.Trajectory.Entries) << "step " << step;
    EXPECT_EQ(state.CurTime, stepped.CurTime);
    EXPECT_EQ(state.FiDeg, stepped.FiDeg);
    EXPECT_EQ(state.PsiDeg, stepped.PsiDeg);
    EXPECT_EQ(state.VelModule, stepped.VelModule);
    EXPECT_EQ(state.AccModule, stepped.AccModule);
  }
  EXPECT_EQ(frames.Done(), 26);
  EXPECT_EQ(steps, 300);
  EXPECT_EQ(run.Trajectory.Entries, runPath);
  EXPECT_FALSE(frames.Next());
}

}  // namespace
}  // namespace melovir
