// SPDX-License-Identifier: GPL-3.0-or-later
// The "Время" menu of the main window: time in the user's hands while the run is stopped.
// One step forward (a tick), one step back, or any time of the run (Ctrl+G, which stops the
// run when its dialog opens). A move that takes longer than half a second shows its progress
// and can be given up, which leaves the window as it was. The time strip under the 3D view
// moves to the run's steps the same way; the speed sets how many steps a tick makes, or, for
// the slow ones, how long a tick lasts, never the step itself.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "forms/run_state.h"
#include "history/run_history.h"

class QAction;
class QMainWindow;
class QMenu;
class TGoToTimeDialog;
class TTimeStrip;

class TTimeControl : public QObject {
  Q_OBJECT

 public:
  // What the main window does for the menu.
  struct TWindow {
    QMainWindow* window;  // the dialogs' parent, whose menu bar takes the menu
    QAction* before;      // the menu stands before this menu of the bar
    QWidget* stripArea;   // where the time strip stands
    std::function<TRunState()> runState;
    std::function<void(TRunState)> setRunState;
    std::function<void()> tick;  // one step, as a tick of Timer1 at the speed ×1 makes it
    std::function<void()> show;  // the frame and the result fields of the moment shown
    // The strip moves the moment shown: a long path is previewed until the moves stop.
    std::function<void()> previewPath;
  };

  TTimeControl(melovir::RunHistory& history, TWindow window);
  // The time strip, which the window holds, goes with it.
  ~TTimeControl() override;

  QMenu* Menu = nullptr;
  QAction* StepForwardItem = nullptr;  // one step, as a tick makes it
  QAction* StepBackItem = nullptr;     // back to the step before the moment shown
  QAction* GoToTimeItem = nullptr;     // asks for a time and shows the run at it
  QAction* TimeStripItem = nullptr;    // shows the time strip under the 3D view
  QMenu* SpeedMenu = nullptr;          // "Скорость": one of SpeedItems, ×1 at first
  std::vector<QAction*> SpeedItems;
  // The time dialog, made when first opened.
  TGoToTimeDialog* GoToTimeDialog = nullptr;
  // The time strip, hidden until its item is checked.
  TTimeStrip* Strip = nullptr;

  // The speed in force: 1 at the program's own pace of one step per 100 ms tick; the steps a
  // tick makes and the tick's interval that give it; its caption ("×2").
  double Speed() const;
  int StepsPerTick() const;
  int TickInterval() const;
  QString SpeedCaption() const;

  void StepForwardItemClick();
  void StepBackItemClick();
  void GoToTimeItemClick();
  // The run stopped and shown at time t, 0 <= t: the path of the run up to t (stepped on to t
  // where the run has not got so far) and the state at t; it goes on from t. False, with the
  // window as it was, when the move was given up or could not be made.
  bool MoveToTime(double t);
  // Why a time cannot be moved to (a NaN: a text that is no number), or nothing.
  QString TimeProblem(double t) const;
  // A step chosen on the plots' cursor by the user: a stopped run moves there.
  void CursorMovedTo(double t);
  // The run stopped and shown at its step `step` (0: the start), a recorded one as it was
  // recorded. Steps beyond the record are recorded first, as a move to a time records them,
  // up to the step that ends the run, which a larger `step` stands for. False, with the window
  // as it was, when the move was given up or could not be made.
  bool MoveToStep(std::int64_t step);
  // The run stopped and shown at its step nearest t, the start for t <= 0 and the moment of
  // the duration itself for t at or beyond it.
  bool MoveNearTime(double t);
  // The step after (steps 1) or before (steps -1) the moment shown.
  void StepAside(int steps);
  // The run's duration or step may have changed: the strip's positions follow.
  void FollowParameters();

 signals:
  // The moment shown was reached by a move in time (not by a tick).
  void MovedInTime();
  // The speed in force changed.
  void SpeedChanged();
  // The time strip was shown or hidden.
  void StripToggled();

 private:
  // A running run stopped as Button1 stops it; a stopped or finished one stays as it is.
  void StopRun();
  // A finished run taken back in time can go on: it is a stopped one.
  void ReopenRun();
  // The frame and the result fields of the moment shown after a move.
  void ShowMoved();
  // The history moved to t, with the progress window once it takes long and the message when
  // memory runs short; nothing shown yet.
  melovir::RunHistory::MoveOutcome MoveHistoryTo(double t);
  void CreateSpeedMenu();
  void CreateStrip(QWidget* area);

  melovir::RunHistory& history_;
  TWindow window_;
};
