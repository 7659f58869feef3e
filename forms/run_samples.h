// SPDX-License-Identifier: GPL-3.0-or-later
// The samples of a run as the plots window shows them: one per recorded step, in time order,
// and the moment the main window shows, with signals for every change. The main window's
// source is its run's history (THistorySamples).
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>

#include "model/run_analysis.h"

class TRunSamples : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The recorded steps, counted from 0.
  virtual std::int64_t Count() const = 0;
  virtual double TimeOf(std::int64_t step) const = 0;
  virtual melovir::KinematicsSample SampleOf(std::int64_t step) const = 0;
  // The moment the main window shows, which may lie between two steps, and its own sample.
  virtual double ShownTime() const = 0;
  virtual melovir::KinematicsSample ShownSample() const = 0;
  // The run's duration and time step in force.
  virtual double Duration() const = 0;
  virtual double TimeStep() const = 0;
  // The run's parameters as a line of text, for the titles of saved pictures.
  virtual QString Description() const = 0;

 signals:
  // The steps were emptied or made anew.
  void SamplesReset();
  // The first `count` steps are kept, the later ones gone.
  void SamplesCut(qint64 count);
  // Steps `first` .. Count() - 1 were added.
  void SamplesExtended(qint64 first);
  // The moment shown changed.
  void ShownMomentChanged();
};
