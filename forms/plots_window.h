// The plots window ("Графики"): time plots of the run so far, a cursor with the values at
// it, and saving the plot (PNG, SVG) or its numbers (CSV). Non-modal: the run goes on.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <vector>

#include "model/run_analysis.h"

class QCheckBox;
class QCPAxis;
class QCPItemStraightLine;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QPushButton;
class TRunRecord;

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

  // Shows record, whose changes it follows while it is shown; its graphs share the record's
  // series.
  TPlotsWindow(TRunRecord& record, QWidget* parent);
  ~TPlotsWindow() override;

  // Puts the cursor on the sample nearest to time t (a paused run is inspected this way).
  void MoveCursorTo(double t);
  double CursorTime() const { return cursorTime_; }

  // Saves by the file name's suffix: ".svg" the plot as SVG (a failure in a build without Qt
  // SVG), ".csv" the record as csv, anything else the plot as PNG. A failure is shown in a
  // message box; false then.
  bool SaveTo(const QString& path);

  // The slide size of the saved plot, in pixels of the PNG.
  static constexpr int kSlideWidth = 1920;
  static constexpr int kSlideHeight = 1080;

  QCustomPlot* Plot = nullptr;
  std::array<QCheckBox*, kSeriesCount> SeriesBoxes{};
  QLabel* CursorLabel = nullptr;
  QPushButton* SaveButton = nullptr;

 signals:
  // The user put the cursor on the sample at time (with the mouse, or with Left and Right,
  // which move it one sample).
  void CursorMovedByUser(double time);

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The record has one sample more, the state of the newest step; the cursor goes to it.
  void SampleAppended();
  // The record was filled anew or cleared (or the window shown again): the axes fitted anew.
  void SamplesReset();
  // The cursor put by the user on the sample nearest to t, or moved by steps samples.
  void PlaceCursor(double t);
  void StepCursor(int steps);
  void SaveButtonClick();
  void ShowChosenSeries();
  void SeriesToggled();
  void PlotMouse(QMouseEvent* event);
  // The time axis from 0 to the duration, or to the newest time when there is no finite one.
  void SetTimeRange();
  // The value axis of a series: the left one for the point's, the right for the body's.
  QCPAxis* ValueAxis(int series) const;
  void FitValueRange();
  bool AngularShown() const;
  void ShowCursor();
  const std::vector<melovir::KinematicsSample>& Samples() const;
  // The first sample at or after time t (end when there is none).
  std::vector<melovir::KinematicsSample>::const_iterator SampleAtOrAfter(double t) const;
  // The sample nearest to time t; the record is not empty.
  std::vector<melovir::KinematicsSample>::const_iterator SampleNearest(double t) const;
  // Whether the plot as drawn last would look different by at least a pixel now.
  bool ChangedByAPixel() const;
  void Redraw();

  TRunRecord& record_;
  QCPItemStraightLine* cursor_ = nullptr;
  double cursorTime_ = 0;
  // What the plot showed when it was last drawn: the axes' ranges and the newest time.
  struct Drawn;
  std::unique_ptr<Drawn> drawn_;
};
