/*
 * Keeps a run's samples and mirrors them into the series that graphs share. Append adds one sample
 * to the vector and to each series handed out; Reset and Rewrite replace everything through
 * SetSamples. Signals go out last, so listeners find samples, times and series already in
 * agreement. The arrow scales are held beside them with the parameters they came from, and only
 * Reset declares them untaken.
 */
#include "forms/run_record.h"

#include <qcustomplot.h>

#include <cmath>
#include <limits>
#include <utility>

using melovir::KinematicsSample;

// The series handed out so far, each with its quantity.
struct TRunRecord::PlotData {
  std::vector<std::pair<Quantity, QSharedPointer<Series>>> series;
};

namespace {

QCPGraphData PointOf(const KinematicsSample& sample, TRunRecord::Quantity quantity) {
  return {sample.Time, TRunRecord::PlottedValue(sample.*quantity)};
}

QVector<QCPGraphData> PointsOf(const std::vector<KinematicsSample>& samples,
                               TRunRecord::Quantity quantity) {
  QVector<QCPGraphData> points;
  points.reserve(static_cast<qsizetype>(samples.size()));
  for (const KinematicsSample& s : samples) points.append(PointOf(s, quantity));
  return points;
}

}  // namespace

TRunRecord::TRunRecord(QObject* parent)
    : QObject(parent), plotData_(std::make_unique<PlotData>()) {}

TRunRecord::~TRunRecord() = default;

void TRunRecord::Append(const melovir::MotionModel& model) {
  Append(melovir::SampleOf(model), model.Duration, model.TimeStep);
}

void TRunRecord::Append(const KinematicsSample& sample, double duration, double timeStep) {
  samples_.push_back(sample);
  duration_ = duration;
  timeStep_ = timeStep;
  for (auto& [quantity, series] : plotData_->series) {
    series->add(PointOf(sample, quantity));
  }
  emit SampleAppended();
}

void TRunRecord::Reset(double duration, double timeStep, std::vector<KinematicsSample> samples) {
  // Cleared before SetSamples emits, so a listener asking ScalesStandFor during SamplesReset
  // already gets false.
  scalesTaken_ = false;
  SetSamples(std::move(samples), duration, timeStep);
}

void TRunRecord::Rewrite(std::vector<KinematicsSample> samples, double duration, double timeStep) {
  SetSamples(std::move(samples), duration, timeStep);
}

void TRunRecord::SetSamples(std::vector<KinematicsSample> samples, double duration,
                            double timeStep) {
  samples_ = std::move(samples);
  duration_ = duration;
  timeStep_ = timeStep;
  for (auto& [quantity, series] : plotData_->series) {
    // Refills the same container, so graphs holding it stay attached. The true says the points are
    // already sorted, so samples must come in time order.
    series->set(PointsOf(samples_, quantity), true);
  }
  emit SamplesReset();
}

bool TRunRecord::ScalesStandFor(const melovir::MotionModel& model) const {
  // Both are needed: after Reset the old inputs may still equal model's.
  return scalesTaken_ && scaleInputs_ == model;
}

void TRunRecord::TakeScales(const melovir::MotionModel& model) {
  scales_ = melovir::SampleRunScales(model);
  scaleInputs_ = model;
  scalesTaken_ = true;
}

double TRunRecord::PlottedValue(double value) {
  return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

QSharedPointer<TRunRecord::Series> TRunRecord::SeriesOf(Quantity quantity) {
  for (const auto& [known, series] : plotData_->series) {
    // Returning the known container lets all graphs of a quantity share one.
    if (known == quantity) return series;
  }
  auto series = QSharedPointer<Series>::create();
  series->set(PointsOf(samples_, quantity), true);
  // Once listed here, the series is updated by Append and SetSamples.
  plotData_->series.emplace_back(quantity, series);
  return series;
}
