// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/history_samples.h"

#include <utility>

// Adapts the run history to the sample interface, building samples on request from the model,
// motion and kinematics. The history is held by reference and must outlive this object, because
// the destructor unregisters from it.
THistorySamples::THistorySamples(melovir::RunHistory& history, std::function<QString()> describe,
                                 QObject* parent)
    : TRunSamples(parent), history_(history), describe_(std::move(describe)) {
  history_.AddListener(this);
}

THistorySamples::~THistorySamples() { history_.RemoveListener(this); }

melovir::KinematicsSample THistorySamples::SampleOf(std::int64_t step) const {
  const melovir::Moment moment = history_.MomentOf(step);
  return melovir::SampleOf({history_.Model(), moment.Motion, moment.Kinematics});
}

melovir::KinematicsSample THistorySamples::ShownSample() const {
  // Takes the moment the history holds as shown, without a lookup by step.
  const melovir::Moment& shown = history_.Shown();
  return melovir::SampleOf({history_.Model(), shown.Motion, shown.Kinematics});
}
