// The "Время" menu of the main window and the window "Кинематика тела". Time is in the
// user's hands while the run is stopped: one step forward (a tick), one step back, or any
// time of the run.
//
// The run's record holds the sample of every step made since the restart, in time order.
// The window shows one time t of the run, with the path of the recorded steps before t and
// then the point at t itself: after a tick t is the newest step; after a step back or a
// move it may be an earlier step, or a time between two steps (a move to any time). A step
// from there that the record already holds (the next step after a step back) keeps the
// record; any other first cuts the record at t (adding t's own sample), so that it is again
// the run as the window made it.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <charconv>
#include <utility>

#include "forms/Unit1.h"
#include "forms/go_to_time_dialog.h"
#include "forms/kinematics_window.h"
#include "forms/menu_items.h"
#include "forms/plots_window.h"
#include "forms/secondary_window.h"
#include "platform/close_up_combo_box.h"
#include "platform/locale_numbers.h"

namespace {

using melovir::KinematicsSample;

// The most steps a move to a time may make at once beyond the newest recorded one.
constexpr double kMostStepsAhead = 1e6;

// How many samples of the record lie before time t.
std::size_t SamplesBefore(const std::vector<KinematicsSample>& samples, double t) {
  return static_cast<std::size_t>(
      std::lower_bound(samples.begin(), samples.end(), t,
                       [](const KinematicsSample& s, double time) { return s.Time < time; }) -
      samples.begin());
}

// The shortest text that reads back as value, with the decimal separator in force.
QString ShortestText(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return QString::fromLatin1(text, static_cast<qsizetype>(end - text))
      .replace(u'.', platform::DecimalSeparator());
}

}  // namespace

// The items' keys work in the main window and in the windows that follow its time.
void TForm1::CreateTimeMenu() {
  TimeMenu = forms::InsertBarMenu(MainMenu1, N1->menuAction(), "TimeMenu", "&Время");
  StepForwardItem = forms::AddMenuItem(TimeMenu, "StepForwardItem", "Шаг вперёд", Qt::Key_F8);
  StepBackItem = forms::AddMenuItem(TimeMenu, "StepBackItem", "Шаг назад", Qt::Key_F7);
  GoToTimeItem = forms::AddMenuItem(TimeMenu, "GoToTimeItem", "Перейти к моменту…",
                                    QKeySequence(Qt::CTRL | Qt::Key_G));
  AnalysisMenu->addSeparator();
  KinematicsItem = forms::AddMenuItem(AnalysisMenu, "KinematicsItem", "Кинематика тела…");
  connect(StepForwardItem, &QAction::triggered, this, &TForm1::StepForwardItemClick);
  connect(StepBackItem, &QAction::triggered, this, &TForm1::StepBackItemClick);
  connect(GoToTimeItem, &QAction::triggered, this, &TForm1::GoToTimeItemClick);
  connect(KinematicsItem, &QAction::triggered, this, &TForm1::KinematicsItemClick);
}

// At the end of the run nothing follows, as no tick steps there.
void TForm1::StepForwardItemClick() {
  StopRun();
  if (melovir::RunFinished(Model)) return;
  ReopenRun();
  Timer1Timer();
}

// Back from the first step is the start of the run, t = 0, where nothing goes further back.
void TForm1::StepBackItemClick() {
  StopRun();
  if (!(Model.CurTime > 0)) return;
  ReopenRun();
  const std::vector<KinematicsSample>& samples = RunRecord->Samples();
  const std::size_t before = SamplesBefore(samples, Model.CurTime);
  if (before == 0) {
    ShowRunStart();
  } else {
    ShowRunAt(samples[before - 1].Time);
  }
}

void TForm1::GoToTimeItemClick() {
  if (GoToTimeDialog == nullptr) {
    GoToTimeDialog = new TGoToTimeDialog([this](double t) { return TimeProblem(t); }, this);
  }
  if (GoToTimeDialog->exec() == QDialog::Accepted) MoveToTime(GoToTimeDialog->Time());
}

QString TForm1::TimeProblem(double t) const {
  if (!(t > 0 && t <= Model.Duration)) {
    return QStringLiteral(
               "Момент времени t должен быть числом больше 0 и не больше длительности прогона: "
               "0 < t ≤ %1. В качестве разделителя целой и дробной части используйте \"%2\".")
        .arg(ShortestText(Model.Duration), platform::DecimalSeparator());
  }
  const std::vector<KinematicsSample>& samples = RunRecord->Samples();
  const double newest = samples.empty() ? 0 : samples.back().Time;
  if (Model.TimeStep > 0 &&
      (static_cast<melovir::Extended>(t) - newest) / Model.TimeStep > kMostStepsAhead) {
    return QStringLiteral(
               "До момента t = %1 прогон сделал бы за один раз больше миллиона шагов по "
               "Дельта t. Выберите более ранний момент или больший шаг Дельта t.")
        .arg(ShortestText(t));
  }
  return {};
}

void TForm1::MoveToTime(double t) {
  StopRun();
  ReopenRun();
  RecordRunUpTo(t);
  ShowRunAt(t);
}

// A run stopped with Button1 or finished stays as it is.
void TForm1::StopRun() {
  if (Running && Timer1->isActive()) Button1Click();
}

// A finished run taken back in time can go on: Button1 is enabled with "Запустить", as a
// run stopped with it, and takes back the focus the window held for it.
void TForm1::ReopenRun() {
  if (Button1->isEnabled()) return;
  Running = false;
  Button1->setText(QStringLiteral("Запустить"));
  Button1->setEnabled(true);
  if (FocusKeptFor == Button1 && focusWidget() == this) Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::StepRun() {
  const std::vector<KinematicsSample>& samples = RunRecord->Samples();
  const double shown = Model.CurTime;
  const std::size_t before = SamplesBefore(samples, shown);
  const bool shownRecorded = before < samples.size() && samples[before].Time == shown;
  const std::size_t upToShown = before + (shownRecorded ? 1 : 0);
  const bool recordHoldsStep = (shownRecorded || shown == 0) && upToShown < samples.size() &&
                               samples[upToShown].Time == melovir::StepTime(Model, shown);
  if (!recordHoldsStep) {
    CutRecord(upToShown);
    if (!shownRecorded && shown > 0) AnalysisStepped();
  }
  melovir::StepMotion(Model);
  if (recordHoldsStep) {
    ShowTimeInPlots();
  } else {
    AnalysisStepped();
  }
}

void TForm1::LayRecordedPath(std::size_t steps) {
  const std::int64_t known =
      std::min<std::int64_t>(static_cast<std::int64_t>(steps), std::max(0, Model.TrajCount() - 2));
  melovir::TruncateTrajectory(Model, known + 1);
  for (std::size_t k = static_cast<std::size_t>(known); k < steps; ++k) {
    melovir::EvaluateMotionAt(Model, RunRecord->Samples()[k].Time);
  }
}

// The steps are those a tick makes, from the newest recorded time on while they do not pass
// t; a step that cannot move the time on ends them.
void TForm1::RecordRunUpTo(double t) {
  std::vector<KinematicsSample> samples = RunRecord->Samples();
  double time = samples.empty() ? 0 : samples.back().Time;
  if (!(time < t)) return;
  LayRecordedPath(samples.size());
  for (double next = melovir::StepTime(Model, time); next <= t && next > time;
       next = melovir::StepTime(Model, time)) {
    melovir::EvaluateMotionAt(Model, next);
    samples.push_back(melovir::SampleOf(Model));
    time = next;
  }
  RunRecord->Rewrite(std::move(samples), Model.Duration, Model.TimeStep);
}

void TForm1::ShowRunAt(double t) {
  LayRecordedPath(SamplesBefore(RunRecord->Samples(), t));
  melovir::EvaluateMotionAt(Model, t);
  ShowMovedState(melovir::CurrentPosition(Model));
}

// The panel shows the state at t = 0 with the point where it starts, each power of t taken
// as its limit there, as melovir-table's --at 0 does.
void TForm1::ShowRunStart() {
  const melovir::MotionState start = melovir::MotionLimitAt(Model, 0);
  melovir::TruncateTrajectory(Model, 0);
  melovir::RecordMotion(Model, start);
  melovir::TruncateTrajectory(Model, 1);
  ShowMovedState(start.Entry);
}

void TForm1::ShowMovedState(const melovir::TPoint3& position) {
  FormPaint();
  ShowResults(position);
  ShowTimeInPlots();
}

void TForm1::ShowTimeInPlots() {
  if (PlotsWindow != nullptr && PlotsWindow->isVisible()) PlotsWindow->MoveCursorTo(Model.CurTime);
}

void TForm1::CutRecord(std::size_t count) {
  const std::vector<KinematicsSample>& samples = RunRecord->Samples();
  if (count >= samples.size()) return;
  RunRecord->Rewrite({samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count)},
                     Model.Duration, Model.TimeStep);
}

void TForm1::PlotsCursorMoved(double t) {
  if (Running && Timer1->isActive()) return;
  MoveToTime(t);
}

void TForm1::KinematicsItemClick() {
  // Beside the 3D view where the screen has the room, else over the view's upper left.
  if (KinematicsWindow == nullptr) {
    KinematicsWindow = new TKinematicsWindow(this);
    KinematicsWindow->addActions(TimeMenu->actions());
    forms::PlaceByView(KinematicsWindow, FViewContainer, KinematicsWindow->sizeHint(),
                       TKinematicsWindow::kLeastSize, Qt::TopLeftCorner);
  }
  KinematicsWindow->show();
  KinematicsWindow->raise();
  KinematicsWindow->activateWindow();
  ShowKinematics();
}

// A hidden window is brought up to date when it is opened again.
void TForm1::ShowKinematics() {
  if (KinematicsWindow == nullptr || !KinematicsWindow->isVisible()) return;
  KinematicsWindow->ShowState(Model, ComboBox1->currentText());
}
