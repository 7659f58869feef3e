// The plots window ("Графики"): time plots of the run so far, a cursor with the values at
// it, and saving the plot (PNG, SVG) or its numbers (CSV). Non-modal: the run goes on.
#pragma once

#include <qcustomplot.h>

#include <QWidget>
#include <array>
#include <vector>

#include "model/run_analysis.h"

class QCheckBox;
class QLabel;
class QMouseEvent;
class QPushButton;

class TPlotsWindow : public QWidget {
  Q_OBJECT

 public:
  // The quantities that can be plotted, in the order of their check boxes.
  enum Series {
    kSpeed,
    kAcceleration,
    kAngularSpeed,
    kAngularAcceleration,
    kTangential,
    kNormal,
    kSeriesCount
  };

  // samples is the run's record, which the main window keeps and this window only reads.
  TPlotsWindow(const std::vector<melovir::KinematicsSample>& samples, QWidget* parent);

  // The record has one sample more, the state of the newest step; the cursor goes to it.
  void SampleAppended(double duration);
  // The record was filled anew or cleared: every series is drawn again from it.
  void SamplesReset(double duration);

  // Puts the cursor on the sample nearest to time t (a paused run is inspected this way).
  void MoveCursorTo(double t);
  double CursorTime() const { return cursorTime_; }

  // Saves by the file name's suffix: ".svg" the plot as SVG (a failure in a build without Qt
  // SVG), ".csv" the record as csv, anything else the plot as PNG, all or nothing. A failure
  // is shown in a message box with its reason; false then.
  bool SaveTo(const QString& path);

  // The slide size of the saved plot, in pixels of the PNG.
  static constexpr int kSlideWidth = 1920;
  static constexpr int kSlideHeight = 1080;

  QCustomPlot* Plot = nullptr;
  std::array<QCheckBox*, kSeriesCount> SeriesBoxes{};
  QLabel* CursorLabel = nullptr;
  QPushButton* SaveButton = nullptr;

 private:
  void SaveButtonClick();
  void ShowChosenSeries();
  void SeriesToggled();
  void PlotMouse(QMouseEvent* event);
  // The time axis from 0 to the duration, or to the newest time when there is no finite one.
  void SetTimeRange(double duration);
  // The value axis of a series: the left one for the point's, the right for the body's.
  QCPAxis* ValueAxis(int series) const;
  void FitValueRange();
  bool AngularShown() const;
  void ShowCursor();
  // The first sample at or after time t (end when there is none).
  std::vector<melovir::KinematicsSample>::const_iterator SampleAtOrAfter(double t) const;
  // Whether the plot as drawn last would look different by at least a pixel now.
  bool ChangedByAPixel() const;
  void Redraw();

  const std::vector<melovir::KinematicsSample>& samples_;
  QCPItemStraightLine* cursor_ = nullptr;
  double cursorTime_ = 0;
  // What the plot showed when it was last drawn: the axes' ranges and the newest time.
  struct Drawn {
    QCPRange times, values, angular;
    double newest = 0;
  } drawn_;
};
