// SPDX-License-Identifier: GPL-3.0-or-later
// The "Время" menu and the window "Кинематика тела", driven by key presses and mouse
// clicks: a step forward and back shows again what was shown, a move to a time shows the
// state there as the textbook's formulas give it, a bad time keeps the dialog and the moment
// shown as they were, a long move can be given up, and the kinematics window and the plots'
// cursor follow the moment shown. Step times are 0,02 added again and again.
#include <qcustomplot.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string_view>
#include <vector>

#include "dialog_answers.h"
#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/arrow_legend.h"
#include "forms/go_to_time_dialog.h"
#include "forms/history_samples.h"
#include "forms/kinematics_window.h"
#include "forms/plots_window.h"
#include "forms/time_control.h"
#include "message_catcher.h"
#include "model/motion_model.h"
#include "panel_table.h"
#include "platform/close_up_combo_box.h"
#include "platform/locale_numbers.h"
#include "reference_motion.h"
#include "tests/test_platform.h"

namespace {

using panel_table::PanelTexts;

// The times of the default run's first `count` steps: 0.02 added again and again.
std::vector<double> StepTimes(int count) {
  std::vector<double> times;
  double t = 0;
  for (int k = 0; k < count; ++k) times.push_back(t += 0.02);
  return times;
}

// Whether the panel shows the point at time t of the default run: its time, position,
// velocity and acceleration.
bool PanelShowsTheMoment(const TForm1& form, double t, const reference::State& state) {
  const std::pair<const QLineEdit*, double> shown[] = {
      {form.Edit12, t},
      {form.Edit13, state.position[0]},
      {form.Edit14, state.position[1]},
      {form.Edit15, state.position[2]},
      {form.Edit16, state.velocity[0]},
      {form.Edit17, state.velocity[1]},
      {form.Edit18, state.velocity[2]},
      {form.Edit22, reference::Norm(state.velocity)},
      {form.Edit19, state.acceleration[0]},
      {form.Edit20, state.acceleration[1]},
      {form.Edit21, state.acceleration[2]},
      {form.Edit23, reference::Norm(state.acceleration)},
  };
  bool all = true;
  for (const auto& [field, value] : shown) {
    if (!reference::Shows(field->text(), value)) {
      qWarning() << field->objectName() << field->text() << "shows no" << value;
      all = false;
    }
  }
  return all;
}

// The row of the kinematics table whose name starts with name.
int KinematicsRow(const QTableWidget* table, const QString& name) {
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, 0)->data(Qt::AccessibleTextRole).toString().startsWith(name)) return row;
  }
  return -1;
}

constexpr int kModulusColumn = 4;

// Whether text, a number as the kinematics window writes it, is value to eight significant
// digits.
bool ShowsToEightDigits(const QString& text, double value) {
  const auto shown = static_cast<double>(platform::StrToFloat(text));
  return std::abs(shown - value) <= 5e-8 * std::abs(value);
}

// The time the kinematics window shows ("Время t = 1,25 T").
QString TimeShown(const TKinematicsWindow* window) {
  return window->TimeLabel->text().section(u' ', 3, 3);
}

}  // namespace

class TestUnit1Time : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void menusOpenFromTheKeyboard_data();
  void menusOpenFromTheKeyboard();
  void shortcutsLeaveTheViewKeys();
  void stepForwardAndBackShowWhatWasShown();
  void stepBackReachesTheStartAndStops();
  void stepBackReopensAFinishedRun();
  void goToTimeShowsTheMomentItself();
  void goToAStepsTimeShowsThatStep();
  void goToTheStartAndTheEnd();
  void goToTimeStopsTheRun();
  void longMoveGivenUpLeavesTheWindow();
  void plotsCursorIsOnTheMomentShown();
  void runGoesOnFromTheTimeMovedTo();
  void badTimeKeepsTheDialogAndTheRun_data();
  void badTimeKeepsTheDialogAndTheRun();
  void kinematicsWindowFollowsAndCopies();
  void kinematicsWindowNamesWhatHasNoValue();
  void windowsOfTheViewOpenOverItAndStayAbove();
  void captionsNameTheModelsPoint();
  void plotsCursorMovesTheStoppedRun();
  void longRunsPlotsAxisFollowsTheRecord();
  void speedShowsTheStepsOfTheOwnPace_data();
  void speedShowsTheStepsOfTheOwnPace();
  void speedKeepsTheRunGoingAndShowsInTheLegend();

 private:
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);
  }
  // Alt and a Cyrillic letter, as a Russian keyboard sends it.
  void PressAlt(char16_t letter) {
    const auto key = static_cast<Qt::Key>(letter);
    const QString text(QChar{letter});
    for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
      QTest::sendKeyEvent(action, form_->windowHandle(), key, text, Qt::AltModifier);
    }
  }
  // The main window made the active one, where its shortcuts work.
  bool ActivateForm() {
    form_->activateWindow();
    return QTest::qWaitFor([this] { return QApplication::activeWindow() == form_.get(); });
  }
  void ClickButton1() { QTest::mouseClick(form_->Button1, Qt::LeftButton); }
  // The dialog opened with Ctrl+G, text typed into its field and ОК clicked; then check runs
  // while it is still open (a message was shown) or nothing, and Отмена ends it.
  void GoTo(const QString& text, std::function<void(TGoToTimeDialog*)> check = nullptr);
  // The kinematics window opened from the keyboard-opened "Анализ" menu by a click.
  TKinematicsWindow* OpenKinematics();

  std::unique_ptr<TForm1> form_;
};

void TestUnit1Time::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  form_ = std::make_unique<TForm1>();
  form_->show();
  QVERIFY(ActivateForm());
}

void TestUnit1Time::cleanup() {
  form_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
  }
}

void TestUnit1Time::GoTo(const QString& text, std::function<void(TGoToTimeDialog*)> check) {
  bool checked = false;
  test_window::WhenDialogShown<TGoToTimeDialog>([&](TGoToTimeDialog* dialog) {
    dialog->TimeEdit->clear();
    QTest::keyClicks(dialog->TimeEdit, text);
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    if (check) {
      check(dialog);
      QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    }
    checked = true;
  });
  QVERIFY(ActivateForm());
  Press(Qt::Key_G, Qt::ControlModifier);
  QTRY_VERIFY(checked);  // where keys arrive through the event queue, the dialog opens later
  QVERIFY(!form_->Time->GoToTimeDialog->isVisible());
}

TKinematicsWindow* TestUnit1Time::OpenKinematics() {
  if (!ActivateForm()) return nullptr;
  PressAlt(u'А');
  QMenu* menu = form_->Analysis->Menu;
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); })) return nullptr;
  QTest::mouseClick(menu, Qt::LeftButton, {},
                    menu->actionGeometry(form_->Analysis->KinematicsItem).center());
  if (!QTest::qWaitFor([this] { return form_->Analysis->KinematicsWindow != nullptr; }))
    return nullptr;
  TKinematicsWindow* window = form_->Analysis->KinematicsWindow;
  return QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

void TestUnit1Time::menusOpenFromTheKeyboard_data() {
  QTest::addColumn<int>("letter");
  QTest::addColumn<QString>("menu");
  QTest::newRow("Alt+А") << int{u'А'} << "AnalysisMenu";
  QTest::newRow("Alt+В") << int{u'В'} << "TimeMenu";
}

// "Время" stands between "Анализ" and "Справка"; Alt and the underlined letter opens each.
void TestUnit1Time::menusOpenFromTheKeyboard() {
  QFETCH(int, letter);
  QFETCH(QString, menu);
  const QList<QAction*> bar = form_->MainMenu1->actions();
  QCOMPARE(bar.size(), 4);
  QCOMPARE(bar[2], form_->Time->Menu->menuAction());
  QCOMPARE(form_->Time->Menu->title(), QStringLiteral("&Время"));
  QCOMPARE(form_->Analysis->Menu->title(), QStringLiteral("&Анализ"));
  PressAlt(static_cast<char16_t>(letter));
  QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
  QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
  QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
  QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

// Each item has its shortcut, which is none of the keys the 3D view answers.
void TestUnit1Time::shortcutsLeaveTheViewKeys() {
  QStringList captions;
  for (const QAction* item : form_->Time->Menu->actions()) captions << item->text();
  QCOMPARE(captions, QStringList({QStringLiteral("Шаг вперёд"), QStringLiteral("Шаг назад"),
                                  QStringLiteral("Перейти к моменту…"), QString(),
                                  QStringLiteral("Полоса времени"), QStringLiteral("Скорость")}));
  QCOMPARE(form_->Time->StepForwardItem->shortcut(), QKeySequence(Qt::Key_F8));
  QCOMPARE(form_->Time->StepBackItem->shortcut(), QKeySequence(Qt::Key_F7));
  QCOMPARE(form_->Time->GoToTimeItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
  const int viewKeys[] = {Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape, Qt::Key_End,
                          Qt::Key_Home,   Qt::Key_Left,   Qt::Key_Up,     Qt::Key_Right,
                          Qt::Key_Down,   Qt::Key_Insert, Qt::Key_Delete};
  for (const QAction* item :
       {form_->Time->StepForwardItem, form_->Time->StepBackItem, form_->Time->GoToTimeItem}) {
    const int key = item->shortcut()[0].key();
    QVERIFY(std::find(std::begin(viewKeys), std::end(viewKeys), key) == std::end(viewKeys));
  }
}

// F8 stops the run as Button1 does and makes one step as a tick does; F7 goes back one
// step at a time to exactly the texts and the path each step showed first, the tick's
// included; F8 then makes the same steps again, which the record keeps.
void TestUnit1Time::stepForwardAndBackShowWhatWasShown() {
  QTRY_VERIFY(form_->Model.TrajCount() > 3);
  ClickButton1();  // stopped at a step a tick made
  QCOMPARE(form_->Button1->text(), QStringLiteral("Запустить"));
  std::vector<QStringList> shown{PanelTexts(*form_)};
  std::vector<std::vector<melovir::TPoint3>> paths{form_->Model.Trajectory.Entries};
  ClickButton1();  // going again
  Press(Qt::Key_F8);
  QVERIFY(!form_->Running);
  QVERIFY(!form_->Timer1->isActive());
  QCOMPARE(form_->Button1->text(), QStringLiteral("Запустить"));
  QVERIFY(form_->Button1->isEnabled());
  QCOMPARE(form_->Model.TrajCount(), form_->History.Steps() + 1);
  // Ticks may have come before F8: back to the step the run was stopped at first.
  while (form_->Model.Trajectory.Entries.size() > paths[0].size()) Press(Qt::Key_F7);
  QCOMPARE(PanelTexts(*form_), shown[0]);
  QCOMPARE(form_->Model.Trajectory.Entries, paths[0]);
  for (int k = 0; k < 4; ++k) {
    const double before = form_->Model.CurTime;
    Press(Qt::Key_F8);
    QCOMPARE(form_->Model.CurTime, before + 0.02);
    QCOMPARE(form_->Model.Trajectory.Entries.size(), paths.back().size() + 1);
    shown.push_back(PanelTexts(*form_));
    paths.push_back(form_->Model.Trajectory.Entries);
  }
  const std::int64_t steps = form_->History.Steps();
  for (std::size_t k = shown.size() - 1; k-- > 0;) {
    Press(Qt::Key_F7);
    QCOMPARE(PanelTexts(*form_), shown[k]);
    QCOMPARE(form_->Model.Trajectory.Entries, paths[k]);
  }
  QCOMPARE(form_->History.Steps(), steps);
  for (std::size_t k = 1; k < shown.size(); ++k) {
    Press(Qt::Key_F8);
    QCOMPARE(PanelTexts(*form_), shown[k]);
    QCOMPARE(form_->Model.Trajectory.Entries, paths[k]);
  }
  QCOMPARE(form_->History.Steps(), steps);
  QVERIFY(!form_->Timer1->isActive());
}

// Back from the first step is t = 0 with the path's start entry alone and the panel showing
// the state at t = 0: the contact point at rest on the fixed cone's rim (x = -FixedRadius),
// its acceleration epsilon x r with fi' = 1, fi'' = 6; there F7 does nothing, and F8 makes
// the first step again.
void TestUnit1Time::stepBackReachesTheStartAndStops() {
  QTRY_VERIFY(form_->Model.TrajCount() >= 3);
  Press(Qt::Key_F7);
  while (form_->Model.TrajCount() > 2) Press(Qt::Key_F7);
  const QStringList firstStep = PanelTexts(*form_);
  const std::vector<melovir::TPoint3> firstPath = form_->Model.Trajectory.Entries;
  Press(Qt::Key_F7);
  QCOMPARE(form_->Model.CurTime, 0.0);
  QCOMPARE(form_->Model.TrajCount(), 1);
  QCOMPARE(form_->Model.Trajectory.Entries.front(), firstPath.front());
  const QStringList start = PanelTexts(*form_);
  const QStringList atRest{"0,0000", "-20,5212", "0,0000", "0,0000",
                           "0,0000", "0,0000",   "0,0000", "0,0000"};
  QCOMPARE(start.mid(0, 8), atRest);
  const double pi = std::acos(-1.0), alpha = 20 * pi / 180, beta = 50 * pi / 180;
  const double theta = 60 * pi / 180, ratio = std::sin(alpha) / std::cos(beta);
  const reference::Vec ez{0, 0, 1}, k{std::sin(theta), 0, std::cos(theta)};
  const reference::Vec omega = reference::Plus(reference::Times(ratio, ez), k);
  const reference::Vec epsilon =
      reference::Plus(reference::Plus(reference::Times(6 * ratio, ez), reference::Times(6, k)),
                      reference::Times(ratio, reference::Cross(ez, k)));
  const double slant = 30 / std::cos(alpha);
  const reference::Vec r{-slant * std::cos(beta), 0, -slant * std::sin(beta)};
  const reference::Vec a = reference::Plus(reference::Cross(epsilon, r),
                                           reference::Cross(omega, reference::Cross(omega, r)));
  QVERIFY(reference::Shows(form_->Edit19->text(), a[0]));
  QVERIFY(reference::Shows(form_->Edit21->text(), a[2]));
  QVERIFY(reference::Shows(form_->Edit23->text(), reference::Norm(a)));
  Press(Qt::Key_F7);
  QCOMPARE(PanelTexts(*form_), start);
  QCOMPARE(form_->Model.TrajCount(), 1);
  Press(Qt::Key_F8);
  QCOMPARE(PanelTexts(*form_), firstStep);
  QCOMPARE(form_->Model.Trajectory.Entries, firstPath);
}

// A finished run stepped back is a stopped one: Button1 offers "Запустить" and goes on.
void TestUnit1Time::stepBackReopensAFinishedRun() {
  form_->Edit10->setText(QStringLiteral("0,1"));
  form_->Button2Click();
  QTRY_VERIFY(!form_->Button1->isEnabled());
  const QStringList last = PanelTexts(*form_);
  Press(Qt::Key_F8);  // at the end: nothing
  QCOMPARE(PanelTexts(*form_), last);
  QVERIFY(!form_->Button1->isEnabled());
  Press(Qt::Key_F7);
  QVERIFY(form_->Button1->isEnabled());
  QCOMPARE(form_->Button1->text(), QStringLiteral("Запустить"));
  ClickButton1();
  QTRY_VERIFY(!form_->Button1->isEnabled());
  QCOMPARE(PanelTexts(*form_), last);
}

// At 1,25 of the default run, between two steps, the run stopped: the panel shows the state
// at 1,25, the path is the run's 62 steps 0,02 .. 1,24 and then the point at 1,25, and the
// kinematics window shows the body's values there.
void TestUnit1Time::goToTimeShowsTheMomentItself() {
  GoTo(QStringLiteral("1,25"));
  QVERIFY(!form_->Running);
  QCOMPARE(form_->Button1->text(), QStringLiteral("Запустить"));
  QCOMPARE(form_->Model.CurTime, 1.25);
  QVERIFY(PanelShowsTheMoment(*form_, 1.25, reference::DefaultRunAt(1.25)));
  const std::vector<melovir::TPoint3>& path = form_->Model.Trajectory.Entries;
  QCOMPARE(path.size(), std::size_t{64});
  const std::vector<double> times = StepTimes(62);
  for (std::size_t k = 1; k <= 62; ++k) {
    QVERIFY2(reference::EntryIsAt(path[k], reference::DefaultRunAt(times[k - 1]).position),
             qPrintable(QString::number(k)));
  }
  QVERIFY(reference::EntryIsAt(path.back(), reference::DefaultRunAt(1.25).position));

  TKinematicsWindow* window = OpenKinematics();
  QVERIFY(window != nullptr);
  const QTableWidget* table = window->Table;
  // Each to eight significant digits, not padded with zeros; |omega| and |epsilon| as the
  // rigid body's closed forms give them.
  const reference::State at = reference::DefaultRunAt(1.25);
  QVERIFY(ShowsToEightDigits(
      table->item(KinematicsRow(table, QStringLiteral("Угловая скорость ω")), kModulusColumn)
          ->text(),
      reference::Norm(at.omega)));
  QVERIFY(ShowsToEightDigits(
      table->item(KinematicsRow(table, QStringLiteral("Угловое ускорение ε")), kModulusColumn)
          ->text(),
      reference::Norm(at.epsilon)));
  const std::pair<const char*, const char*> shown[] = {
      {"Угловая скорость ω", "11,452019"},         // 11.452019020337815
      {"Угловое ускорение ε", "34,260327"},        // 34.260326792952405
      {"Ускорение точки a", "1061,1664"},          // 1061.1664063393366
      {"Касательное ускорение", "-1011,3017"},     // -1011.3016672950301
      {"Радиус кривизны траектории", "5,7348906"}  // 5.7348906433080558
  };
  for (const auto& [name, text] : shown) {
    const int row = KinematicsRow(table, QString::fromUtf8(name));
    QVERIFY2(row >= 0, name);
    QCOMPARE(table->item(row, kModulusColumn)->text(), QString::fromUtf8(text));
  }
  QCOMPARE(window->TimeLabel->text(), QStringLiteral("Время t = 1,25 T"));
  window->close();
}

// "Запустить" goes on from the time moved to in steps of Дельта t; the record then holds the
// steps before it, the time itself and the steps after.
void TestUnit1Time::runGoesOnFromTheTimeMovedTo() {
  GoTo(QStringLiteral("1,25"));
  ClickButton1();
  QTRY_VERIFY(form_->Model.TrajCount() >= 66);
  ClickButton1();
  const melovir::RunHistory& history = form_->History;
  QCOMPARE(history.Steps(), form_->Model.TrajCount() - 1);
  QCOMPARE(history.TimeOf(61), StepTimes(62).back());
  QCOMPARE(history.TimeOf(62), 1.25);
  QCOMPARE(history.TimeOf(63), 1.25 + 0.02);
  QCOMPARE(history.TimeOf(64), 1.25 + 0.02 + 0.02);
}

// A step's own time (0,02 added 25 times is 0,5000000000000001) shows that step: it stays in
// the record, and the path is the 25 steps.
void TestUnit1Time::goToAStepsTimeShowsThatStep() {
  GoTo(QStringLiteral("0,5000000000000001"));
  const melovir::RunHistory& history = form_->History;
  QCOMPARE(history.ShownTime(), StepTimes(25).back());
  QCOMPARE(history.Steps(), std::int64_t{25});
  QCOMPARE(history.ShownSteps(), std::int64_t{25});
  QCOMPARE(form_->Model.TrajCount(), 26);
  QCOMPARE(history.TimeOf(24), StepTimes(25).back());
  QVERIFY(ActivateForm());
  Press(Qt::Key_F8);
  QCOMPARE(history.Steps(), std::int64_t{26});
  QCOMPARE(history.TimeOf(24), StepTimes(25).back());
  QCOMPARE(history.TimeOf(25), StepTimes(26).back());
}

// t = 0 and t = Длительность are moments like any: the start (the contact point at rest on
// the fixed cone's rim), and the 540 steps before 10,8 with the point at 10,8.
void TestUnit1Time::goToTheStartAndTheEnd() {
  GoTo(QStringLiteral("10,8"));
  QCOMPARE(form_->Model.CurTime, 10.8);
  QCOMPARE(form_->History.Steps(), std::int64_t{540});
  QCOMPARE(form_->History.NewestTime(), 10.799999999999859);
  QCOMPARE(form_->Model.TrajCount(), 542);
  QVERIFY(PanelShowsTheMoment(*form_, 10.8, reference::DefaultRunAt(10.8)));
  GoTo(QStringLiteral("0"));
  QCOMPARE(form_->Model.CurTime, 0.0);
  QCOMPARE(form_->Model.TrajCount(), 1);
  QCOMPARE(form_->Edit12->text(), QStringLiteral("0,0000"));
  QCOMPARE(form_->Edit13->text(), QStringLiteral("-20,5212"));
  QCOMPARE(form_->Edit22->text(), QStringLiteral("0,0000"));
  QCOMPARE(form_->History.Steps(), std::int64_t{540});
}

// Ctrl+G stops a running run as Button1 does, before the dialog shows; Отмена leaves it
// stopped at the moment it had reached.
void TestUnit1Time::goToTimeStopsTheRun() {
  QTRY_VERIFY(form_->Model.TrajCount() > 2);
  bool seen = false;
  test_window::WhenDialogShown<TGoToTimeDialog>([&](TGoToTimeDialog* dialog) {
    seen = !form_->Running && !form_->Timer1->isActive() &&
           form_->Button1->text() == QStringLiteral("Запустить");
    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
  });
  QVERIFY(ActivateForm());
  Press(Qt::Key_G, Qt::ControlModifier);
  QTRY_VERIFY(seen);
  QTRY_VERIFY(!form_->Time->GoToTimeDialog->isVisible());
  QVERIFY(!form_->Timer1->isActive());
  QCOMPARE(form_->Model.CurTime, form_->History.NewestTime());
}

// A move of 4 * 10^6 steps shows its progress with «Отмена» once it has taken half a
// second; «Отмена» gives it up, and the window shows what it showed before.
void TestUnit1Time::longMoveGivenUpLeavesTheWindow() {
  form_->Edit10->setText(QStringLiteral("1000000"));
  form_->Edit11->setText(QStringLiteral("0,0001"));
  GoTo(QStringLiteral("1"));
  const QStringList before = PanelTexts(*form_);
  const std::vector<melovir::TPoint3> path = form_->Model.Trajectory.Entries;
  const std::int64_t steps = form_->History.Steps();
  bool cancelled = false;
  std::function<void()> cancelWhenShown = [&] {
    auto* progress = form_->findChild<QProgressDialog*>(QStringLiteral("MoveProgress"));
    if (progress == nullptr || !progress->isVisible()) {
      QTimer::singleShot(20, cancelWhenShown);
      return;
    }
    QCOMPARE(progress->labelText(), QStringLiteral("Шаги прогона до момента t = 400…"));
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    cancelled = true;
  };
  QTimer::singleShot(0, cancelWhenShown);
  GoTo(QStringLiteral("400"));
  QTRY_VERIFY(cancelled);
  QCOMPARE(PanelTexts(*form_), before);
  QCOMPARE(form_->Model.Trajectory.Entries, path);
  QCOMPARE(form_->History.Steps(), steps);
  QCOMPARE(form_->Model.CurTime, 1.0);
}

// The plots' cursor stands on the moment the main window shows when the window opens and
// after every move in time, with that moment's own values, between two steps too.
void TestUnit1Time::plotsCursorIsOnTheMomentShown() {
  GoTo(QStringLiteral("0,64"));
  GoTo(QStringLiteral("0,5"));
  form_->Analysis->PlotsItem->trigger();
  TPlotsWindow* plots = form_->Analysis->PlotsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  const auto readout = [plots] {
    QTextDocument text;
    text.setHtml(plots->CursorLabel->text());
    return text.toPlainText().simplified();
  };
  QCOMPARE(plots->CursorTime(), 0.5);
  QVERIFY2(readout().startsWith(QStringLiteral("t = 0,5000 |v| = ") + form_->Edit22->text()),
           qPrintable(readout()));
  GoTo(QStringLiteral("1,111"));
  QCOMPARE(plots->CursorTime(), 1.111);
  QVERIFY2(readout().startsWith(QStringLiteral("t = 1,1110 |v| = ") + form_->Edit22->text()),
           qPrintable(readout()));
  GoTo(QStringLiteral("0"));
  QCOMPARE(plots->CursorTime(), 0.0);
  QVERIFY2(readout().startsWith(QStringLiteral("t = 0,0000 |v| = 0,0000")), qPrintable(readout()));
  plots->close();
}

void TestUnit1Time::badTimeKeepsTheDialogAndTheRun_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("step");     // Дельта t typed first, or none
  QTest::addColumn<QString>("message");  // what the message says, among the rest
  const QString range = QStringLiteral("0 ≤ t ≤ 10,8");
  QTest::newRow("empty") << ""
                         << "" << range;
  QTest::newRow("not-a-number") << "1,2,5"
                                << "" << range;
  QTest::newRow("letters") << "t"
                           << "" << range;
  QTest::newRow("point-under-a-comma-locale") << "1.25"
                                              << "" << range;
  QTest::newRow("negative") << "-0,5"
                            << "" << range;
  QTest::newRow("past-the-duration") << "10,81"
                                     << "" << range;
  QTest::newRow("beyond-every-number") << "1e99999"
                                       << "" << range;
  QTest::newRow("more-steps-than-the-record-holds")
      << "10"
      << "0,0000001"
      << QStringLiteral("Запись прогона вмещает не больше 20\u00A0000\u00A0000 шагов");
}

// A message names the times allowed (or why the time is too far ahead); the dialog stays
// open with the text as typed, and the run stays at the moment it was stopped at.
void TestUnit1Time::badTimeKeepsTheDialogAndTheRun() {
  QFETCH(QString, text);
  QFETCH(QString, step);
  QFETCH(QString, message);
  if (!step.isEmpty()) form_->Edit11->setText(step);
  QTRY_VERIFY(form_->Model.TrajCount() > 1);
  const std::int64_t steps = form_->History.Steps();
  MessageCatcher catcher;
  GoTo(text, [&](TGoToTimeDialog* dialog) {
    // One message (a box still closing may be seen twice).
    catcher.texts.removeDuplicates();
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY2(catcher.texts[0].contains(message), qPrintable(catcher.texts[0]));
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->TimeEdit->text(), text);
  });
  QVERIFY(!form_->Timer1->isActive());
  QCOMPARE(form_->Model.TrajCount(), form_->History.Steps() + 1);
  QCOMPARE(form_->Model.CurTime, form_->History.NewestTime());
  QVERIFY(form_->History.Steps() - steps <= 1);  // a tick may come before Ctrl+G
}

// Opened from the "Анализ" menu, the window follows every tick, copies its table with
// Ctrl+C or the button, names each value for a screen reader, and closing only hides it.
void TestUnit1Time::kinematicsWindowFollowsAndCopies() {
  TKinematicsWindow* window = OpenKinematics();
  QVERIFY(window != nullptr);
  QTRY_VERIFY(form_->Model.TrajCount() > 3 &&
              ShowsToEightDigits(TimeShown(window), form_->Model.CurTime));
  ClickButton1();
  QVERIFY(ShowsToEightDigits(TimeShown(window), form_->Model.CurTime));
  const QTableWidget* table = window->Table;
  const int speed = KinematicsRow(table, QStringLiteral("Скорость точки v"));
  // The panel's values to eight significant digits.
  const melovir::MotionModel& m = form_->Model;
  const QString speedText = table->item(speed, kModulusColumn)->text();
  QVERIFY(ShowsToEightDigits(table->item(speed, 1)->text(), m.VelX));
  QVERIFY(ShowsToEightDigits(speedText, m.VelModule));

  QApplication::clipboard()->clear();
  window->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_C, Qt::ControlModifier);
  const QString copied = QApplication::clipboard()->text();
  QCOMPARE(copied, window->TableText());
  const QStringList lines = copied.split(u'\n', Qt::SkipEmptyParts);
  QCOMPARE(lines.size(), 3 + table->rowCount());
  QVERIFY(lines[0].startsWith(QStringLiteral("Время t\t") + TimeShown(window) + u'\t'));
  for (int k = 2; k < lines.size(); ++k) QCOMPARE(lines[k].count(u'\t'), 5);
  QApplication::clipboard()->clear();
  QTest::mouseClick(window->CopyButton, Qt::LeftButton);
  QCOMPARE(QApplication::clipboard()->text(), copied);

  QAccessibleInterface* access = QAccessible::queryAccessibleInterface(window->Table);
  QVERIFY(access != nullptr && access->tableInterface() != nullptr);
  QAccessibleInterface* cell = access->tableInterface()->cellAt(speed, kModulusColumn);
  QVERIFY(cell != nullptr);
  const QString read = cell->text(QAccessible::Name);
  QVERIFY2(read.contains(QStringLiteral("Скорость точки v")) && read.contains(speedText),
           qPrintable(read));

  // The time keys work in this window too, and it follows them.
  const double stopped = form_->Model.CurTime;
  QTest::keyClick(window, Qt::Key_F7);
  QVERIFY(form_->Model.CurTime < stopped);
  QVERIFY(ShowsToEightDigits(TimeShown(window), form_->Model.CurTime));
  QTest::keyClick(window, Qt::Key_F8);
  QCOMPARE(form_->Model.CurTime, stopped);

  window->close();
  QVERIFY(!window->isVisible());
  QCOMPARE(OpenKinematics(), window);
  window->close();
}

// At t = 0 the contact point is at rest: it has no direction of motion, so neither the parts
// of its acceleration along and across it nor a radius of curvature.
void TestUnit1Time::kinematicsWindowNamesWhatHasNoValue() {
  GoTo(QStringLiteral("0"));
  QCOMPARE(form_->Model.CurTime, 0.0);
  TKinematicsWindow* window = OpenKinematics();
  QVERIFY(window != nullptr);
  for (const char* name :
       {"Касательное ускорение", "Нормальное ускорение", "Радиус кривизны траектории"}) {
    const int row = KinematicsRow(window->Table, QString::fromUtf8(name));
    QVERIFY2(row >= 0, name);
    QCOMPARE(window->Table->item(row, kModulusColumn)->text(), QStringLiteral("не определено"));
  }
  QVERIFY(window->TableText().contains(QStringLiteral("\tне определено\tL\n")));
  QCOMPARE(TimeShown(window), QStringLiteral("0"));
  window->close();
}

// With no room beside the 3D view, «Кинематика тела» and «Графики» open over it (its upper left
// and lower right), leaving both panels in sight; the main window owns them, so the window
// system keeps them above it also when it is clicked; Esc closes each.
void TestUnit1Time::windowsOfTheViewOpenOverItAndStayAbove() {
  const QRect screen = form_->screen()->availableGeometry();
  form_->setGeometry(screen.marginsRemoved(form_->windowHandle()->frameMargins()));
  QTRY_VERIFY(form_->FViewContainer->width() > TPlotsWindow::kLeastSize.width() + 40);
  TKinematicsWindow* kinematics = OpenKinematics();
  QVERIFY(kinematics != nullptr);
  form_->Analysis->PlotsItem->trigger();
  TPlotsWindow* plots = form_->Analysis->PlotsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  const QRect view(form_->FViewContainer->mapToGlobal(QPoint()), form_->FViewContainer->size());
  for (const QWidget* panel :
       std::initializer_list<const QWidget*>{form_->GroupBox1, form_->GroupBox2}) {
    const QRect panelRect(panel->mapToGlobal(QPoint()), panel->size());
    QVERIFY(!panelRect.intersects(kinematics->frameGeometry()));
    QVERIFY(!panelRect.intersects(plots->frameGeometry()));
  }
  QVERIFY(view.contains(kinematics->frameGeometry().topLeft()));
  QVERIFY(view.contains(plots->frameGeometry().bottomRight()));

  const std::initializer_list<QWidget*> windows{kinematics, plots};
  for (QWidget* window : windows) {
    QCOMPARE(test_platform::OwnerOf(window), form_->winId());
  }
  if (test_platform::WindowsAreManaged()) {
    QVERIFY(test_platform::RaiseAsTheUserWould(form_.get()));
    QTRY_VERIFY(test_platform::StackedAbove(kinematics, form_.get()));
    QTRY_VERIFY(test_platform::StackedAbove(plots, form_.get()));
  } else {
    qInfo("no window manager stacks the windows: the stacking check is left out");
  }

  for (QWidget* window : windows) {
    if (!test_platform::WindowsAreManaged() || !test_platform::RaiseAsTheUserWould(window)) {
      window->activateWindow();
    }
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QTest::keyClick(window, Qt::Key_Escape);
    QTRY_VERIFY(!window->isVisible());
  }
  QVERIFY(form_->isVisible());
}

// The kinematics window and the titles name the point the model tracks, with its depth in
// percent of the height: 50 % and 80 % differ, and after «Значения по умолчанию» it is the
// contact point, whatever the point list shows.
void TestUnit1Time::captionsNameTheModelsPoint() {
  TKinematicsWindow* window = OpenKinematics();
  QVERIFY(window != nullptr);
  form_->ComboBox1->setCurrentIndex(2);
  form_->ComboBox1Change();
  const auto shown = [&] {
    form_->Timer1Timer();
    return std::pair(window->PointLabel->text(), form_->Analysis->Samples->Description());
  };
  for (const char* percent : {"50", "80"}) {
    form_->Edit1->setText(QString::fromLatin1(percent));
    const QString point =
        QStringLiteral("на поверхности конуса, %1 % высоты от вершины").arg(QLatin1String(percent));
    const auto [label, title] = shown();
    QCOMPARE(label, QStringLiteral("Точка: ") + point);
    QVERIFY2(title.contains(QStringLiteral("точка: ") + point), qPrintable(title));
  }
  form_->Button3Click();
  QCOMPARE(form_->ComboBox1->currentText(), QStringLiteral("любая на поверхности конуса"));
  QCOMPARE(shown().first, QStringLiteral("Точка: точка контакта на основании"));
  form_->ComboBox1->setCurrentIndex(1);
  form_->ComboBox1Change();
  QCOMPARE(shown().first, QStringLiteral("Точка: центр основания"));
  window->close();
}

// While the run is stopped, Left and Right on the plot and a click on it move the window to
// the sample's time, showing what that step showed; while it goes they move the cursor only.
void TestUnit1Time::plotsCursorMovesTheStoppedRun() {
  form_->Analysis->PlotsItem->trigger();
  TPlotsWindow* plots = form_->Analysis->PlotsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  QTRY_VERIFY(form_->Model.TrajCount() > 4);
  ClickButton1();
  const std::int64_t steps = form_->History.Steps();
  const QStringList newest = PanelTexts(*form_);
  QVERIFY(ActivateForm());
  Press(Qt::Key_F7);
  Press(Qt::Key_F7);
  const QStringList twoBack = PanelTexts(*form_);
  QVERIFY(twoBack != newest);
  Press(Qt::Key_F8);
  Press(Qt::Key_F8);
  QCOMPARE(PanelTexts(*form_), newest);
  QCOMPARE(plots->CursorTime(), form_->Model.CurTime);

  plots->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(plots));
  plots->Plot->setFocus();
  QTest::keyClick(plots->Plot, Qt::Key_Left);
  QTest::keyClick(plots->Plot, Qt::Key_Left);
  QCOMPARE(PanelTexts(*form_), twoBack);
  QCOMPARE(form_->Model.TrajCount(), steps - 1);
  QCOMPARE(form_->History.Steps(), steps);
  QTest::keyClick(plots->Plot, Qt::Key_Right);
  QTest::keyClick(plots->Plot, Qt::Key_Right);
  QCOMPARE(PanelTexts(*form_), newest);
  QCOMPARE(form_->Model.TrajCount(), steps + 1);

  const QRect area = plots->Plot->axisRect()->rect();
  QTest::mouseClick(plots->Plot, Qt::LeftButton, {}, QPoint(area.left() + 1, area.center().y()));
  QCOMPARE(form_->Model.CurTime, 0.02);
  QCOMPARE(form_->Model.TrajCount(), 2);

  ClickButton1();  // going: the cursor no longer moves the window
  const double going = form_->Model.CurTime;
  QTest::keyClick(plots->Plot, Qt::Key_Left);
  QVERIFY(form_->Model.CurTime >= going);
  plots->close();
}

// A school day's run (Длительность 1000000, Дельта t 0,001) moved to t = 300: the plots' time
// axis ends there, not at the duration. A move back keeps the record and the axis; the step
// after it cuts both back. A restart begins the axis anew.
void TestUnit1Time::longRunsPlotsAxisFollowsTheRecord() {
  form_->Edit10->setText(QStringLiteral("1000000"));
  form_->Edit11->setText(QStringLiteral("0,001"));
  form_->Button2Click();
  form_->Analysis->PlotsItem->trigger();
  TPlotsWindow* plots = form_->Analysis->PlotsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  GoTo(QStringLiteral("300"));
  QCOMPARE(plots->TimeAxis()->range(), QCPRange(0, 300));
  QCOMPARE(plots->CursorTime(), 300.0);
  GoTo(QStringLiteral("42"));
  QCOMPARE(plots->TimeAxis()->range(), QCPRange(0, 300));
  QVERIFY(std::abs(plots->CursorTime() - 42) < 1e-3);
  QVERIFY(ActivateForm());
  Press(Qt::Key_F8);
  QCOMPARE(plots->TimeAxis()->range(), QCPRange(0, 50));
  QCOMPARE(plots->CursorTime(), form_->Model.CurTime);

  form_->Button2Click();
  QTRY_VERIFY(form_->History.Steps() >= 3);
  const double end = plots->TimeAxis()->range().upper;
  const double newest = form_->History.NewestTime();
  QVERIFY2(end >= newest && end <= 2 * newest, qPrintable(QString::number(end)));
  plots->close();
}

void TestUnit1Time::speedShowsTheStepsOfTheOwnPace_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("stepsPerTick");
  QTest::addColumn<int>("interval");
  QTest::newRow("quarter-a-step-per-400-ms") << "SpeedQuarterItem"
                                             << "×¼" << 1 << 400;
  QTest::newRow("half-a-step-per-200-ms") << "SpeedHalfItem"
                                          << "×½" << 1 << 200;
  QTest::newRow("own-pace-a-step-per-100-ms") << "SpeedNormalItem"
                                              << "×1" << 1 << 100;
  QTest::newRow("double-two-steps-a-tick") << "SpeedDoubleItem"
                                           << "×2" << 2 << 100;
  QTest::newRow("fourfold-four-steps-a-tick") << "SpeedFourfoldItem"
                                              << "×4" << 4 << 100;
  QTest::newRow("tenfold-ten-steps-a-tick") << "SpeedTenfoldItem"
                                            << "×10" << 10 << 100;
}

// Each tick at a speed shows exactly what the run at its own pace shows at that step (as
// melovir-table writes the default run's 541 steps), Дельта t untouched; the last tick shows
// step 541 however many steps it had left, and the tick after it ends the run.
void TestUnit1Time::speedShowsTheStepsOfTheOwnPace() {
  QFETCH(QString, item);
  QFETCH(QString, caption);
  QFETCH(int, stepsPerTick);
  QFETCH(int, interval);
  const std::vector<QStringList> rows = panel_table::TableRows({});
  QCOMPARE(rows.size(), std::size_t{541});
  ClickButton1();
  form_->Button2Click();
  ClickButton1();  // paused at the start: the ticks below are the only ones
  auto* speed = form_->Time->SpeedMenu->findChild<QAction*>(item);
  QVERIFY(speed != nullptr);
  QCOMPARE(speed->text(), caption);
  speed->trigger();
  QCOMPARE(form_->Timer1->interval(), interval);
  QCOMPARE(form_->Time->SpeedCaption(), caption);
  for (std::size_t step = stepsPerTick;; step += stepsPerTick) {
    form_->Timer1Timer();
    const std::size_t shown = std::min(step, rows.size());
    QCOMPARE(form_->Model.TrajCount(), static_cast<int>(shown) + 1);
    QCOMPARE(PanelTexts(*form_), rows[shown - 1]);
    if (shown == rows.size()) break;
  }
  QCOMPARE(form_->Model.TimeStep, 0.02);
  QVERIFY(form_->Button1->isEnabled());
  form_->Timer1Timer();
  QVERIFY(!form_->Button1->isEnabled());
  QCOMPARE(PanelTexts(*form_), rows.back());
  // F8 is one step at every speed.
  Press(Qt::Key_F7);
  Press(Qt::Key_F7);
  Press(Qt::Key_F8);
  QCOMPARE(PanelTexts(*form_), rows[rows.size() - 2]);
}

// A new speed changes neither the run's state nor its time; the legend's first line names it
// while it is not the program's own pace, with or without arrows.
void TestUnit1Time::speedKeepsTheRunGoingAndShowsInTheLegend() {
  const TArrowLegend* legend = form_->Analysis->ArrowLegend;
  QVERIFY(!legend->isVisible());
  QTRY_VERIFY(form_->Model.TrajCount() > 2);
  form_->Time->SpeedItems.back()->trigger();
  QVERIFY(form_->Timer1->isActive());
  QCOMPARE(form_->Button1->text(), QStringLiteral("Остановить"));
  QVERIFY(legend->isVisible());
  QCOMPARE(legend->FirstLine(), QStringLiteral("Скорость ×10"));
  QVERIFY(legend->Rows().empty());
  const int before = form_->Model.TrajCount();
  QTRY_VERIFY(form_->Model.TrajCount() >= before + 20);
  form_->Analysis->PointVectorsItem->trigger();
  QCOMPARE(legend->FirstLine(),
           QStringLiteral("Скорость ×10. Масштаб стрелок: по текущему моменту"));
  form_->Time->SpeedItems[2]->trigger();
  QCOMPARE(legend->FirstLine(), QStringLiteral("Масштаб стрелок: по текущему моменту"));
  form_->Analysis->PointVectorsItem->trigger();
  QVERIFY(!legend->isVisible());
  QCOMPARE(form_->Timer1->interval(), 100);
}

QTEST_MAIN(TestUnit1Time)
#include "test_Unit1_time.moc"
