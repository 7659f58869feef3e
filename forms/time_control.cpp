// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/time_control.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cmath>
#include <limits>

#include "forms/go_to_time_dialog.h"
#include "forms/menu_items.h"
#include "forms/time_strip.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/work_progress.h"

namespace {

// The speeds, slowest first: how much faster than one step per kOwnPace the run goes. Slower
// ones make a step per longer tick, faster ones more steps per tick.
const forms::FactorItem kSpeeds[] = {
    {"SpeedQuarterItem", "×¼", 0.25}, {"SpeedHalfItem", "×½", 0.5},
    {"SpeedNormalItem", "×1", 1},     {"SpeedDoubleItem", "×2", 2},
    {"SpeedFourfoldItem", "×4", 4},   {"SpeedTenfoldItem", "×10", 10},
};
constexpr std::size_t kOwnSpeed = 2;
// The tick of the program's own pace; ms.
constexpr int kOwnPace = 100;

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
  Menu->addSeparator();
  TimeStripItem = forms::AddCheckItem(Menu, "TimeStripItem", "Полоса времени");
  CreateSpeedMenu();
  CreateStrip(window_.stripArea);
}

TTimeControl::~TTimeControl() { delete Strip; }

void TTimeControl::CreateSpeedMenu() {
  SpeedMenu = forms::AddFactorMenu(Menu, "SpeedMenu", "Скорость", kSpeeds, kOwnSpeed, SpeedItems);
  connect(SpeedItems.front()->actionGroup(), &QActionGroup::triggered, this, [this] {
    Strip->ShowSpeed(SpeedCaption());
    emit SpeedChanged();
  });
}

// Shown and hidden by its item; it asks for moments, which are shown as the menu shows them.
void TTimeControl::CreateStrip(QWidget* area) {
  Strip = new TTimeStrip(history_, area);
  Strip->hide();
  Strip->ShowSpeed(SpeedCaption());
  connect(TimeStripItem, &QAction::toggled, this, [this](bool shown) {
    Strip->setVisible(shown);
    emit StripToggled();
  });
  connect(Strip, &TTimeStrip::TimeChosen, this, [this](double t) {
    window_.previewPath();
    MoveNearTime(t);
  });
  connect(Strip, &TTimeStrip::StepChosen, this, [this](int steps) {
    window_.previewPath();
    StepAside(steps);
  });
  connect(Strip, &TTimeStrip::EndChosen, this, [this] {
    window_.previewPath();
    MoveToStep(std::numeric_limits<std::int64_t>::max());
  });
}

double TTimeControl::Speed() const { return forms::ChosenFactor(kSpeeds, SpeedItems).factor; }

int TTimeControl::StepsPerTick() const {
  return std::max(1, static_cast<int>(std::lround(Speed())));
}

int TTimeControl::TickInterval() const {
  return static_cast<int>(std::lround(kOwnPace * StepsPerTick() / Speed()));
}

QString TTimeControl::SpeedCaption() const {
  return QString::fromUtf8(forms::ChosenFactor(kSpeeds, SpeedItems).caption);
}

void TTimeControl::FollowParameters() { Strip->Follow(); }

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
melovir::RunHistory::MoveOutcome TTimeControl::MoveHistoryTo(double t) {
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
  return outcome;
}

bool TTimeControl::MoveToTime(double t) {
  StopRun();
  if (MoveHistoryTo(t) != melovir::RunHistory::MoveOutcome::Made) return false;
  ReopenRun();
  ShowMoved();
  return true;
}

bool TTimeControl::MoveToStep(std::int64_t step) {
  StopRun();
  const melovir::MotionModel& m = history_.Model();
  bool toTheEnd = false;
  if (step > history_.Steps()) {
    // Recorded to half a step past the one asked for, so that its time, a sum of rounded
    // steps, is among them whichever way the sums rounded.
    const melovir::Extended reach =
        history_.NewestTime() +
        (static_cast<melovir::Extended>(step - history_.Steps()) + 0.5L) * m.TimeStep;
    toTheEnd = !(reach < m.Duration);
    const double until = toTheEnd ? m.Duration : static_cast<double>(reach);
    const QString problem = TimeProblem(until);
    if (!problem.isEmpty()) {
      platform::ShowMessage(problem, window_.window);
      return false;
    }
    if (MoveHistoryTo(until) != melovir::RunHistory::MoveOutcome::Made) return false;
  }
  const std::int64_t shown = std::min(step, history_.Steps());
  history_.MoveTo(shown == 0 ? 0 : history_.TimeOf(shown - 1));
  // A run ends with its first step at or past the duration, which no move to a time makes.
  if (toTheEnd && shown < step && !history_.Finished()) history_.Step();
  ReopenRun();
  ShowMoved();
  return true;
}

// Within the record the nearer of the recorded steps around t; beyond it the step a whole
// number of steps after the newest.
bool TTimeControl::MoveNearTime(double t) {
  const melovir::MotionModel& m = history_.Model();
  if (!(t > 0)) return MoveToStep(0);
  if (t >= m.Duration) return MoveToStep(std::numeric_limits<std::int64_t>::max());
  if (t > history_.NewestTime()) {
    const melovir::Extended ahead =
        std::nearbyint((melovir::Extended{t} - history_.NewestTime()) / m.TimeStep);
    constexpr auto kMost = static_cast<melovir::Extended>(std::numeric_limits<std::int32_t>::max());
    return MoveToStep(history_.Steps() +
                      static_cast<std::int64_t>(std::clamp<melovir::Extended>(ahead, 1, kMost)));
  }
  const std::int64_t before = history_.StepsAtOrBefore(t);
  const double earlier = before == 0 ? 0 : history_.TimeOf(before - 1);
  const bool later = before < history_.Steps() && history_.TimeOf(before) - t < t - earlier;
  return MoveToStep(later ? before + 1 : before);
}

// From a moment between two steps, back is the step before it and on the step after.
void TTimeControl::StepAside(int steps) {
  if (steps > 0 ? history_.Finished() : history_.AtStart()) return;
  const std::int64_t at = history_.ShownSteps();
  const bool onAStep = history_.ShownTime() == (at == 0 ? 0.0 : history_.TimeOf(at - 1));
  MoveToStep(steps > 0 ? at + 1 : (onAStep ? at - 1 : at));
}

void TTimeControl::CursorMovedTo(double t) {
  if (window_.runState() != TRunState::Running) MoveToTime(t);
}
