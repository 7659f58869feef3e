// SPDX-License-Identifier: GPL-3.0-or-later
// The run's history as samples for the plots: each recorded step's sample is evaluated from
// its time when it is read, and the history's changes are passed on as signals.
#pragma once

#include <functional>

#include "forms/run_samples.h"
#include "history/run_history.h"

class THistorySamples : public TRunSamples, public melovir::RunHistory::Listener {
  Q_OBJECT

 public:
  // Follows history until destroyed; describe gives the run's parameters as a line.
  THistorySamples(melovir::RunHistory& history, std::function<QString()> describe, QObject* parent);
  ~THistorySamples() override;

  std::int64_t Count() const override { return history_.Steps(); }
  double TimeOf(std::int64_t step) const override { return history_.TimeOf(step); }
  melovir::KinematicsSample SampleOf(std::int64_t step) const override;
  double ShownTime() const override { return history_.ShownTime(); }
  melovir::KinematicsSample ShownSample() const override;
  double Duration() const override { return history_.Model().Duration; }
  double TimeStep() const override { return history_.Model().TimeStep; }
  QString Description() const override { return describe_(); }

 private:
  void RecordReset() override { emit SamplesReset(); }
  void RecordCut(std::int64_t steps) override { emit SamplesCut(steps); }
  void RecordExtended(std::int64_t first) override { emit SamplesExtended(first); }
  void ShownChanged() override { emit ShownMomentChanged(); }

  melovir::RunHistory& history_;
  std::function<QString()> describe_;
};
