// SPDX-License-Identifier: GPL-3.0-or-later
// The run's history: stepping, stepping back, moving to any time, cutting and restarting keep
// one record of the run's steps, and the path and the state shown are those of the steps made.
// Expected times come from repeated addition of Дельта t in doubles, the default run's count
// and last time and its first step's values from the worked example, the start's values from
// the limits of the spin law at t = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "history/run_history.h"

namespace melovir {
namespace {

// The history of the default run, created as the window creates it.
struct DefaultRun {
  RunHistory history;
  DefaultRun() {
    SetDefaults(history.Model());
    history.CreateTrajectory();
  }
};

// The times of the default run's first `count` steps: 0.02 added again and again.
std::vector<double> StepTimes(int count) {
  std::vector<double> times;
  double t = 0;
  for (int k = 0; k < count; ++k) times.push_back(t += 0.02);
  return times;
}

// Every change a listener hears, as text.
struct Heard : RunHistory::Listener {
  std::vector<std::string> events;
  void RecordReset() override { events.push_back("reset"); }
  void RecordCut(std::int64_t steps) override { events.push_back("cut " + std::to_string(steps)); }
  void RecordExtended(std::int64_t first) override {
    events.push_back("extended " + std::to_string(first));
  }
  void ShownChanged() override { events.push_back("shown"); }
};

// What a window shows of the run: the path and the run values.
struct Picture {
  std::vector<TPoint3> path;
  RunValues values;
};

Picture PictureOf(const RunHistory& h) { return {h.Model().Trajectory.Entries, h.Model()}; }

void ExpectSame(const Picture& actual, const Picture& expected) {
  EXPECT_EQ(actual.path, expected.path);
  EXPECT_EQ(actual.values.CurTime, expected.values.CurTime);
  EXPECT_EQ(actual.values.VelX, expected.values.VelX);
  EXPECT_EQ(actual.values.AccModule, expected.values.AccModule);
  EXPECT_EQ(actual.values.PsiDeg, expected.values.PsiDeg);
}

TEST(RunHistory, DefaultRunRecordsEveryStepOnce) {
  DefaultRun run;
  RunHistory& h = run.history;
  int steps = 0;
  while (!h.Finished()) {
    h.Step();
    ++steps;
  }
  EXPECT_EQ(steps, 541);
  EXPECT_EQ(h.Steps(), 541);
  EXPECT_EQ(h.Model().TrajCount(), 542);
  EXPECT_EQ(h.ShownTime(), 10.819999999999858);
  EXPECT_EQ(h.NewestTime(), 10.819999999999858);
  const std::vector<double> times = StepTimes(541);
  for (int k = 0; k < 541; ++k) {
    ASSERT_EQ(h.TimeOf(k), times[static_cast<std::size_t>(k)]) << k;
    ASSERT_EQ(h.EntryOf(k), h.Model().Trajectory.Entries[static_cast<std::size_t>(k) + 1]) << k;
  }
}

// The first step of the defaults, as the worked example gives it; its kinematics is the
// shown state's.
TEST(RunHistory, FirstStepIsTheWorkedExample) {
  DefaultRun run;
  run.history.Step();
  const Moment& shown = run.history.Shown();
  EXPECT_EQ(shown.Motion.Values.CurTime, 0.02);
  EXPECT_NEAR(shown.Motion.Entry.X, -0.3420624, 5e-8);
  EXPECT_NEAR(shown.Motion.Entry.Y, -6.832537e-7, 5e-14);
  EXPECT_NEAR(shown.Motion.Entry.Z, 3.542153e-5, 5e-12);
  EXPECT_NEAR(shown.Motion.Values.VelModule, 0.3492956, 5e-8);
  EXPECT_NEAR(shown.Motion.Values.AccModule, 20.32655, 5e-6);
  EXPECT_EQ(shown.Motion.Entry, CurrentPosition(run.history.Model()));
  // |omega| = |psi' e_z + fi' k| with the angle theta between e_z and k.
  const double fiDot = 1.12, psiDot = shown.Motion.Values.PsiDot;
  const double theta = 60 * M_PI / 180;
  EXPECT_NEAR(shown.Kinematics.AngularSpeed,
              std::sqrt(psiDot * psiDot + fiDot * fiDot + 2 * psiDot * fiDot * std::cos(theta)),
              1e-12);
}

// A step back shows the step before again, exactly as it was shown; from the first step it
// is the start, t = 0, with each power of t at its limit (fi' = A = 1, fi'' = 2 B = 6); there
// nothing goes further back. Steps on walk the record's steps again without adding any.
TEST(RunHistory, StepBackShowsTheStepsAgain) {
  DefaultRun run;
  RunHistory& h = run.history;
  std::vector<Picture> shown{PictureOf(h)};
  for (int k = 0; k < 5; ++k) {
    h.Step();
    shown.push_back(PictureOf(h));
  }
  for (int k = 4; k >= 1; --k) {
    ASSERT_TRUE(h.StepBack());
    ExpectSame(PictureOf(h), shown[static_cast<std::size_t>(k)]);
    EXPECT_EQ(h.Steps(), 5);
    EXPECT_EQ(h.ShownSteps(), k);
  }
  ASSERT_TRUE(h.StepBack());
  EXPECT_TRUE(h.AtStart());
  EXPECT_EQ(h.ShownTime(), 0);
  EXPECT_EQ(h.Model().TrajCount(), 1);
  EXPECT_EQ(h.Model().FiDot, 1);
  EXPECT_EQ(h.Model().FiDDot, 6);
  // The contact point on the base rim, where the generatrix meets the plane.
  EXPECT_NEAR(h.Shown().Motion.Entry.X, -h.Model().DrawFixedRadius, 1e-6);
  EXPECT_NEAR(h.Shown().Motion.Entry.Z, 0, 1e-6);
  EXPECT_FALSE(h.StepBack());
  for (int k = 1; k <= 5; ++k) {
    h.Step();
    ExpectSame(PictureOf(h), shown[static_cast<std::size_t>(k)]);
    EXPECT_EQ(h.Steps(), 5);
  }
  h.Step();
  EXPECT_EQ(h.Steps(), 6);
}

// A step from a step of the record whose next step is not the one a tick would make (Дельта t
// changed) cuts the record there and steps anew.
TEST(RunHistory, StepWithAnotherTimeStepCutsTheRecord) {
  DefaultRun run;
  RunHistory& h = run.history;
  for (int k = 0; k < 4; ++k) h.Step();
  h.StepBack();
  h.StepBack();
  Heard heard;
  h.AddListener(&heard);
  h.Model().TimeStep = 0.5;
  h.Step();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"cut 2", "extended 2", "shown"}));
  EXPECT_EQ(h.Steps(), 3);
  EXPECT_EQ(h.ShownTime(), StepTimes(2).back() + 0.5);
  h.RemoveListener(&heard);
}

struct MoveCase {
  const char* name;
  double t;
  std::int64_t steps;       // recorded after the move
  std::int64_t shownSteps;  // recorded steps in the path
  bool between;             // the moment shown is none of the steps
};

class MoveTo : public testing::TestWithParam<MoveCase> {};

// A move records the run's steps up to t and shows the steps before t, then the moment t: a
// step's own time shows that step (it is in the record), the duration is a time like any.
TEST_P(MoveTo, ShowsTheStepsBeforeTAndTheMomentT) {
  const MoveCase& c = GetParam();
  DefaultRun run;
  RunHistory& h = run.history;
  ASSERT_EQ(h.MoveTo(c.t), RunHistory::MoveOutcome::Made);
  EXPECT_EQ(h.Steps(), c.steps);
  EXPECT_EQ(h.ShownSteps(), c.shownSteps);
  EXPECT_EQ(h.ShownTime(), c.t);
  EXPECT_EQ(h.Model().TrajCount(), 1 + c.shownSteps + (c.between ? 1 : 0));
  const MotionState at = MotionAt(h.Model(), c.t);
  EXPECT_EQ(CurrentPosition(h.Model()), at.Entry);
  EXPECT_EQ(h.Model().VelX, at.Values.VelX);
  const std::vector<double> times = StepTimes(static_cast<int>(c.steps));
  for (std::int64_t k = 0; k < c.steps; ++k) {
    ASSERT_EQ(h.TimeOf(k), times[static_cast<std::size_t>(k)]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DefaultRun, MoveTo,
    testing::Values(MoveCase{"between_1_24_and_1_26", 1.25, 62, 62, true},
                    MoveCase{"exactly_the_25th_step", 0.5000000000000001, 25, 25, false},
                    MoveCase{"just_before_the_25th_step", 0.5, 24, 24, true},
                    MoveCase{"the_duration", 10.8, 540, 540, true},
                    MoveCase{"before_the_first_step", 0.01, 0, 0, true}),
    [](const testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Moves back and on within the record keep it: the path is its steps before t.
TEST(RunHistory, MovesWithinTheRecordKeepIt) {
  DefaultRun run;
  RunHistory& h = run.history;
  ASSERT_EQ(h.MoveTo(3), RunHistory::MoveOutcome::Made);
  const std::vector<TPoint3> whole = h.Model().Trajectory.Entries;
  Heard heard;
  h.AddListener(&heard);
  for (const double t : {1.111, 0.0, 2.5, 0.5000000000000001, 3.0}) {
    ASSERT_EQ(h.MoveTo(t), RunHistory::MoveOutcome::Made);
    const std::int64_t before = h.StepsAtOrBefore(t);
    for (std::int64_t k = 0; k < before; ++k) {
      ASSERT_EQ(h.Model().Trajectory.Entries[static_cast<std::size_t>(k) + 1],
                whole[static_cast<std::size_t>(k) + 1]);
    }
  }
  EXPECT_EQ(heard.events, std::vector<std::string>(5, "shown"));
  EXPECT_EQ(h.Steps(), 149);  // 2.980000000000002 is the last step at or before 3
  h.RemoveListener(&heard);
  // At t = 0: the start, nothing of the record in the path.
  ASSERT_EQ(h.MoveTo(0), RunHistory::MoveOutcome::Made);
  EXPECT_TRUE(h.AtStart());
  EXPECT_EQ(h.Model().TrajCount(), 1);
}

// A step from a moment between two steps makes that moment a step of the record, after the
// steps before it; the steps after it are gone.
TEST(RunHistory, StepFromAMomentBetweenStepsRecordsIt) {
  DefaultRun run;
  RunHistory& h = run.history;
  ASSERT_EQ(h.MoveTo(2), RunHistory::MoveOutcome::Made);
  ASSERT_EQ(h.MoveTo(1.25), RunHistory::MoveOutcome::Made);
  Heard heard;
  h.AddListener(&heard);
  h.Step();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"cut 62", "extended 62", "shown"}));
  EXPECT_EQ(h.Steps(), 64);
  EXPECT_EQ(h.TimeOf(61), StepTimes(62).back());
  EXPECT_EQ(h.TimeOf(62), 1.25);
  EXPECT_EQ(h.TimeOf(63), 1.25 + 0.02);
  EXPECT_EQ(h.ShownTime(), 1.25 + 0.02);
  // A step back from the moment between two steps shows the step before it.
  ASSERT_EQ(h.MoveTo(1.111), RunHistory::MoveOutcome::Made);
  ASSERT_TRUE(h.StepBack());
  EXPECT_EQ(h.ShownTime(), StepTimes(55).back());
  EXPECT_EQ(h.Steps(), 64);
  h.RemoveListener(&heard);
}

// A move given up leaves everything as it was; progress is asked every kProgressSteps steps
// with the steps made and the steps expected.
TEST(RunHistory, MoveGivenUpChangesNothing) {
  DefaultRun run;
  RunHistory& h = run.history;
  h.Model().Duration = 1e6;
  h.Model().TimeStep = 0.001;
  ASSERT_EQ(h.MoveTo(0.5), RunHistory::MoveOutcome::Made);
  ASSERT_EQ(h.MoveTo(0.25), RunHistory::MoveOutcome::Made);
  const Picture before = PictureOf(h);
  const std::int64_t steps = h.Steps();
  Heard heard;
  h.AddListener(&heard);
  std::vector<std::int64_t> asked;
  const auto giveUpAtTheThird = [&](std::int64_t made, std::int64_t expected) {
    asked.push_back(made);
    EXPECT_NEAR(static_cast<double>(expected), 100000 - 500, 1);
    return asked.size() < 3;
  };
  EXPECT_EQ(h.MoveTo(100, giveUpAtTheThird), RunHistory::MoveOutcome::GivenUp);
  EXPECT_EQ(asked,
            (std::vector<std::int64_t>{RunHistory::kProgressSteps, 2 * RunHistory::kProgressSteps,
                                       3 * RunHistory::kProgressSteps}));
  ExpectSame(PictureOf(h), before);
  EXPECT_EQ(h.Steps(), steps);
  EXPECT_TRUE(heard.events.empty());
  EXPECT_EQ(h.MoveTo(std::nan(""), {}), RunHistory::MoveOutcome::NotATime);
  EXPECT_EQ(h.MoveTo(-1, {}), RunHistory::MoveOutcome::NotATime);
  EXPECT_TRUE(heard.events.empty());
  h.RemoveListener(&heard);
}

// The steps a move would add, as a tick makes them, within one.
TEST(RunHistory, StepsToAddCountTheTicksUpToT) {
  DefaultRun run;
  RunHistory& h = run.history;
  EXPECT_EQ(h.StepsToAdd(0), 0);
  EXPECT_NEAR(static_cast<double>(h.StepsToAdd(10.8)), 540, 1);
  h.MoveTo(1);
  EXPECT_NEAR(static_cast<double>(h.StepsToAdd(10.8)), 491, 1);
  EXPECT_EQ(h.StepsToAdd(0.5), 0);
  h.Model().TimeStep = 0;
  EXPECT_EQ(h.StepsToAdd(10.8), 0);
}

// A cut keeps the steps at or before t; a moment shown after t goes back to the last kept.
TEST(RunHistory, CutKeepsTheStepsAtOrBeforeT) {
  DefaultRun run;
  RunHistory& h = run.history;
  h.MoveTo(2);
  h.MoveTo(1);
  Heard heard;
  h.AddListener(&heard);
  h.CutAt(1.5);
  EXPECT_EQ(h.Steps(), 74);  // 1.4800000000000009 is the last step at or before 1.5
  EXPECT_EQ(h.ShownTime(), 1);
  h.CutAt(0.5);
  EXPECT_EQ(h.Steps(), 24);
  EXPECT_EQ(h.ShownTime(), StepTimes(24).back());
  EXPECT_EQ(h.Model().TrajCount(), 25);
  EXPECT_EQ(heard.events, (std::vector<std::string>{"cut 74", "cut 24", "shown"}));
  h.RemoveListener(&heard);
}

// A restart empties the record and shows t = 0 with the path's origin entry; the run values
// keep the last step's results until the next step.
TEST(RunHistory, RestartEmptiesTheRecord) {
  DefaultRun run;
  RunHistory& h = run.history;
  h.MoveTo(1);
  h.Step();
  const double speed = h.Model().VelModule;
  Heard heard;
  h.AddListener(&heard);
  h.Restart();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"reset", "shown"}));
  EXPECT_EQ(h.Steps(), 0);
  EXPECT_EQ(h.ShownTime(), 0);
  EXPECT_EQ(h.Model().Trajectory.Entries, std::vector<TPoint3>{TPoint3{}});
  EXPECT_EQ(h.Model().VelModule, speed);
  h.Step();
  EXPECT_EQ(h.TimeOf(0), 0.02);
  h.RemoveListener(&heard);
}

// The whole run's scales are those of the run the parameters make now.
TEST(RunHistory, WholeRunScalesFollowTheParameters) {
  DefaultRun run;
  RunHistory& h = run.history;
  EXPECT_EQ(h.WholeRunScales(), SampleRunScales(h.Model()));
  const RunScales defaults = h.WholeRunScales();
  h.Model().Duration = 20;
  EXPECT_EQ(h.WholeRunScales(), SampleRunScales(h.Model()));
  EXPECT_GT(h.WholeRunScales().Acceleration, defaults.Acceleration);
  h.Model().Duration = 10.8;
  EXPECT_EQ(h.WholeRunScales(), defaults);
}

// A recorded step's moment is its state evaluated afresh, as the step made it.
TEST(RunHistory, MomentOfAStepIsItsState) {
  DefaultRun run;
  RunHistory& h = run.history;
  h.MoveTo(1);
  h.StepBack();
  for (const std::int64_t k : {std::int64_t{0}, std::int64_t{30}, h.Steps() - 1}) {
    const Moment moment = h.MomentOf(k);
    EXPECT_EQ(moment.Motion.Values.CurTime, h.TimeOf(k));
    EXPECT_EQ(moment.Motion.Entry, h.EntryOf(k));
    EXPECT_EQ(moment.Kinematics.AngularSpeed,
              CalcBodyKinematics(h.Model(), moment.Motion.Values).AngularSpeed);
  }
}

}  // namespace
}  // namespace melovir
