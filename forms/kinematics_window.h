// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Кинематика тела": the rolling body's angular velocity and acceleration with
// their parts, and the tracked point's velocity and acceleration with theirs, at the time
// the main window shows, each value to its significant digits ("не определено" where it has
// no meaning, as the radius of curvature at rest). Non-modal; closing it (or Esc) only hides
// it. The whole table copies as tab-separated text (Ctrl+C or the button).
#pragma once

#include <QSize>
#include <QWidget>

#include "history/run_history.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TKinematicsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TKinematicsWindow(QWidget* parent);

  // The least size it is opened at where the screen is small (the table then scrolls).
  static constexpr QSize kLeastSize{420, 300};

  // The moment the main window shows of the run with these parameters, of the tracked point
  // named pointName.
  void ShowMoment(const melovir::MotionParameters& parameters, const melovir::Moment& moment,
                  const QString& pointName);
  // What the window shows as text, the cells of a line separated by tabs: the time with its
  // unit, the point, then the table with its header.
  QString TableText() const;
  // TableText() to the clipboard.
  void CopyTable();

  QLabel* TimeLabel = nullptr;
  QLabel* PointLabel = nullptr;
  QLabel* UnitsLabel = nullptr;
  QTableWidget* Table = nullptr;
  QPushButton* CopyButton = nullptr;

 private:
  void CreateRows();
  void SetTime(const QString& time);
  void SetPoint(const QString& pointName);
  // One value cell: its text, and the text a screen reader reads, with its name.
  void SetValue(int row, int column, double value);

  QString time_;   // the time shown
  QString point_;  // the name of the point shown
};
