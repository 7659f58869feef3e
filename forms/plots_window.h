// SPDX-License-Identifier: GPL-3.0-or-later
// The plots window ("Графики"): time plots of the run so far, on stacked panels that share
// the time axis (one per unit: the point's |v|, the point's accelerations, the body's |ω|,
// the body's |ε|), a cursor with the values at it, and saving the plot (PNG, SVG) or its
// numbers (CSV). Non-modal: the run goes on. Esc closes it (it is only hidden).
#pragma once

#include <QFont>
#include <QSharedPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/run_analysis.h"
#include "numtext/number_text.h"

class QCheckBox;
class QCPAxis;
class QCPAxisRect;
class QCPItemLine;
class QCPItemTracer;
class QCPLayoutGrid;
class QCPRange;
class QCustomPlot;
class QLabel;
class QMouseEvent;
class QPushButton;
class TRunSamples;
template <class DataType>
class QCPDataContainer;
class QCPGraphData;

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
  // The panels, top to bottom: one per unit.
  enum Panel { kSpeedPanel, kAccelerationPanel, kAngularSpeedPanel, kAngularAccelerationPanel };
  static constexpr int kPanelCount = 4;

  // Shows the samples of a run, whose changes it follows while it is shown.
  TPlotsWindow(TRunSamples& samples, QWidget* parent);
  ~TPlotsWindow() override;

  // Puts the cursor on the moment the main window shows, with that moment's own values.
  void MoveCursorToShown();
  double CursorTime() const { return cursorTime_; }

  // A record of more steps than this is plotted in every k-th step, k the least power of two
  // that leaves at most this many points per curve; a note above the values says so.
  static constexpr std::int64_t kMostPoints = std::int64_t{1} << 17;
  // The steps between two points plotted (1: every step is).
  std::int64_t Stride() const { return stride_; }

  // What a save writes: the plot as PNG or SVG (a failure in a build without Qt SVG), every
  // step of the record as a table in csv or in the results panel's form.
  enum class SaveFormat { Png, Svg, Csv, PanelCsv };
  // Saves in format, whatever the file name's extension. The pictures carry a title with the
  // run's parameters. A table is written a piece at a time, never held whole, with the rows
  // written shown (and «Отмена») once that takes half a second. A failure is shown in a
  // message box; false then, and false for a table's save given up; the file stays as it was.
  bool SaveTo(const QString& path, SaveFormat format);
  // Its text (the axes, the legend, the values, the check boxes), the cursor and its rings this
  // many times the window's size. Saved pictures keep the window's size.
  void SetTextScale(double scale);

  // The panel a series is drawn on, and the value axis of that panel.
  static Panel PanelOf(int series);
  QCPAxis* ValueAxis(int series) const;
  // Whether a panel is shown (one of its series is chosen, or none at all is and it is the
  // first).
  bool PanelShown(int panel) const;
  // The first shown panel's time axis: all shown panels have its range and pixel columns.
  QCPAxis* TimeAxis() const;
  // The end of the time axis, which starts at 0, for a run of duration in steps of timeStep
  // whose newest sample is at newest. A run of at most kWholeRunSteps steps is shown whole:
  // to its duration or the newest time, whichever is later. A longer one to the least of 1,
  // 2, 3 and 5 times a power of ten that the newest time does not pass, and never beyond its
  // duration: the axis changes four times per tenfold growth of the time and the samples
  // fill at least half of it. Without a finite duration, to the newest time.
  static double TimeAxisEnd(double duration, double timeStep, double newest);
  static constexpr std::int64_t kWholeRunSteps = 10'000;

  // The size it first opens at, and the least it is made where the screen is small.
  static constexpr QSize kDefaultSize{900, 640};
  static constexpr QSize kLeastSize{560, 420};

  // The slide size of the saved plot, in pixels of the PNG.
  static constexpr int kSlideWidth = 1920;
  static constexpr int kSlideHeight = 1080;

  QCustomPlot* Plot = nullptr;
  std::array<QCheckBox*, kSeriesCount> SeriesBoxes{};
  QLabel* StrideLabel = nullptr;  // says which steps are plotted, when not all of them are
  QLabel* CursorLabel = nullptr;
  QPushButton* SaveButton = nullptr;

 signals:
  // The user put the cursor on the sample at time (with the mouse, or with Left and Right,
  // which move it one sample, Home and End).
  void CursorMovedByUser(double time);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Steps were added to the record: their points plotted, the axes widened to them.
  void SamplesExtended(qint64 first);
  // The record keeps its first count steps.
  void SamplesCut(qint64 count);
  // The record was filled anew or cleared (or the window shown again): the points taken anew,
  // the axes fitted, the cursor on the moment shown.
  void SamplesReset();
  // The moment shown changed: a cursor on the moment before follows it, a cursor placed
  // elsewhere stays.
  void FollowShown();
  // The points of steps first .. Count() - 1 that are plotted, added to the curves; with
  // widen, the value axes widened to them.
  void AddPoints(std::int64_t first, bool widen);
  // The cursor put by the user on the step nearest to t, or moved by steps steps.
  void PlaceCursor(double t);
  void StepCursor(std::ptrdiff_t steps);
  void SaveButtonClick();
  void ShowChosenSeries();
  void SeriesToggled();
  void PlotMouse(QMouseEvent* event);
  // The shown panels stacked under the legend; the time axis labelled on the lowest.
  void ArrangePanels();
  // The time axis from 0 to TimeAxisEnd of the record (1 while that is not positive).
  void SetTimeRange();
  // Each value axis taken anew from the values of its panel's shown series: from 0 where one
  // of them is a magnitude, to beyond the largest by a small share of their extent.
  void FitValueRange();
  bool ShowsMagnitude(int panel) const;
  // Values as large as this or larger are plotted divided by a power of ten: the exponent of
  // the largest of values, or 0 when they are plotted as they are.
  static constexpr double kLargestPlain = 1e100;
  static int ExponentOf(const QCPRange& values);
  static double Scaled(double value, int exponent);
  // A scaled panel shows its values below this, in at most three digits before the point.
  static constexpr double kLargestScaled = 1e3;
  // Whether a finite value is too large for a panel plotted divided by 10^exponent, so that
  // the panel is to be scaled anew.
  static bool Outgrows(double value, int exponent);
  void ScalePanel(int panel, int exponent);
  // Takes a panel's axis from a new sample's values where it had none to go by, else widens
  // it to them with room to spare.
  void WidenValueRange(const melovir::KinematicsSample& s);
  void ShowCursor();
  std::int64_t Count() const;
  double NewestTime() const;
  // The first step at or after time t (Count() when there is none).
  std::int64_t StepAtOrAfter(double t) const;
  // The step nearest to time t; the record is not empty.
  std::int64_t StepNearest(double t) const;
  // The values at the cursor: the moment shown's own where the cursor is on it.
  melovir::KinematicsSample CursorSample() const;
  // Whether the plot as drawn last would look different by at least a pixel now.
  bool ChangedByAPixel() const;
  void Redraw();
  // The plot as a picture: the title with the run's parameters above the panels while
  // paint draws it.
  template <typename Paint>
  QString WithTitle(Paint paint);

  TRunSamples& samples_;
  // Each series' points as the record gives them (an infinite value held as NaN): those of
  // the steps 0, stride_, 2 stride_ ... A panel plotted as it is draws them, a scaled one its
  // own copies.
  std::array<QSharedPointer<QCPDataContainer<QCPGraphData>>, kSeriesCount> points_;
  std::int64_t stride_ = 1;
  // The row above the panels: the legend at its left, free room after it.
  QCPLayoutGrid* legendRow_ = nullptr;
  std::array<QCPAxisRect*, kPanelCount> panels_{};
  std::array<QCPItemLine*, kPanelCount> cursors_{};
  std::array<QCPItemTracer*, kSeriesCount> markers_{};
  // Each panel's values are plotted divided by 10^exponent (0: as they are).
  std::array<int, kPanelCount> exponents_{};
  // The least and largest value each panel's axis was taken from, in its scale (none while
  // its shown series had no finite value).
  struct Seen;
  std::unique_ptr<Seen> seen_;
  double cursorTime_ = 0;
  // The cursor stands on the moment shown, and follows it while the run goes on.
  bool cursorOnShown_ = true;
  // What the plot showed when it was last drawn: the axes' ranges and the newest time.
  struct Drawn;
  std::unique_ptr<Drawn> drawn_;
  QFont face_;  // the window's and the plot's face at the window's size
  double textScale_ = 1;
};
