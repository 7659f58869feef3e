// The run's analysis record: the plot sample of every step made since the run started and
// the arrow scales of the run, kept in one place. The windows that show them listen to its
// signals instead of being told by the main window.
#pragma once

#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "model/motion_model.h"
#include "model/run_analysis.h"

class QCPGraphData;
template <class DataType>
class QCPDataContainer;

class TRunRecord : public QObject {
  Q_OBJECT

 public:
  // One quantity of a sample, e.g. &melovir::KinematicsSample::Speed.
  using Quantity = double melovir::KinematicsSample::*;
  // A quantity over time as QCustomPlot's graphs hold it.
  using Series = QCPDataContainer<QCPGraphData>;

  explicit TRunRecord(QObject* parent = nullptr);
  ~TRunRecord() override;

  const std::vector<melovir::KinematicsSample>& Samples() const { return samples_; }
  // The run's duration and time step as of the newest step, the reset or the rewrite (they
  // may change during a run).
  double Duration() const { return duration_; }
  double TimeStep() const { return timeStep_; }

  // The state model holds now, as the newest sample.
  void Append(const melovir::MotionModel& model);
  void Append(const melovir::KinematicsSample& sample, double duration, double timeStep);
  // A new run: the record holds samples (none at a restart) and the scales are to be taken.
  void Reset(double duration, double timeStep, std::vector<melovir::KinematicsSample> samples = {});
  // The same run's record written anew, as the window moved in time made it (cut at the
  // time shown, or stepped on to one), with the duration and time step in force then; the
  // scales stay.
  void Rewrite(std::vector<melovir::KinematicsSample> samples, double duration, double timeStep);

  // The arrow scales of the run under way, once taken. They stand for model while it has
  // the parameters and the point they were taken from.
  const melovir::RunScales& Scales() const { return scales_; }
  bool ScalesStandFor(const melovir::MotionModel& model) const;
  void TakeScales(const melovir::MotionModel& model);

  // The run's parameters as a line of text, for the titles of saved pictures, as describe
  // (which the owner of the parameters gives) makes it now; empty without one.
  void SetDescriber(std::function<QString()> describe) { describe_ = std::move(describe); }
  QString Description() const { return describe_ ? describe_() : QString(); }

  // The record's times and values of quantity, built at the first request and from then on
  // kept equal to the record; every graph that shows the quantity shares it. A value that is
  // not finite is held as its PlottedValue.
  QSharedPointer<Series> SeriesOf(Quantity quantity);
  // The value a graph holds for value: NaN, which the graph leaves as a gap in its line, where
  // value is infinite (a line drawn to an infinite point would run off the panel).
  static double PlottedValue(double value);

 signals:
  // Samples() has one sample more at its end.
  void SampleAppended();
  // Samples() was cleared or filled anew.
  void SamplesReset();

 private:
  struct PlotData;

  void SetSamples(std::vector<melovir::KinematicsSample> samples, double duration, double timeStep);

  std::vector<melovir::KinematicsSample> samples_;
  double duration_ = 0;
  double timeStep_ = 0;
  melovir::RunScales scales_;
  bool scalesTaken_ = false;
  melovir::MotionParameters scaleInputs_;  // what scales_ were taken from
  std::function<QString()> describe_;
  std::unique_ptr<PlotData> plotData_;
};
