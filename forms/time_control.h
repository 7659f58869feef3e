// SPDX-License-Identifier: GPL-3.0-or-later
// The "Время" menu of the main window: time in the user's hands while the run is stopped.
// One step forward (a tick), one step back, or any time of the run (Ctrl+G, which stops the
// run when its dialog opens). A move that takes longer than half a second shows its progress
// and can be given up, which leaves the window as it was.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "forms/run_state.h"
#include "history/run_history.h"

class QAction;
class QMainWindow;
class QMenu;
class TGoToTimeDialog;

class TTimeControl : public QObject {
  Q_OBJECT

 public:
  // What the main window does for the menu.
  struct TWindow {
    QMainWindow* window;  // the dialogs' parent, whose menu bar takes the menu
    QAction* before;      // the menu stands before this menu of the bar
    std::function<TRunState()> runState;
    std::function<void(TRunState)> setRunState;
    std::function<void()> tick;  // one tick of Timer1
    std::function<void()> show;  // the frame and the result fields of the moment shown
  };

  TTimeControl(melovir::RunHistory& history, TWindow window);

  QMenu* Menu = nullptr;
  QAction* StepForwardItem = nullptr;  // one step, as a tick makes it
  QAction* StepBackItem = nullptr;     // back to the step before the moment shown
  QAction* GoToTimeItem = nullptr;     // asks for a time and shows the run at it
  // The time dialog, made when first opened.
  TGoToTimeDialog* GoToTimeDialog = nullptr;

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

 signals:
  // The moment shown was reached by a move in time (not by a tick).
  void MovedInTime();

 private:
  // A running run stopped as Button1 stops it; a stopped or finished one stays as it is.
  void StopRun();
  // A finished run taken back in time can go on: it is a stopped one.
  void ReopenRun();
  // The frame and the result fields of the moment shown after a move.
  void ShowMoved();

  melovir::RunHistory& history_;
  TWindow window_;
};
