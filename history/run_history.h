// SPDX-License-Identifier: GPL-3.0-or-later
// The run's history: the one motion model of the program, every step made since the run
// (re)started, the moment the windows show, and the arrow scales of the run.
//
// The record is the run as it was stepped: each recorded step is its time and its trajectory
// entry, kept once. The model's trajectory is the path shown: entry 0, the recorded steps up
// to the moment shown, and, for a moment between two steps (a move to any time), that
// moment's own entry last. The recorded steps after the moment shown wait in `ahead_`, so that
// stepping back and on again walks the same steps. Every other value of a step (velocity,
// acceleration, the body's kinematics) is a closed form of its time and is evaluated when it
// is read, never stored.
//
// Each operation costs the steps it touches: a step or a step back O(1), a move O(steps
// moved), a move ahead O(steps added), a cut O(steps dropped). Listeners hear of every change.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "model/body_kinematics.h"
#include "model/motion_model.h"
#include "model/run_analysis.h"

namespace melovir {

// One moment of the run as the windows show it: the state a step computes there (run values
// and trajectory entry) and the body's kinematics of that state.
struct Moment {
  MotionState Motion;
  BodyKinematics Kinematics;
};

// The moment of the state `motion` of a run with these parameters.
Moment MomentOf(const MotionParameters& m, const MotionState& motion);

class RunHistory {
 public:
  // What a window that shows the history is told. The record's steps are counted from 0, in
  // time order.
  class Listener {
   public:
    virtual ~Listener() = default;
    // The record was emptied (a restart) or made anew.
    virtual void RecordReset() = 0;
    // The record keeps its first `steps` steps; the later ones are gone.
    virtual void RecordCut(std::int64_t steps) = 0;
    // Steps `first` .. Steps() - 1 were added at the record's end.
    virtual void RecordExtended(std::int64_t first) = 0;
    // The moment shown, or its state, changed.
    virtual void ShownChanged() = 0;
  };

  // Most steps the record holds: 20 bytes each (the time and the trajectory entry), 400 MB.
  static constexpr std::int64_t kMostSteps = 20'000'000;
  // Steps a move makes between two questions to its progress.
  static constexpr std::int64_t kProgressSteps = 16384;

  RunHistory();

  // The model, for the parameter rules and plain assignments of the parameters (and the
  // trajectory's nominal length). Its run values and trajectory are written only here.
  MotionModel& Model() { return model_; }
  const MotionModel& Model() const { return model_; }

  void AddListener(Listener* listener);
  void RemoveListener(Listener* listener);

  // The record.
  std::int64_t Steps() const;
  double TimeOf(std::int64_t step) const;
  TPoint3 EntryOf(std::int64_t step) const;
  // The moment of a recorded step, evaluated afresh from its time.
  Moment MomentOf(std::int64_t step) const;
  // The steps recorded at or before time t: the last of them is the state at or before t.
  std::int64_t StepsAtOrBefore(double t) const;
  double NewestTime() const;  // of the last recorded step; 0 for an empty record

  // The moment shown: the model's run values and trajectory, with their kinematics.
  const Moment& Shown() const { return shown_; }
  double ShownTime() const { return model_.CurTime; }
  // Recorded steps up to the moment shown, that moment included when it is a step.
  std::int64_t ShownSteps() const;
  // Whether the moment shown is the start of the run, t = 0, before any step.
  bool AtStart() const { return ShownSteps() == 0 && !between_; }
  // Whether the run has reached its duration at the moment shown.
  bool Finished() const { return RunFinished(model_); }

  // The trajectory sized by the capacity rule with its start marker, the record empty.
  void CreateTrajectory();
  // Back to t = 0 with the trajectory and the record cleared (RestartRun).
  void Restart();
  // One step from the moment shown, as a tick makes it: the record's next step when it is the
  // one a step makes (after a step back), otherwise the record is first cut at the moment
  // shown, which becomes a step of its own if it lay between two.
  void Step();
  // Back to the recorded step before the moment shown, or from the first step to t = 0
  // (each power of t at its limit there). False, with nothing changed, at t = 0.
  bool StepBack();
  // The steps a move to t would add to the record: those a tick makes after the newest
  // recorded one while they do not pass t (an estimate, within one of the count).
  std::int64_t StepsToAdd(double t) const;
  // A move to time t: the record is first extended by the steps a tick makes up to t (never
  // beyond kMostSteps), then the path shows the recorded steps before t and the moment t
  // itself, a recorded step where t is one's time, the start at t = 0. While the steps are
  // made, progress(made, expected) is asked every kProgressSteps; when it answers false the
  // move is given up. A move given up, or one the memory does not suffice for, changes
  // nothing. A time that is no number or below 0 is not moved to.
  using Progress = std::function<bool(std::int64_t made, std::int64_t expected)>;
  enum class MoveOutcome { Made, GivenUp, OutOfMemory, NotATime };
  MoveOutcome MoveTo(double t, const Progress& progress = {});
  // The record keeps its steps at or before t (its times ascend while Дельта t is positive); a
  // later moment shown goes back to the last step kept.
  void CutAt(double t);

  // The largest magnitudes of each kind over the run the model's parameters make, taken anew
  // when the parameters changed since they were last taken.
  const RunScales& WholeRunScales();
  // The magnitudes of each kind at the moment shown.
  RunScales ShownScales() const { return MomentScales(shown_.Motion.Values, shown_.Kinematics); }

 private:
  // An empty record, the model's trajectory and run values shown at the start.
  void StartRecord();
  // Recorded steps in the path (the moment shown among them unless it lies between two).
  std::int64_t PathSteps() const;
  // The path made of the record's first `steps` steps, without a moment between two: the
  // steps after them wait ahead.
  void LayPath(std::int64_t steps);
  // The record extended by the steps a tick makes up to t, as MoveTo makes them; false when
  // progress gave them up. Throws std::bad_alloc, with nothing changed, when memory runs short.
  bool Extend(double t, const Progress& progress);
  // The record ends after its first `steps` steps; the path, if longer, with it.
  void CutTo(std::int64_t steps);
  // The recorded step at the path's end, or the start, as the moment shown.
  void ShowPathEnd();
  // The moment t between two recorded steps, after the path, as the moment shown.
  void ShowBetween(double t);
  // The model's run values are state's; the moment shown is state with its kinematics.
  void ShowState(const MotionState& state);

  template <typename Event>
  void Tell(Event event);

  MotionModel model_;
  std::vector<double> pathTimes_;  // time of trajectory entry k + 1
  bool between_ = false;           // the path's last entry is a moment between two steps
  std::deque<double> aheadTimes_;  // the recorded steps after the moment shown, in order
  std::deque<TPoint3> aheadEntries_;
  Moment shown_;
  std::optional<MotionParameters> scalesTakenFor_;
  RunScales wholeRunScales_;
  std::vector<Listener*> listeners_;
};

}  // namespace melovir
