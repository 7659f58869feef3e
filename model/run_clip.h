// SPDX-License-Identifier: GPL-3.0-or-later
// A clip of a run, as an animation shows it: the run's steps from a start to an end moment,
// one frame per step at the program's pace, and the state of each frame, evaluated on a
// model of the clip's own so that the run it is taken from stays as it is.
#pragma once

#include <cstdint>
#include <vector>

#include "model/motion_model.h"

namespace melovir {

// How the frames follow the run: each frame is StepsPerFrame steps on from the one before and
// stands DelayCentiseconds (an animated GIF counts time in hundredths of a second).
struct ClipPace {
  int StepsPerFrame = 1;
  int DelayCentiseconds = 10;
  friend bool operator==(const ClipPace&, const ClipPace&) = default;
};

// The pace at speed times the program's own, which makes one step per tick of 100 ms: a frame
// per step standing 100 ms / speed where that is a whole number of centiseconds of at least 2
// (browsers stand a shorter frame for 100 ms), else a frame per the fewest steps whose time
// is. So the clip lasts what the run lasts on the screen at that speed. speed > 0.
ClipPace PaceAt(double speed);

// The most frames a clip may have: 1000 s at the program's own pace.
inline constexpr std::int64_t kMostClipFrames = 10000;
// The most steps a clip may make beyond those recorded, as a move in time makes at once.
inline constexpr std::int64_t kMostClipStepsAhead = 1000000;

// Why a clip cannot be made.
enum class ClipProblem {
  None,
  NoFrames,       // no step of the run reaches the start
  TooManyFrames,  // more than kMostClipFrames
  TooManySteps,   // the end is more than kMostClipStepsAhead steps beyond the record
};

// The steps a clip shows. The run's steps are those recorded (their times in time order, as
// the window made them), then steps of TimeStep from the newest as a tick makes them, until
// the run is finished or a step cannot move its time on. The first frame is the first step
// that reaches the start (t >= start), the last is the first that reaches the end, or the
// run's last step, as the run stops at the first step that reaches its duration; between
// them every pace.StepsPerFrame-th step.
struct ClipPlan {
  std::vector<double> StepTimes;  // t of the run's steps 1, 2, ... up to the last frame's
  std::int64_t FirstStep = 0;     // the step of the first frame, counted from 1
  std::int64_t Frames = 0;        // frames of the clip
  ClipPace Pace;
  ClipProblem Problem = ClipProblem::None;

  // The step of frame f (counted from 0) and its time.
  std::int64_t StepOf(std::int64_t frame) const { return FirstStep + frame * Pace.StepsPerFrame; }
  double TimeOf(std::int64_t frame) const {
    return StepTimes[static_cast<std::size_t>(StepOf(frame) - 1)];
  }
};

ClipPlan PlanClip(const MotionModel& run, const std::vector<double>& recordedTimes, double start,
                  double end, ClipPace pace);

// The states of a clip's frames one after another, each as the run's model holds it at that
// step: the path of every step up to it (from the run's entry 0) and the step's run values.
class ClipFrames {
 public:
  ClipFrames(const MotionModel& run, const ClipPlan& plan);

  // The next frame's state; false after the last frame.
  bool Next();
  const MotionModel& State() const { return state_; }
  // Frames given so far.
  std::int64_t Done() const { return done_; }

 private:
  const ClipPlan& plan_;
  MotionModel state_;
  std::int64_t steps_ = 0;  // steps of the run evaluated into state_
  std::int64_t done_ = 0;
};

}  // namespace melovir
