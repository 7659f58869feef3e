// SPDX-License-Identifier: GPL-3.0-or-later
// The progress of work that may take long, in a window with «Отмена» that shows only once the
// work has taken half a second, so that short work shows nothing. While it shows, it is modal
// for the whole application, and each report answers the events that wait: the timer's ticks
// go on, input to the other windows waits.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace platform {

class TWorkProgress {
 public:
  // A window named objectName, a child of parent, with the title and the text given.
  TWorkProgress(QWidget* parent, QString objectName, QString title, QString label);
  ~TWorkProgress();
  TWorkProgress(const TWorkProgress&) = delete;
  TWorkProgress& operator=(const TWorkProgress&) = delete;

  // How far the work is, a share from 0 to 1, and what the window says now (the text given
  // first where label is empty). False once «Отмена» was pressed: the work is to be given up.
  bool Report(double share, const QString& label = QString());
  // The window closed, as before a message about the work.
  void Close();

  // Work that has taken this long shows its progress.
  static constexpr qint64 kQuietMilliseconds = 500;

 private:
  QWidget* parent_;
  QString objectName_;
  QString title_;
  QString label_;
  QElapsedTimer clock_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace platform
