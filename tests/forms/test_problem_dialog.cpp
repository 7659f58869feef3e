// SPDX-License-Identifier: GPL-3.0-or-later
// «Задача…»: problems of textbooks typed in their own terms become the window's fields, and
// the window then stands at t₁ with the speed and acceleration the books' solutions give:
// the cone of R = 10, H = 30 on a fixed cone of 30° precessing at 2 rad/s, a wheel of
// radius 1 on a horizontal axle of length 3 given four ways, and a coin of radius 1 tilted
// 60° rolling along a circle of radius 5. Bad values keep the dialog open with the text as
// typed and a message naming the field and its range.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <memory>

#include "dialog_answers.h"
#include "forms/Unit1.h"
#include "forms/file_control.h"
#include "forms/problem_dialog.h"
#include "message_catcher.h"
#include "platform/close_up_combo_box.h"
#include "platform/locale_numbers.h"
#include "reference_motion.h"

namespace {

const double kPi = std::acos(-1.0);
double Degrees(double radians) { return radians * 180 / kPi; }

double Value(const QLineEdit* field) {
  return static_cast<double>(platform::StrToFloat(field->text()));
}

// Whether a field shows a value to a share of it (the window keeps its angles as floats).
bool Near(const QLineEdit* field, double value, double share) {
  if (std::abs(Value(field) - value) <= share * std::abs(value)) return true;
  qWarning() << field->objectName() << field->text() << "is not" << value;
  return false;
}

}  // namespace

class TestProblemDialog : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void textbookConeAtT1();
  void wheelOnAnAxleGivenFourWays_data();
  void wheelOnAnAxleGivenFourWays();
  void coinRollingOnATable();
  void previewShowsTheWindowsFields();
  void badValueKeepsTheDialog_data();
  void badValueKeepsTheDialog();

 private:
  struct Problem {
    QString radius;
    int terms;  // the item of TermsBox
    QList<std::pair<QLineEdit * TProblemDialog::*, QString>> given;
    int law;
    QString rate;
    int point;
    QString percent;
    QString moment;
  };
  // The problem typed into the dialog opened from the menu; check runs before ОК.
  void Solve(const Problem& problem, std::function<void(TProblemDialog*)> check = nullptr);

  QTemporaryDir settings_;
  std::unique_ptr<TForm1> form_;
};

void TestProblemDialog::initTestCase() {
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
}

void TestProblemDialog::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  form_ = std::make_unique<TForm1>();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void TestProblemDialog::cleanup() {
  form_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
  }
}

void TestProblemDialog::Solve(const Problem& problem, std::function<void(TProblemDialog*)> check) {
  bool answered = false;
  test_window::WhenDialogShown<TProblemDialog>([&](TProblemDialog* dialog) {
    dialog->RadiusEdit->setText(problem.radius);
    dialog->TermsBox->setCurrentIndex(problem.terms);
    for (const auto& [member, text] : problem.given) (dialog->*member)->setText(text);
    dialog->LawBox->setCurrentIndex(problem.law);
    dialog->RateEdit->setText(problem.rate);
    dialog->PointBox->setCurrentIndex(problem.point);
    dialog->PercentEdit->setText(problem.percent);
    dialog->MomentEdit->setText(problem.moment);
    if (check) check(dialog);
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    answered = true;
  });
  form_->File->ProblemItem->trigger();
  QVERIFY(answered);
  QVERIFY(!form_->File->ProblemDialog->isVisible());
}

// R = 10, H = 30, gamma = 30°, psi' = 2: alpha = atan(1/3), beta = 60°, A = psi' cos(beta) /
// sin(alpha) = sqrt(10), B = 0. The base centre runs round the vertical at the distance
// rho = H sin(gamma + alpha) = 15 (3 + sqrt 3) / sqrt 10, so at t1 = 1.5 its speed is
// 2 rho and its acceleration, the precession being uniform, 4 rho.
void TestProblemDialog::textbookConeAtT1() {
  MessageCatcher messages;
  Solve({"10",
         0,
         {{&TProblemDialog::HeightEdit, "30"}, {&TProblemDialog::FixedHalfAngleEdit, "30"}},
         0,
         "2",
         1,
         "100",
         "1,5"});
  QVERIFY(messages.texts.isEmpty());
  QCOMPARE(form_->Edit2->text(), QStringLiteral("30"));
  QVERIFY(Near(form_->Edit3, Degrees(std::atan(1.0 / 3)), 1e-7));
  QCOMPARE(form_->Edit25->text(), QStringLiteral("60"));
  QVERIFY(Near(form_->Edit4, std::sqrt(10.0), 1e-7));
  QCOMPARE(form_->Edit6->text(), QStringLiteral("0"));
  QCOMPARE(form_->ComboBox1->currentIndex(), 1);
  QCOMPARE(form_->RunState(), TRunState::Paused);
  QCOMPARE(form_->Edit12->text(), QStringLiteral("1,5000"));
  const double rho = 15 * (3 + std::sqrt(3.0)) / std::sqrt(10.0);
  QVERIFY(reference::Shows(form_->Edit22->text(), 2 * rho));
  QVERIFY(reference::Shows(form_->Edit23->text(), 4 * rho));
}

void TestProblemDialog::wheelOnAnAxleGivenFourWays_data() {
  QTest::addColumn<int>("terms");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("second");
  // atan(3) in degrees, to the digits a user types.
  const QString gamma = QStringLiteral("71,56505117707799");
  QTest::newRow("axle's length and its tilt") << 1 << "3"
                                              << "90";
  QTest::newRow("axle's length and the contact circle") << 2 << "3"
                                                        << "3";
  QTest::newRow("fixed cone and the tilt") << 3 << gamma << "90";
  QTest::newRow("tilt and the contact circle") << 5 << "90"
                                               << "3";
}

// A wheel of radius 1 on a horizontal axle of length 3 pivoted on the vertical through the
// centre of the circle it rolls on: the apex is the pivot, 1 above the plane, the moving
// cone's height 3 and half-angle atan(1/3), the fixed cone's half-angle atan(3), so the slope
// is 90° - atan(3) = atan(1/3) and the axes stand 90° apart. A precession of 2 spins the wheel
// at 2 * 3 / 1 = 6 (A = psi' cot(alpha)); its centre runs on a circle of radius 3: speed 6,
// acceleration 12. A half-angle gamma given is kept as the window keeps the slope, a float:
// the height and the angles then come out to a few of its float's shares.
void TestProblemDialog::wheelOnAnAxleGivenFourWays() {
  QFETCH(int, terms);
  QFETCH(QString, first);
  QFETCH(QString, second);
  QLineEdit* TProblemDialog::*const fields[] = {
      &TProblemDialog::HeightEdit, &TProblemDialog::FixedHalfAngleEdit,
      &TProblemDialog::AxisTiltEdit, &TProblemDialog::ContactCircleEdit};
  const int pairs[][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
  MessageCatcher messages;
  Solve({"1",
         terms,
         {{fields[pairs[terms][0]], first}, {fields[pairs[terms][1]], second}},
         0,
         "2",
         1,
         "100",
         "2"});
  QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(u'\n')));
  const double alpha = Degrees(std::atan(1.0 / 3));
  QVERIFY(Near(form_->Edit2, 3, 1e-6));
  QVERIFY(Near(form_->Edit3, alpha, 1e-6));
  QVERIFY(Near(form_->Edit25, alpha, 1e-6));
  QVERIFY(Near(form_->Edit4, 6, 1e-6));
  QCOMPARE(form_->Edit12->text(), QStringLiteral("2,0000"));
  QVERIFY(reference::Shows(form_->Edit22->text(), 6));
  QVERIFY(reference::Shows(form_->Edit23->text(), 12));
}

// A coin of radius 1 leaning 60° from the horizontal rolls along a circle of radius 5 on a
// table. Its axis meets the vertical through the circle's centre sqrt 3 below the table, so
// the moving cone's height is 4.5 / sin 60° = 3 sqrt 3, its half-angle atan(1 / (3 sqrt 3))
// and the fixed cone opens upwards with half-angle 180° - atan(5 / sqrt 3) (the slope its
// complement to 90°, negative). A precession of 2 spins it at 2 * 5 / 1 = 10; its centre runs
// on a circle of radius 5 - cos 60° = 4.5: speed 9, acceleration 18 at any t.
void TestProblemDialog::coinRollingOnATable() {
  MessageCatcher messages;
  Solve({"1",
         5,
         {{&TProblemDialog::AxisTiltEdit, "60"}, {&TProblemDialog::ContactCircleEdit, "5"}},
         0,
         "2",
         1,
         "100",
         "0,7"});
  QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(u'\n')));
  const double root3 = std::sqrt(3.0);
  QVERIFY(Near(form_->Edit2, 3 * root3, 1e-7));
  QVERIFY(Near(form_->Edit3, Degrees(std::atan(1 / (3 * root3))), 1e-7));
  QVERIFY(Near(form_->Edit25, 90 - (180 - Degrees(std::atan(5 / root3))), 1e-7));
  QVERIFY(Near(form_->Edit4, 10, 1e-6));
  QVERIFY(reference::Shows(form_->Edit22->text(), 9));
  QVERIFY(reference::Shows(form_->Edit23->text(), 18));
}

// The window's fields the problem becomes are shown before ОК, with a surface point's
// percent, and the fields a choice does not use are greyed out.
void TestProblemDialog::previewShowsTheWindowsFields() {
  Solve({"10",
         0,
         {{&TProblemDialog::HeightEdit, "30"}, {&TProblemDialog::FixedHalfAngleEdit, "30"}},
         1,
         "3",
         2,
         "50",
         "0,25"},
        [](TProblemDialog* dialog) {
          QStringList shown;
          for (const QLabel* field : dialog->ShownFields) shown << field->text();
          QCOMPARE(shown, QStringList({"30", "18,434948", "60", "3", "0", "2",
                                       "любая на поверхности конуса, 50 %", "t = 0,25"}));
          QVERIFY(dialog->HeightEdit->isEnabled());
          QVERIFY(!dialog->AxisTiltEdit->isEnabled());
          QVERIFY(!dialog->ContactCircleEdit->isEnabled());
          QVERIFY(dialog->RateEdit->isEnabled());
          QVERIFY(dialog->PercentEdit->isEnabled());
        });
  QCOMPARE(form_->Edit4->text(), QStringLiteral("3"));  // a uniform spin: A = 3, B = 0
  QCOMPARE(form_->Edit1->text(), QStringLiteral("50"));
  QCOMPARE(form_->ComboBox1->currentIndex(), 2);
  QCOMPARE(form_->Edit12->text(), QStringLiteral("0,2500"));
}

void TestProblemDialog::badValueKeepsTheDialog_data() {
  QTest::addColumn<QString>("field");  // object name
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");  // the start of the message
  QTest::addColumn<QString>("range");    // a part of it
  QTest::newRow("radius 0") << "RadiusEdit"
                            << "0"
                            << "Радиус основания R: «0» вне диапазона"
                            << "больше 0";
  QTest::newRow("a point for the separator") << "RadiusEdit"
                                             << "2.5"
                                             << "Радиус основания R: «2.5» — не число"
                                             << "«,»";
  QTest::newRow("empty") << "HeightEdit"
                         << ""
                         << "Высота конуса H: «» — не число"
                         << "«,»";
  QTest::newRow("moment after the run") << "MomentEdit"
                                        << "11"
                                        << "Момент t₁: "
                                        << "0 ≤ t ≤ 10,8";
  QTest::newRow("moment before the start") << "MomentEdit"
                                           << "-1"
                                           << "Момент t₁: «-1» раньше начала прогона"
                                           << "не меньше 0";
  QTest::newRow("height beyond a float") << "HeightEdit"
                                         << "1e39"
                                         << "Высота конуса H: «1e39» вне диапазона"
                                         << "3.4e+38";
}

// ОК with a bad value: one message naming the field and its range, the dialog still open
// with the text as typed, the window unchanged; Отмена then leaves it so.
void TestProblemDialog::badValueKeepsTheDialog() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, message);
  QFETCH(QString, range);
  form_->Button1->click();
  const QStringList before{form_->Edit2->text(), form_->Edit3->text(), form_->Edit4->text()};
  const double time = form_->Model.CurTime;
  MessageCatcher messages;
  bool checked = false;
  test_window::WhenDialogShown<TProblemDialog>([&](TProblemDialog* dialog) {
    auto* edit = dialog->findChild<QLineEdit*>(field);
    edit->setText(text);
    QTest::mouseClick(dialog->OkButton, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(edit->text(), text);
    QCOMPARE(messages.texts.size(), 1);
    QVERIFY2(messages.texts[0].startsWith(message), qPrintable(messages.texts[0]));
    QVERIFY2(messages.texts[0].contains(range), qPrintable(messages.texts[0]));
    QVERIFY(dialog->NoteLabel->text().startsWith(message));
    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    checked = true;
  });
  form_->File->ProblemItem->trigger();
  QVERIFY(checked);
  QCOMPARE(QStringList({form_->Edit2->text(), form_->Edit3->text(), form_->Edit4->text()}), before);
  QCOMPARE(form_->Model.CurTime, time);
}

QTEST_MAIN(TestProblemDialog)
#include "test_problem_dialog.moc"
