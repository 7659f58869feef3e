// SPDX-License-Identifier: GPL-3.0-or-later
// The run of the animation: its state (running, paused, finished), the tick, the buttons,
// and the results panel.
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/time_control.h"
#include "platform/locale_numbers.h"

TRunState TForm1::RunState() const {
  if (Timer1->isActive()) return TRunState::Running;
  return Button1->isEnabled() ? TRunState::Paused : TRunState::Finished;
}

// The one writer of Running, Timer1 and Button1. A timer that is already running keeps its
// phase, as a repeated enable does.
//
// At the end of a run Qt would move the focus on from the disabled Button1 to Button2, where
// the next Enter or Space restarts the run; the window system leaves it on the disabled
// button, where keys do nothing. So the window holds the focus for the button, deaf to keys,
// and Tab goes on from the button; a finished run taken back in time gives it back.
void TForm1::SetRunState(TRunState state) {
  const bool reopened = state == TRunState::Paused && !Button1->isEnabled();
  Running = state != TRunState::Paused;
  Button1->setText(state == TRunState::Paused ? QStringLiteral("Запустить")
                                              : QStringLiteral("Остановить"));
  if (state == TRunState::Running) {
    if (!Timer1->isActive()) Timer1->start();
  } else {
    Timer1->stop();
  }
  if (state == TRunState::Finished && focusWidget() == Button1) {
    setFocus(Qt::OtherFocusReason);
    FocusKeptFor = Button1;
  }
  Button1->setEnabled(state != TRunState::Finished);
  if (reopened && FocusKeptFor == Button1 && focusWidget() == this) {
    Button1->setFocus(Qt::OtherFocusReason);
  }
}

// A tick makes as many steps as the speed asks for: one at the program's own pace.
void TForm1::Timer1Timer() { Tick(Time->StepsPerTick()); }

void TForm1::Tick(int steps) {
  if (History.Finished()) {
    SetRunState(TRunState::Finished);
    return;
  }
  for (int k = 0; k < steps && !History.Finished(); ++k) History.Step();
  FormPaint();
  ShowResults();
}

// A slower speed has a longer tick, a faster one more steps a tick; the legend names any other
// than the program's own pace.
void TForm1::SpeedChanged() {
  Timer1->setInterval(Time->TickInterval());
  Analysis->ShowSpeed(Time->Speed(), Time->Speed() == 1 ? QString() : Time->SpeedCaption());
}

void TForm1::Button1Click() { SetRunState(Running ? TRunState::Paused : TRunState::Running); }

// Restart: time 0 with the trajectory cleared; the next tick makes the first step.
void TForm1::Button2Click() {
  SetRunState(TRunState::Running);
  History.Restart();
}

// The model's defaults and a restart; the fields keep what the user typed.
void TForm1::Button3Click() {
  melovir::SetDefaults(Model);
  SetRunState(TRunState::Running);
  History.Restart();
}

void TForm1::Button4Click() { close(); }

bool TForm1::focusNextPrevChild(bool next) {
  if (FocusKeptFor == nullptr || focusWidget() != this) {
    return QMainWindow::focusNextPrevChild(next);
  }
  QWidget* target = FocusKeptFor;
  do {
    target = next ? target->nextInFocusChain() : target->previousInFocusChain();
  } while (target != FocusKeptFor &&
           !(target->isEnabled() && target->isVisible() && (target->focusPolicy() & Qt::TabFocus)));
  target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

// The focus kept for a disabled control ends when it goes elsewhere in the window; it
// stays while another window or a pop-up menu is active.
void TForm1::focusOutEvent(QFocusEvent* event) {
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
    FocusKeptFor = nullptr;
  }
  QMainWindow::focusOutEvent(event);
}

// The moment shown's own position: the newest trajectory entry, or at the start the point
// where the run begins.
void TForm1::ShowResults() {
  const melovir::RunValues& v = History.Shown().Motion.Values;
  const melovir::TPoint3& position = History.Shown().Motion.Entry;
  const melovir::Extended scale = Model.DrawScale;
  const std::pair<QLineEdit*, melovir::Extended> results[] = {
      {Edit12, v.CurTime},
      {Edit13, position.X * scale},
      {Edit14, position.Y * scale},
      {Edit15, position.Z * scale},
      {Edit16, v.VelX},
      {Edit17, v.VelY},
      {Edit18, v.VelZ},
      {Edit19, v.AccX},
      {Edit20, v.AccY},
      {Edit21, v.AccZ},
      {Edit22, v.VelModule},
      {Edit23, v.AccModule},
  };
  for (const auto& [field, value] : results) field->setText(platform::FloatToStrF(value));
  Analysis->ResultsShown();
}
