// SPDX-License-Identifier: GPL-3.0-or-later
// The time strip under the 3D view: a slider from 0 to the run's duration standing at the
// moment shown, with the part of the run already recorded marked along its track, the time
// shown at its left and the speed in force at its right. The strip only asks for moments
// (a drag or a click: the time under the pointer; Left and Right: the step after or before
// the moment shown; PgUp and PgDn: a tenth of the run earlier or later; Home and End: the
// start and the end of the run); the time control shows them, and the strip follows the run's
// history wherever the moment shown goes.
#pragma once

#include <QSlider>
#include <QWidget>

#include "history/run_history.h"

class QLabel;

// The slider of the strip: its track with the recorded part, the handle drawn by the style.
// A press beside the handle puts the handle there and drags it from there; the keys that move
// in time are left to the strip, the wheel to the window, which zooms with it.
class TTimeSlider : public QSlider {
  Q_OBJECT

 public:
  explicit TTimeSlider(QWidget* parent);

  // The recorded part ends at this position of the slider.
  void SetRecordedEnd(int position);
  int RecordedEnd() const { return recordedEnd_; }
  // The pixel column at the centre of the handle standing at position.
  int ColumnOf(int position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  int recordedEnd_ = 0;
};

class TTimeStrip : public QWidget, private melovir::RunHistory::Listener {
  Q_OBJECT

 public:
  // Follows history until destroyed.
  TTimeStrip(melovir::RunHistory& history, QWidget* parent);
  ~TTimeStrip() override;

  QLabel* TimeLabel = nullptr;  // "t = " and the time shown, as the results panel writes it
  TTimeSlider* Slider = nullptr;
  QLabel* SpeedLabel = nullptr;  // "Скорость ×1"

  // The positions of the slider are 0 .. Positions(), about one a step; position p stands for
  // the time Длительность · p / Positions().
  int Positions() const { return Slider->maximum(); }
  double TimeOf(int position) const;
  int PositionOf(double t) const;

  void ShowSpeed(const QString& caption);
  // The labels' text this many times the window's.
  void SetTextScale(double scale);
  // The run's duration or step may have changed: the positions and the moment taken anew.
  void Follow();

 signals:
  // The user asks for the step of the run nearest time t (the start at 0, the duration's
  // moment at its end).
  void TimeChosen(double t);
  // The user asks for the step after (steps 1) or before (steps -1) the moment shown.
  void StepChosen(int steps);
  // The user asks for the step that ends the run.
  void EndChosen();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void RecordReset() override { Follow(); }
  void RecordCut(std::int64_t) override { Follow(); }
  void RecordExtended(std::int64_t) override { Follow(); }
  void ShownChanged() override { Follow(); }
  // A position the user put the slider at.
  void Moved(int position);

  melovir::RunHistory& history_;
  // The slider is being set to the moment shown: the change is not the user's.
  bool following_ = false;
};
