// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/run_history.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace melovir {

namespace {

// How many of the ascending times lie at or before t.
template <typename Times>
std::int64_t CountAtOrBefore(const Times& times, double t) {
  // The search is binary, so the times must ascend; a time equal to t is counted.
  return std::partition_point(times.begin(), times.end(), [t](double time) { return time <= t; }) -
         times.begin();
}

// Room for `size` elements, growing by half at least, so that chained moves ahead copy the
// record a bounded number of times.
template <typename Element>
void ReserveGrowing(std::vector<Element>& v, std::size_t size) {
  // A full vector of capacity 1000 asked to hold 1001 elements reserves 1500, so the next small
  // extensions copy nothing.
  if (size > v.capacity()) v.reserve(std::max(size, v.capacity() + v.capacity() / 2));
}

}  // namespace

Moment MomentOf(const MotionParameters& m, const MotionState& motion) {
  return {motion, CalcBodyKinematics(m, motion.Values)};
}

// Fills the moment shown from the model's own position, so that Shown() can be read before
// CreateTrajectory() runs.
RunHistory::RunHistory() {
  shown_ = melovir::MomentOf(model_, MotionState{model_, CurrentPosition(model_)});
}

void RunHistory::AddListener(Listener* listener) { listeners_.push_back(listener); }

// Takes out every registration of the listener. The pointers are not owned, so a listener must be
// removed before it is destroyed.
void RunHistory::RemoveListener(Listener* listener) { std::erase(listeners_, listener); }

template <typename Event>
void RunHistory::Tell(Event event) {
  // The loop runs over the live list, so a listener must not add or remove listeners while it is
  // being told.
  for (Listener* listener : listeners_) event(*listener);
}

std::int64_t RunHistory::PathSteps() const {
  // A moment between two steps has its time last in pathTimes_ but is no recorded step, so it is
  // not counted.
  return static_cast<std::int64_t>(pathTimes_.size()) - (between_ ? 1 : 0);
}

std::int64_t RunHistory::Steps() const {
  return PathSteps() + static_cast<std::int64_t>(aheadTimes_.size());
}

// The step must lie in 0 .. Steps() - 1; nothing here checks it.
double RunHistory::TimeOf(std::int64_t step) const {
  const std::int64_t path = PathSteps();
  return step < path ? pathTimes_[static_cast<std::size_t>(step)]
                     : aheadTimes_[static_cast<std::size_t>(step - path)];
}

TPoint3 RunHistory::EntryOf(std::int64_t step) const {
  const std::int64_t path = PathSteps();
  // Entry 0 is the start of the run, so step k has entry k + 1.
  return step < path ? model_.Trajectory.Entries[static_cast<std::size_t>(step + 1)]
                     : aheadEntries_[static_cast<std::size_t>(step - path)];
}

// Uses the model's present parameters, whereas EntryOf returns the entry stored when the step was
// made.
Moment RunHistory::MomentOf(std::int64_t step) const {
  return melovir::MomentOf(model_, MotionAt(model_, TimeOf(step)));
}

std::int64_t RunHistory::StepsAtOrBefore(double t) const {
  const std::int64_t path = PathSteps();
  const auto pathEnd = pathTimes_.begin() + path;
  const std::int64_t inPath =
      std::partition_point(pathTimes_.begin(), pathEnd, [t](double time) { return time <= t; }) -
      pathTimes_.begin();
  // The steps ahead are searched only when the whole path lies at or before t. With path times 1,
  // 2, 3, times 4, 5 ahead and t = 4.5, the result is 3 + 1 = 4.
  return inPath < path ? inPath : path + CountAtOrBefore(aheadTimes_, t);
}

double RunHistory::NewestTime() const {
  const std::int64_t steps = Steps();
  return steps == 0 ? 0 : TimeOf(steps - 1);
}

std::int64_t RunHistory::ShownSteps() const { return PathSteps(); }

void RunHistory::CreateTrajectory() {
  melovir::CreateTrajectory(model_);
  StartRecord();
}

void RunHistory::Restart() {
  RestartRun(model_);
  StartRecord();
}

// The run values keep the last step's results until the next step.
void RunHistory::StartRecord() {
  pathTimes_.clear();
  between_ = false;
  aheadTimes_.clear();
  aheadEntries_.clear();
  ShowState({model_, CurrentPosition(model_)});
  Tell([](Listener& l) { l.RecordReset(); });
  Tell([](Listener& l) { l.ShownChanged(); });
}

void RunHistory::Step() {
  const double next = StepTime(model_, model_.CurTime);
  // Exact equality is meant: the same time and step size give the same next time, so stepping on
  // after a step back reuses the record. A changed step size gives another time, and the steps
  // ahead are cut.
  if (!between_ && !aheadTimes_.empty() && aheadTimes_.front() == next) {
    LayPath(PathSteps() + 1);
    ShowPathEnd();
    Tell([](Listener& l) { l.ShownChanged(); });
    return;
  }
  // Drops only the steps ahead; a moment between two steps stays at the path's end.
  CutTo(PathSteps());
  // The moment shown between two steps is a step of the record from now on.
  const std::int64_t first = PathSteps();
  // `first` was counted while the flag still left the moment out. After 3 recorded steps that
  // moment becomes step 3 and the new one step 4, and listeners hear of both through `first` = 3.
  between_ = false;
  const MotionState state = MotionAt(model_, next);
  model_.Trajectory.Entries.push_back(state.Entry);
  pathTimes_.push_back(next);
  ShowState(state);
  Tell([first](Listener& l) { l.RecordExtended(first); });
  Tell([](Listener& l) { l.ShownChanged(); });
}

bool RunHistory::StepBack() {
  if (AtStart()) return false;
  // From between two steps, dropping that moment already lands on the recorded step before it.
  LayPath(PathSteps() - (between_ ? 0 : 1));
  ShowPathEnd();
  Tell([](Listener& l) { l.ShownChanged(); });
  return true;
}

std::int64_t RunHistory::StepsToAdd(double t) const {
  // A step that is not positive moves no time on.
  if (!(model_.TimeStep > 0)) return 0;
  const Extended steps = (Extended{t} - NewestTime()) / model_.TimeStep;
  // Written as a negation so that a quotient that is not a number also gives 0.
  if (!(steps >= 1)) return 0;
  constexpr auto kMost = std::numeric_limits<std::int64_t>::max();
  // The limit is tested before the cast, since converting a value beyond the integer's range is
  // undefined.
  return steps >= static_cast<Extended>(kMost) ? kMost : static_cast<std::int64_t>(steps);
}

RunHistory::MoveOutcome RunHistory::MoveTo(double t, const Progress& progress) {
  if (!(t >= 0)) return MoveOutcome::NotATime;
  try {
    if (!Extend(t, progress)) return MoveOutcome::GivenUp;
  } catch (const std::bad_alloc&) {
    return MoveOutcome::OutOfMemory;
  }
  const std::int64_t atOrBefore = StepsAtOrBefore(t);
  LayPath(atOrBefore);
  // With steps at 1, 2, 3 and t = 2.5, two steps stay in the path, step 3 waits ahead and 2.5 is
  // shown between them.
  const bool onAStep = atOrBefore > 0 && TimeOf(atOrBefore - 1) == t;
  if (onAStep || (atOrBefore == 0 && t == 0)) {
    ShowPathEnd();
  } else {
    ShowBetween(t);
  }
  Tell([](Listener& l) { l.ShownChanged(); });
  return MoveOutcome::Made;
}

bool RunHistory::Extend(double t, const Progress& progress) {
  // The steps a tick makes from the newest recorded one while they do not pass t; one that
  // cannot move the time on ends them. They are made apart and put into the record at once.
  std::vector<double> times;
  std::vector<TPoint3> entries;
  const std::int64_t expected = std::min(StepsToAdd(t), kMostSteps - Steps());
  // The room left can be negative, and a negative count cast to an unsigned size would ask for an
  // enormous reservation.
  times.reserve(static_cast<std::size_t>(std::max<std::int64_t>(expected, 0)));
  entries.reserve(times.capacity());
  double time = NewestTime();
  // Without next > time the loop would not end once the step is too small to change a large time.
  for (double next = StepTime(model_, time);
       next <= t && next > time && Steps() + static_cast<std::int64_t>(times.size()) < kMostSteps;
       next = StepTime(model_, time)) {
    times.push_back(next);
    entries.push_back(MotionAt(model_, next).Entry);
    time = next;
    const auto made = static_cast<std::int64_t>(times.size());
    // Only the local vectors have grown so far, so giving up leaves the record as it was.
    if (progress && made % kProgressSteps == 0 && !progress(made, expected)) return false;
  }
  if (times.empty()) return true;

  // Room first, so that nothing changes where memory runs short.
  const std::int64_t first = Steps();
  auto& path = model_.Trajectory.Entries;
  // The room also covers the steps LayPath brings back from ahead, plus the start entry.
  ReserveGrowing(path, static_cast<std::size_t>(first) + 1 + entries.size());
  ReserveGrowing(pathTimes_, static_cast<std::size_t>(first) + times.size());
  // Brings every recorded step into the path, so that the new ones follow the newest in time
  // order.
  LayPath(first);
  path.insert(path.end(), entries.begin(), entries.end());
  pathTimes_.insert(pathTimes_.end(), times.begin(), times.end());
  Tell([first](Listener& l) { l.RecordExtended(first); });
  return true;
}

void RunHistory::CutAt(double t) {
  const std::int64_t kept = StepsAtOrBefore(t);
  // Must be worked out before CutTo, which changes both the path and the flag.
  const bool shownLater = kept < PathSteps() || (between_ && model_.CurTime > t);
  CutTo(kept);
  if (!shownLater) return;
  // A cut at or past the path's end leaves the moment between two steps in place; this takes it
  // off.
  LayPath(kept);
  ShowPathEnd();
  Tell([](Listener& l) { l.ShownChanged(); });
}

void RunHistory::CutTo(std::int64_t steps) {
  if (steps >= Steps()) return;
  const std::int64_t path = PathSteps();
  if (steps < path) {
    between_ = false;
    pathTimes_.resize(static_cast<std::size_t>(steps));
    TruncateTrajectory(model_, steps + 1);
    aheadTimes_.clear();
    aheadEntries_.clear();
  } else {
    const auto kept = static_cast<std::size_t>(steps - path);
    aheadTimes_.resize(kept);
    aheadEntries_.resize(kept);
  }
  // Listeners hear of the cut before the caller updates the moment shown, so Shown() may still
  // hold a dropped one.
  Tell([steps](Listener& l) { l.RecordCut(steps); });
}

void RunHistory::LayPath(std::int64_t steps) {
  auto& path = model_.Trajectory.Entries;
  // The moment between two steps goes first; otherwise it would be left among the recorded steps
  // when those ahead are appended.
  if (between_) {
    between_ = false;
    pathTimes_.pop_back();
    TruncateTrajectory(model_, static_cast<std::int64_t>(path.size()) - 1);
  }
  std::int64_t inPath = PathSteps();
  if (steps < inPath) {
    // Goes from the newest step down, so that pushing to the front keeps the times ascending: path
    // 1, 2, 3 with 4 ahead, laid to 1 step, leaves 2, 3, 4 ahead.
    for (std::int64_t k = inPath; k-- > steps;) {
      aheadTimes_.push_front(pathTimes_[static_cast<std::size_t>(k)]);
      aheadEntries_.push_front(path[static_cast<std::size_t>(k + 1)]);
    }
    pathTimes_.resize(static_cast<std::size_t>(steps));
    TruncateTrajectory(model_, steps + 1);
    return;
  }
  // Asking for more steps than are recorded takes all that wait ahead.
  const auto taken = static_cast<std::ptrdiff_t>(std::min(steps, Steps()) - inPath);
  pathTimes_.insert(pathTimes_.end(), aheadTimes_.begin(), aheadTimes_.begin() + taken);
  path.insert(path.end(), aheadEntries_.begin(), aheadEntries_.begin() + taken);
  aheadTimes_.erase(aheadTimes_.begin(), aheadTimes_.begin() + taken);
  aheadEntries_.erase(aheadEntries_.begin(), aheadEntries_.begin() + taken);
}

// LayPath must come first, since the last path time is taken to be a recorded step.
void RunHistory::ShowPathEnd() {
  // Each power of t is its limit at the start, as no step evaluates t = 0.
  ShowState(pathTimes_.empty() ? MotionLimitAt(model_, 0) : MotionAt(model_, pathTimes_.back()));
}

// The path must already end at the last recorded step before t.
void RunHistory::ShowBetween(double t) {
  const MotionState state = MotionAt(model_, t);
  model_.Trajectory.Entries.push_back(state.Entry);
  pathTimes_.push_back(t);
  between_ = true;
  ShowState(state);
}

void RunHistory::ShowState(const MotionState& state) {
  // Assigns only the run values part of the model; its parameters and trajectory stay.
  static_cast<RunValues&>(model_) = state.Values;
  shown_ = melovir::MomentOf(model_, state);
}

const RunScales& RunHistory::WholeRunScales() {
  const MotionParameters& parameters = model_;
  // Only the parameters are compared, so stepping does not cause a new sampling. On the first call
  // nothing is held, which counts as different.
  if (scalesTakenFor_ != parameters) {
    wholeRunScales_ = SampleRunScales(model_);
    scalesTakenFor_ = parameters;
  }
  return wholeRunScales_;
}

}  // namespace melovir
