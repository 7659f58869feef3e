// SPDX-License-Identifier: GPL-3.0-or-later
// «Записать анимацию…»: the run from a start to an end moment as an animated GIF, one frame
// per step at the program's pace, each frame the picture that «Сохранить изображение…» saves
// of that step. The frames are drawn offscreen from a clip of the run evaluated on a model of
// its own, so the clip is exact whatever the machine's load and the run in the window goes on
// as it was. A dialog takes the moments, the size and the caption, the save dialog the file;
// a progress dialog shows the frames done and the time left, and «Отмена» stops the writing
// with nothing written.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

#include "model/motion_model.h"
#include "model/run_clip.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What a clip is made of: the moments, the size (1 or 2 times the view's) and the caption.
struct TAnimationOptions {
  double Start = 0;
  double End = 0;
  int Factor = 1;
  bool Captioned = false;
};

class TAnimationExport {
 public:
  // The picture of the view for a state of the run, factor times the view's size, with the
  // time and the run's parameters when captioned (null when it cannot be drawn).
  using Picture =
      std::function<QImage(const melovir::MotionModel& state, int factor, bool captioned)>;

  // run: the window's model (copied); recordedTimes: the times of the steps the window has
  // recorded; viewPixels: the view's size in device pixels; speed: the program's speed, 1 at
  // its own pace of a step per 100 ms.
  TAnimationExport(QWidget* window, const melovir::MotionModel& run,
                   std::vector<double> recordedTimes, QSize viewPixels, Picture picture,
                   double speed = 1);

  // The item: the dialog, the save dialog, the writing.
  void Run();

  enum class Outcome { Written, Cancelled, Failed };
  // The clip written to path as a GIF, all or nothing, under a progress dialog; a failure is
  // shown in a message box naming its reason.
  Outcome Write(const QString& path, const TAnimationOptions& options);

  // The clip's steps from start to end.
  melovir::ClipPlan Plan(double start, double end) const;
  // Why a range makes no clip (NaN stands for a text that is no number); empty when it does.
  QString RangeProblem(double start, double end) const;
  // The clip's frames, how long it plays and its size in pixels, as the dialog shows them.
  QString Summary(const melovir::ClipPlan& plan, int factor) const;
  // Pixels of the frames written last that show another colour than their own, where a frame
  // had more colours than a GIF frame can hold (0: every frame exact).
  qint64 InexactPixels() const { return inexactPixels_; }

 private:
  // The frames encoded into the file at path; empty on success or when cancelled (then set),
  // else the reason.
  QString WriteFrames(const melovir::ClipPlan& plan, const TAnimationOptions& options,
                      class QProgressDialog& progress, const QString& path, bool& cancelled);
  // The failure shown in a message box.
  Outcome Fail(const QString& path, const QString& problem);

  QWidget* window_;
  const melovir::MotionModel& run_;
  std::vector<double> recordedTimes_;
  QSize viewPixels_;
  Picture picture_;
  melovir::ClipPace pace_;
  qint64 inexactPixels_ = 0;
};

// The dialog «Записать анимацию»: the start and end moments, the size, the caption, the
// clip's summary while they are typed. «Записать…» keeps it open, with a message, until the
// moments make a clip.
class TAnimationDialog : public QDialog {
  Q_OBJECT

 public:
  TAnimationDialog(const TAnimationExport& clip, double duration, QSize viewPixels,
                   QWidget* parent);

  // The choices made, read when the dialog closed with «Записать…».
  TAnimationOptions Options() const;

  QLineEdit* StartEdit = nullptr;
  QLineEdit* EndEdit = nullptr;
  QComboBox* SizeBox = nullptr;
  QCheckBox* CaptionBox = nullptr;
  QLabel* SummaryLabel = nullptr;
  QPushButton* RecordButton = nullptr;
  QPushButton* CancelButton = nullptr;

 public slots:
  void accept() override;

 private:
  // The moments as typed (NaN for a text that is no number).
  double StartTime() const;
  double EndTime() const;
  void ShowSummary();

  const TAnimationExport& clip_;
};
