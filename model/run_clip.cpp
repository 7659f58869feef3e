// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_clip.h"

#include <algorithm>
#include <cmath>

namespace melovir {

// Chooses how many run steps and centiseconds each frame takes, plans the steps a clip needs, then
// replays them into a model of its own. PlanClip takes its pace from the caller and records either
// a problem or the step times, which ClipFrames walks forward, one frame per Next call.
ClipPace PaceAt(double speed) {
  // A tick of 100 ms is 10 centiseconds at the program's own pace.
  const double stepCentiseconds = 10 / speed;
  constexpr double kShortestDelay = 2;
  for (int steps = 1; steps <= 1000; ++steps) {
    const double delay = steps * stepCentiseconds;
    const double whole = std::round(delay);
    // At speed 3 a step takes 3.33 centiseconds, so 1 and 2 steps fail and 3 steps give 10. The
    // tolerance absorbs rounding in the product.
    if (whole >= kShortestDelay && std::abs(delay - whole) <= 1e-9 * whole) {
      return {steps, static_cast<int>(whole)};
    }
  }
  // A speed whose steps never add up to whole centiseconds: the nearest delay.
  const int steps = std::max(1, static_cast<int>(std::ceil(kShortestDelay / stepCentiseconds)));
  return {steps, static_cast<int>(std::lround(steps * stepCentiseconds))};
}

ClipPlan PlanClip(const MotionModel& run, const std::vector<double>& recordedTimes, double start,
                  double end, ClipPace pace) {
  ClipPlan plan;
  plan.Pace = pace;
  const auto recorded = static_cast<std::int64_t>(recordedTimes.size());
  double time = 0;
  for (std::int64_t step = 1; !RunFinishedAt(run, time); ++step) {
    double next = 0;
    if (step <= recorded) {
      next = recordedTimes[static_cast<std::size_t>(step - 1)];
    } else {
      if (step - recorded > kMostClipStepsAhead) {
        plan.Problem = ClipProblem::TooManySteps;
        return plan;
      }
      next = StepTime(run, time);
      // The negated test also stops on a NaN time.
      if (!(next > time)) break;
    }
    plan.StepTimes.push_back(next);
    time = next;
    // Steps count from 1, so 0 means no step has reached the start yet.
    if (plan.FirstStep == 0 && next >= start) plan.FirstStep = step;
    if (next >= end) break;
  }
  if (plan.FirstStep == 0) {
    plan.Problem = ClipProblem::NoFrames;
    return plan;
  }
  const auto steps = static_cast<std::int64_t>(plan.StepTimes.size());
  // With FirstStep 5, 12 steps and 3 per frame, 1 + 7 / 3 gives 3 frames, at steps 5, 8 and 11;
  // the resize below then drops step 12.
  plan.Frames = 1 + (steps - plan.FirstStep) / pace.StepsPerFrame;
  if (plan.Frames > kMostClipFrames) {
    plan.Problem = ClipProblem::TooManyFrames;
    return plan;
  }
  plan.StepTimes.resize(static_cast<std::size_t>(plan.StepOf(plan.Frames - 1)));
  return plan;
}

// Only a reference to the plan is kept, so the plan must outlive this object.
ClipFrames::ClipFrames(const MotionModel& run, const ClipPlan& plan) : plan_(plan), state_(run) {
  // The run's entry 0 (the start marker, or the origin after a restart) begins every path.
  TruncateTrajectory(state_, 1);
}

bool ClipFrames::Next() {
  if (plan_.Problem != ClipProblem::None || done_ >= plan_.Frames) return false;
  // Steps between frames are evaluated too, and steps_ carries over, so no step is evaluated
  // twice.
  for (const std::int64_t step = plan_.StepOf(done_); steps_ < step; ++steps_) {
    EvaluateMotionAt(state_, plan_.StepTimes[static_cast<std::size_t>(steps_)]);
  }
  ++done_;
  return true;
}

}  // namespace melovir
