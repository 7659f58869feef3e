// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog "Перейти к моменту": one field for the time t to show. ОК keeps it open, with
// a message and the text as typed, until the text is a time the window can show.
#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TGoToTimeDialog : public QDialog {
  Q_OBJECT

 public:
  // What is wrong with a time read from the field (empty when it can be shown; NaN stands
  // for a text that is no number): asked before the dialog closes with ОК.
  using TimeCheck = std::function<QString(double time)>;

  TGoToTimeDialog(TimeCheck check, QWidget* parent);

  // The time read from the field when the dialog closed with ОК.
  double Time() const { return time_; }

  QLabel* TimeLabel = nullptr;
  QLineEdit* TimeEdit = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* CancelButton = nullptr;

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TimeCheck check_;
  double time_ = 0;
};
