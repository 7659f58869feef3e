// SPDX-License-Identifier: GPL-3.0-or-later
// The time strip under the 3D view, driven with the mouse and the keys: it stands at the
// moment shown with the recorded part marked, shows the run's steps as melovir-table writes
// them (within the record keeping it whole, beyond it recording up to there), moves a step, a
// tenth of the run, to the start and to the end, and leaves the window as laid out when hidden.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <memory>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/kinematics_window.h"
#include "forms/plots_window.h"
#include "forms/time_control.h"
#include "forms/time_strip.h"
#include "panel_table.h"
#include "platform/locale_numbers.h"
#include "reference_motion.h"

using panel_table::PanelTexts;

namespace {

// The default run's steps as melovir-table writes them, in the panel's form; row k - 1 is
// step k.
const std::vector<QStringList>& DefaultRun() {
  static const std::vector<QStringList> rows = panel_table::TableRows({});
  return rows;
}

// The state at exactly time t as melovir-table --at writes it.
QStringList StateAt(double t) {
  const std::string at = QString::number(t, 'g', 17).toStdString();
  const std::vector<QStringList> rows = panel_table::TableRows({"--at", at});
  return rows.empty() ? QStringList() : rows.front();
}

}  // namespace

class TestTimeStrip : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void hiddenStripLeavesTheLayout();
  void stripStandsAtTheMomentShown();
  void dragWithinTheRecordKeepsIt();
  void dragBeyondTheRecordRecordsUpToThere();
  void keysMoveInTime_data();
  void keysMoveInTime();
  void stepsAroundAMomentBetweenSteps();
  void windowsFollowTheStrip();
  void positionsFollowTheDuration();

 private:
  TTimeStrip* Strip() const { return form_->Time->Strip; }
  TTimeSlider* Slider() const { return Strip()->Slider; }
  // The strip shown, the run paused at the start of a new run.
  void ShowStripPausedAtStart();
  // The slider's handle dragged with the mouse to the position standing for time t; the step
  // of the default run nearest the time the slider asked for there (t within a pixel).
  int DragTo(double t);
  void Press(Qt::Key key) { QTest::keyClick(Slider(), key); }

  std::unique_ptr<TForm1> form_;
};

void TestTimeStrip::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  form_ = std::make_unique<TForm1>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestTimeStrip::cleanup() {
  form_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
  }
}

void TestTimeStrip::ShowStripPausedAtStart() {
  form_->Time->TimeStripItem->trigger();
  form_->Button1Click();
  form_->Button2Click();
  form_->Button1Click();
  QVERIFY(Strip()->isVisible());
}

int TestTimeStrip::DragTo(double t) {
  const QPoint handle(Slider()->ColumnOf(Slider()->value()), Slider()->height() / 2);
  const QPoint target(Slider()->ColumnOf(Strip()->PositionOf(t)), handle.y());
  QSignalSpy chosen(Strip(), &TTimeStrip::TimeChosen);
  QTest::mousePress(Slider(), Qt::LeftButton, {}, handle);
  QTest::mouseMove(Slider(), target);
  QTest::mouseRelease(Slider(), Qt::LeftButton, {}, target);
  if (chosen.isEmpty()) return -1;
  const double asked = chosen.last().at(0).toDouble();
  const double pixel = 10.8 / (Slider()->ColumnOf(Strip()->Positions()) - Slider()->ColumnOf(0));
  if (std::abs(asked - t) > 1.5 * pixel) return -1;
  // Step k of the default run is at 0.02 k to within rounding; the last, 541, passes 10,8.
  return asked >= 10.8 ? 541 : static_cast<int>(std::lround(asked / 0.02));
}

// Hidden, as at start, the view fills the strip between the panels to the bottom; shown, the
// time strip takes the bottom of it and the view's projection the rest; hidden again, the
// layout is as it was.
void TestTimeStrip::hiddenStripLeavesTheLayout() {
  QVERIFY(!Strip()->isVisible());
  const QRect laidOut = form_->FViewContainer->geometry();
  QCOMPARE(laidOut.height(), form_->ClientHeight());
  QCOMPARE(form_->Frame.ClientHeight, form_->ClientHeight());
  form_->Time->TimeStripItem->trigger();
  QVERIFY(Strip()->isVisible());
  const QRect strip = Strip()->geometry();
  QVERIFY(strip.height() > 0);
  QCOMPARE(strip.left(), form_->GroupBox1->width());
  QCOMPARE(strip.width(), laidOut.width());
  QCOMPARE(strip.bottom(), form_->ClientHeight() - 1);
  QCOMPARE(form_->FViewContainer->geometry(), laidOut.adjusted(0, 0, 0, -strip.height()));
  QCOMPARE(form_->Frame.ClientHeight, form_->ClientHeight() - strip.height());
  form_->Time->TimeStripItem->trigger();
  QVERIFY(!Strip()->isVisible());
  QCOMPARE(form_->FViewContainer->geometry(), laidOut);
  QCOMPARE(form_->Frame.ClientHeight, form_->ClientHeight());
}

// While the run goes on, the handle stands at the time shown and the recorded part reaches
// the newest step; a step back moves the handle, not the end of the recorded part. The time
// beside it is written as the panel writes it, the speed beside it as chosen.
void TestTimeStrip::stripStandsAtTheMomentShown() {
  form_->Time->TimeStripItem->trigger();
  QCOMPARE(Strip()->Positions(), 540);
  QCOMPARE(Strip()->SpeedLabel->text(), QStringLiteral("Скорость ×1"));
  QTRY_VERIFY(form_->Model.TrajCount() > 6);
  form_->Button1Click();
  const int newest = Strip()->PositionOf(form_->Model.CurTime);
  QVERIFY(newest > 0);
  QCOMPARE(Slider()->value(), newest);
  QCOMPARE(Slider()->RecordedEnd(), newest);
  QCOMPARE(Strip()->TimeLabel->text(), QStringLiteral("t = ") + form_->Edit12->text());
  form_->Time->StepBackItem->trigger();
  form_->Time->StepBackItem->trigger();
  QCOMPARE(Slider()->value(), newest - 2);
  QCOMPARE(Slider()->RecordedEnd(), newest);
  QCOMPARE(Strip()->TimeLabel->text(), QStringLiteral("t = ") + form_->Edit12->text());
  form_->Time->SpeedItems[4]->trigger();
  QCOMPARE(Strip()->SpeedLabel->text(), QStringLiteral("Скорость ×4"));
}

// Within the record a drag shows the recorded step nearest the pointer's time, its texts as
// melovir-table writes that step and as --at writes its time, and the record stays whole:
// «Запустить» goes on with the recorded steps.
void TestTimeStrip::dragWithinTheRecordKeepsIt() {
  ShowStripPausedAtStart();
  QVERIFY(form_->Time->MoveToTime(6));
  const std::int64_t recorded = form_->History.Steps();
  QCOMPARE(recorded, std::int64_t{300});
  const int step = DragTo(2.5);
  QVERIFY(step > 0);
  QCOMPARE(form_->History.Steps(), recorded);
  QCOMPARE(form_->Model.TrajCount(), step + 1);
  QCOMPARE(PanelTexts(*form_), DefaultRun()[step - 1]);
  QCOMPARE(PanelTexts(*form_), StateAt(form_->Model.CurTime));
  QVERIFY(reference::Shows(
      form_->Edit23->text(),
      reference::Norm(reference::DefaultRunAt(form_->Model.CurTime).acceleration)));
  QVERIFY(!form_->Running);
  form_->Button1Click();
  QTRY_VERIFY(form_->Model.TrajCount() > step + 3);
  form_->Button1Click();
  QCOMPARE(form_->History.Steps(), recorded);
}

// Beyond the record a drag records the steps up to the pointer's time as a move to that time
// would, and shows the step nearest it; at the strip's end, the step that ends the run.
void TestTimeStrip::dragBeyondTheRecordRecordsUpToThere() {
  ShowStripPausedAtStart();
  const int step = DragTo(7);
  QVERIFY(step > 0);
  QCOMPARE(form_->History.Steps(), std::int64_t{step});
  QCOMPARE(form_->Model.TrajCount(), step + 1);
  QCOMPARE(PanelTexts(*form_), DefaultRun()[step - 1]);
  QCOMPARE(PanelTexts(*form_), StateAt(form_->Model.CurTime));
  QCOMPARE(Slider()->RecordedEnd(), Strip()->PositionOf(form_->Model.CurTime));
  QCOMPARE(DragTo(10.8), 541);
  QCOMPARE(form_->History.Steps(), std::int64_t{541});
  QCOMPARE(PanelTexts(*form_), DefaultRun().back());
  QCOMPARE(Slider()->value(), Strip()->Positions());
  QVERIFY(form_->Button1->isEnabled());
  form_->Button1Click();
  QTRY_VERIFY(!form_->Button1->isEnabled());
  QCOMPARE(form_->Model.TrajCount(), 542);
}

void TestTimeStrip::keysMoveInTime_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("step");  // of the default run, after the keys from step 100
  QTest::newRow("right-a-step-on") << int{Qt::Key_Right} << 101;
  QTest::newRow("left-a-step-back") << int{Qt::Key_Left} << 99;
  QTest::newRow("page-down-a-tenth-later") << int{Qt::Key_PageDown} << 154;
  QTest::newRow("page-up-a-tenth-earlier") << int{Qt::Key_PageUp} << 46;
  QTest::newRow("home-the-start") << int{Qt::Key_Home} << 0;
  QTest::newRow("end-the-runs-last-step") << int{Qt::Key_End} << 541;
}

// From step 100 (t = 2), the keys on the focused strip move by steps of the run, the record
// growing where they go beyond it; the start shows what melovir-table --at 0 writes.
void TestTimeStrip::keysMoveInTime() {
  QFETCH(int, key);
  QFETCH(int, step);
  ShowStripPausedAtStart();
  QVERIFY(form_->Time->MoveToStep(100));
  QCOMPARE(PanelTexts(*form_), DefaultRun()[99]);
  Slider()->setFocus();
  Press(static_cast<Qt::Key>(key));
  QCOMPARE(form_->Model.TrajCount(), step + 1);
  QCOMPARE(PanelTexts(*form_), step == 0 ? StateAt(0) : DefaultRun()[step - 1]);
  QCOMPARE(form_->History.Steps(), std::int64_t{std::max(100, step)});
  QCOMPARE(Slider()->value(), Strip()->PositionOf(form_->Model.CurTime));
}

// From t = 1,25, between steps 62 and 63, Left shows step 62 and Right step 63; at the start
// Left and at the run's end Right do nothing.
void TestTimeStrip::stepsAroundAMomentBetweenSteps() {
  ShowStripPausedAtStart();
  Slider()->setFocus();
  QVERIFY(form_->Time->MoveToTime(1.25));
  Press(Qt::Key_Left);
  QCOMPARE(PanelTexts(*form_), DefaultRun()[61]);
  QVERIFY(form_->Time->MoveToTime(1.25));
  Press(Qt::Key_Right);
  QCOMPARE(PanelTexts(*form_), DefaultRun()[62]);
  Press(Qt::Key_Home);
  Press(Qt::Key_Left);
  QCOMPARE(form_->Model.CurTime, 0.0);
  Press(Qt::Key_End);
  Press(Qt::Key_Right);
  QCOMPARE(form_->Model.TrajCount(), 542);
  QCOMPARE(PanelTexts(*form_), DefaultRun().back());
}

// A drag moves the plots' cursor and the kinematics window with the panel.
void TestTimeStrip::windowsFollowTheStrip() {
  ShowStripPausedAtStart();
  form_->Analysis->PlotsItem->trigger();
  form_->Analysis->KinematicsItem->trigger();
  const TKinematicsWindow* kinematics = form_->Analysis->KinematicsWindow;
  TPlotsWindow* plots = form_->Analysis->PlotsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  form_->activateWindow();
  const int step = DragTo(4);
  QVERIFY(step > 0);
  QCOMPARE(PanelTexts(*form_), DefaultRun()[step - 1]);
  QCOMPARE(plots->CursorTime(), form_->Model.CurTime);
  QCOMPARE(kinematics->TimeLabel->text(),
           QStringLiteral("Время t = %1 T").arg(platform::SignificantText(form_->Model.CurTime)));
}

// A new duration or step gives the strip its positions at once, a run stopped or not.
void TestTimeStrip::positionsFollowTheDuration() {
  ShowStripPausedAtStart();
  form_->Edit10->setText(QStringLiteral("5"));
  QCOMPARE(Strip()->Positions(), 250);
  form_->Edit11->setText(QStringLiteral("0,5"));
  QCOMPARE(Strip()->Positions(), 10);
  form_->Edit11->setText(QStringLiteral("0"));
  QVERIFY(!Slider()->isEnabled());
  form_->Edit11->setText(QStringLiteral("0,02"));
  QVERIFY(Slider()->isEnabled());
}

QTEST_MAIN(TestTimeStrip)
#include "test_time_strip.moc"
