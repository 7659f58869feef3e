// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/time_control.h"

#include <QAction>
#include <QKeySequence>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <memory>

#include "forms/go_to_time_dialog.h"
#include "forms/menu_items.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/work_progress.h"

namespace {

QString StepCount(std::int64_t steps) { return QLocale().toString(static_cast<qlonglong>(steps)); }

}  // namespace

// The items' keys work in the main window and in the windows that follow its time.
TTimeControl::TTimeControl(melovir::RunHistory& history, TWindow window)
    : QObject(window.window), history_(history), window_(std::move(window)) {
  Menu = forms::InsertBarMenu(window_.window->menuBar(), window_.before, "TimeMenu", "&Время");
  StepForwardItem = forms::AddMenuItem(Menu, "StepForwardItem", "Шаг вперёд", Qt::Key_F8);
  StepBackItem = forms::AddMenuItem(Menu, "StepBackItem", "Шаг назад", Qt::Key_F7);
  GoToTimeItem = forms::AddMenuItem(Menu, "GoToTimeItem", "Перейти к моменту…",
                                    QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(StepForwardItem, &QAction::triggered, this, &TTimeControl::StepForwardItemClick);
  connect(StepBackItem, &QAction::triggered, this, &TTimeControl::StepBackItemClick);
  connect(GoToTimeItem, &QAction::triggered, this, &TTimeControl::GoToTimeItemClick);
}

void TTimeControl::StopRun() {
  if (window_.runState() == TRunState::Running) window_.setRunState(TRunState::Paused);
}

void TTimeControl::ReopenRun() {
  if (window_.runState() == TRunState::Finished) window_.setRunState(TRunState::Paused);
}

void TTimeControl::ShowMoved() {
  window_.show();
  emit MovedInTime();
}

// At the end of the run nothing follows, as no tick steps there.
void TTimeControl::StepForwardItemClick() {
  StopRun();
  if (history_.Finished()) return;
  ReopenRun();
  window_.tick();
  emit MovedInTime();
}

// Back from the first step is the start of the run, t = 0, where nothing goes further back.
void TTimeControl::StepBackItemClick() {
  StopRun();
  if (history_.AtStart()) return;
  ReopenRun();
  history_.StepBack();
  ShowMoved();
}

void TTimeControl::GoToTimeItemClick() {
  StopRun();
  if (GoToTimeDialog == nullptr) {
    GoToTimeDialog =
        new TGoToTimeDialog([this](double t) { return TimeProblem(t); }, window_.window);
  }
  if (GoToTimeDialog->exec() == QDialog::Accepted) MoveToTime(GoToTimeDialog->Time());
}

QString TTimeControl::TimeProblem(double t) const {
  const double duration = history_.Model().Duration;
  if (!(t >= 0 && t <= duration)) {
    return QStringLiteral(
               "Момент времени t должен быть числом не меньше 0 и не больше длительности "
               "прогона: 0 ≤ t ≤ %1. В качестве разделителя целой и дробной части используйте "
               "\"%2\".")
        .arg(platform::ShortestText(duration), platform::DecimalSeparator());
  }
  const std::int64_t added = history_.StepsToAdd(t);
  if (added > melovir::RunHistory::kMostSteps - history_.Steps()) {
    return QStringLiteral(
               "Запись прогона вмещает не больше %1 шагов, а до момента t = %2 их было бы "
               "%3. Выберите более ранний момент или больший шаг Дельта t.")
        .arg(StepCount(melovir::RunHistory::kMostSteps), platform::ShortestText(t),
             StepCount(history_.Steps() + added));
  }
  return {};
}

// The steps are made with a progress window once they take longer than half a second;
// «Отмена» there gives the move up.
bool TTimeControl::MoveToTime(double t) {
  StopRun();
  platform::TWorkProgress progress(
      window_.window, QStringLiteral("MoveProgress"), QStringLiteral("Перейти к моменту"),
      QStringLiteral("Шаги прогона до момента t = %1…").arg(platform::ShortestText(t)));
  const auto outcome = history_.MoveTo(t, [&](std::int64_t made, std::int64_t expected) {
    return progress.Report(expected > 0 ? static_cast<double>(made) / expected : 0);
  });
  progress.Close();
  if (outcome == melovir::RunHistory::MoveOutcome::OutOfMemory) {
    platform::ShowMessage(QStringLiteral("Для перехода к моменту t = %1 не хватило памяти.")
                              .arg(platform::ShortestText(t)),
                          window_.window);
  }
  if (outcome != melovir::RunHistory::MoveOutcome::Made) return false;
  ReopenRun();
  ShowMoved();
  return true;
}

void TTimeControl::CursorMovedTo(double t) {
  if (window_.runState() != TRunState::Running) MoveToTime(t);
}
