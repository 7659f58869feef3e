// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter entry of the main window: every change of a field's text applies its rule and
// restarts the run (duration and step only resize the buffer), bad texts bring up the one
// message and lose nothing, the point list switches rules and the depth controls.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "forms/Unit1.h"
#include "model/motion_model.h"
#include "platform/close_up_combo_box.h"
#include "platform/message_box.h"
#include "platform/up_down.h"

using melovir::MotionModel;

namespace {

const QString kTitle = QStringLiteral("Тарвиль");

// The message with a comma as the decimal separator, to the character.
const QString kCommaMessage = QStringLiteral(
    "Некорректно введены данные! Введите действительное число! В качестве разделителя целой и "
    "дробной части используйте \",\"!");

// A message box as it was seen, just before it was closed with its OK button.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  bool onlyOk = false;
};

// Closes every modal message box as soon as it opens, remembering what it showed.
class BoxCatcher {
 public:
  BoxCatcher() {
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, [this] { closeOpenBox(); });
    poll_.start();
  }

  QList<SeenBox> boxes;

 private:
  void closeOpenBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    boxes.append({box->windowTitle(), box->text(), box->icon(),
                  box->buttons().size() == 1 && box->standardButtons() == QMessageBox::Ok});
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
      ok->click();
    } else {
      box->reject();
    }
  }

  QTimer poll_;
};

// One entry field: where its value lands in the model, and the model's default for it.
struct EntryField {
  const char* name;
  QLineEdit* TForm1::*edit;
  double (*stored)(const MotionModel&);
  double (*fromTyped)(double);  // the stored value for a typed number
  double defaultValue;
  bool restarts;
};

double Same(double v) { return v; }
double AsFloat(double v) { return static_cast<float>(v); }
double DepthOfPercent(double percent) { return percent * 30 / 100; }  // default height 30

const EntryField kFields[] = {
    {"Edit2", &TForm1::Edit2, [](const MotionModel& m) -> double { return m.ConeHeight; }, AsFloat,
     30, true},
    {"Edit3", &TForm1::Edit3, [](const MotionModel& m) -> double { return m.HalfAngleDeg; },
     AsFloat, 20, true},
    {"Edit25", &TForm1::Edit25, [](const MotionModel& m) -> double { return m.SlopeDeg; }, AsFloat,
     50, true},
    {"Edit1", &TForm1::Edit1, [](const MotionModel& m) { return m.PointDepth; }, DepthOfPercent, 30,
     true},
    {"Edit4", &TForm1::Edit4, [](const MotionModel& m) { return m.CoefA; }, Same, 1, true},
    {"Edit6", &TForm1::Edit6, [](const MotionModel& m) { return m.CoefB; }, Same, 3, true},
    {"Edit8", &TForm1::Edit8, [](const MotionModel& m) { return m.PowerN; }, Same, 2, true},
    {"Edit10", &TForm1::Edit10, [](const MotionModel& m) { return m.Duration; }, Same, 10.8, false},
    {"Edit11", &TForm1::Edit11, [](const MotionModel& m) { return m.TimeStep; }, Same, 0.02, false},
};

const EntryField& FieldNamed(const QString& name) {
  for (const EntryField& field : kFields) {
    if (name == QLatin1String(field.name)) return field;
  }
  qFatal("no entry field %s", qPrintable(name));
}

// What one change of a field's text left behind.
struct Change {
  QString text;
  double value = 0;
  bool restarted = false;
  bool message = false;
};

}  // namespace

Q_DECLARE_METATYPE(QList<Change>)

class TestUnit1Entry : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void wholeTextPerField_data();
  void wholeTextPerField();
  void typedKeystrokes_data();
  void typedKeystrokes();
  void messageNamesSeparatorInForce_data();
  void messageNamesSeparatorInForce();
  void decimalDefaultsReadBackInTheLocale_data();
  void decimalDefaultsReadBackInTheLocale();
  void heightKeptWhenPercentIsBad();
  void durationAndStepLeaveRunState_data();
  void durationAndStepLeaveRunState();
  void negativeCapacityKeepsBuffer_data();
  void negativeCapacityKeepsBuffer();
  void heightAndHalfAngleTreatPointAsSurfacePoint_data();
  void heightAndHalfAngleTreatPointAsSurfacePoint();
  void pointListRulesAndDepthControls_data();
  void pointListRulesAndDepthControls();
  void surfaceItemWithBadPercentChangesNothing();
  void rechosenItemRunsItsRuleAgain();
  void rechosenSurfaceItemReportsBadPercent();
  void itemSetByProgramIsSilent();
  void closeUpWithoutChoiceRestarts();
  void spinnerStepsPercentWithinLimits();
  void spinnerAtLimitRestarts_data();
  void spinnerAtLimitRestarts();
  void randomHostileEditsStayInBounds();

 private:
  // Puts the run in the finished state at a time no restart leaves, so a restart shows.
  void finishRun();
  bool restarted() const;
  bool depthControlsEnabled() const;
  // Chooses item index of the point list with one key press, as a user does: Home for the
  // first item, End for the last, an arrow for the middle one. No item (-1) cannot be
  // chosen so: the choice is cleared and the handler runs on that directly.
  void keyChoose(int index);
  // Chooses item index with the mouse in the opened list; the window is shown first.
  void mouseChoose(int index);
  // Records every change of field's text after its handler has run, then finishes the run
  // again so that the next change shows its own restart.
  void recordChanges(const EntryField& field);
  QLineEdit* edit(const EntryField& field) const { return form_.get()->*field.edit; }
  void checkBadEntryMessage(const SeenBox& box, const QString& text);
  // The run's time and recorded entries are those of before.
  void checkRunKept(const MotionModel& before);

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<BoxCatcher> catcher_;
  QList<Change> changes_;
};

constexpr double kFinishedAt = 1.5;

void TestUnit1Entry::initTestCase() { platform::SetApplicationTitle(kTitle); }

void TestUnit1Entry::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  form_ = std::make_unique<TForm1>();
  form_->Timer1->stop();
  catcher_ = std::make_unique<BoxCatcher>();
  changes_.clear();
}

void TestUnit1Entry::cleanup() {
  form_.reset();
  catcher_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->metaObject()->className()));
  }
}

void TestUnit1Entry::finishRun() {
  form_->Timer1->stop();
  form_->Button1->setEnabled(false);
  form_->Model.CurTime = kFinishedAt;
}

bool TestUnit1Entry::restarted() const {
  return form_->Model.CurTime == 0 && form_->Model.TrajCount() == 1 && form_->Running &&
         form_->Timer1->isActive() && form_->Button1->isEnabled() &&
         form_->Button1->text() == QStringLiteral("Остановить");
}

bool TestUnit1Entry::depthControlsEnabled() const {
  const bool enabled = form_->Edit1->isEnabled();
  if (form_->Label6->isEnabled() != enabled || form_->Label7->isEnabled() != enabled ||
      form_->UpDown1->isEnabled() != enabled) {
    qWarning("the depth controls are not switched together");
  }
  return enabled;
}

void TestUnit1Entry::keyChoose(int index) {
  QComboBox* list = form_->ComboBox1;
  if (index < 0) {
    list->setCurrentIndex(-1);
    form_->ComboBox1Change();
    return;
  }
  // From no item, the middle one is reached through the first.
  if (list->currentIndex() < 0 && index == 1) QTest::keyClick(list, Qt::Key_Home);
  const int current = list->currentIndex();
  if (index == current) return;
  const Qt::Key key = index == 0                   ? Qt::Key_Home
                      : index == list->count() - 1 ? Qt::Key_End
                      : index > current            ? Qt::Key_Down
                                                   : Qt::Key_Up;
  QTest::keyClick(list, key);
  QCOMPARE(list->currentIndex(), index);
}

void TestUnit1Entry::mouseChoose(int index) {
  if (!form_->isVisible()) {
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  form_->ComboBox1->showPopup();
  QAbstractItemView* view = form_->ComboBox1->view();
  QVERIFY(QTest::qWaitForWindowExposed(view->window()));
  const QPoint item = view->visualRect(view->model()->index(index, 0)).center();
  QTest::mouseMove(view->viewport(), item);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item);
  QTRY_VERIFY(!view->window()->isVisible());
  QCOMPARE(form_->ComboBox1->currentIndex(), index);
}

void TestUnit1Entry::recordChanges(const EntryField& field) {
  QObject::connect(edit(field), &QLineEdit::textChanged, form_.get(),
                   [this, &field](const QString& text) {
                     changes_.append({text, field.stored(form_->Model), restarted(), false});
                     finishRun();
                   });
  finishRun();
}

void TestUnit1Entry::checkBadEntryMessage(const SeenBox& box, const QString& text) {
  QCOMPARE(box.title, kTitle);
  QCOMPARE(box.icon, QMessageBox::NoIcon);
  QVERIFY(box.onlyOk);
  QCOMPARE(box.text, text);
}

void TestUnit1Entry::checkRunKept(const MotionModel& before) {
  QCOMPARE(form_->Model.CurTime, before.CurTime);
  QCOMPARE(form_->Model.TrajCount(), before.TrajCount());
  QVERIFY(form_->Model.Trajectory.Entries == before.Trajectory.Entries);
}

// Every field against the same texts, each set as a whole: the stored value, whether the
// run restarted and whether the message came.
void TestUnit1Entry::wholeTextPerField_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("value");
  QTest::addColumn<bool>("applies");

  constexpr double kBad = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    const char* text;
    double typed;
  } texts[] = {
      {"digits", "1", 1},
      {"comma-after-digits", "1,", 1},
      {"comma-between-digits", "1,5", 1.5},
      {"empty", "", kBad},
      {"lone-minus", "-", kBad},
      {"dot-on-comma-locale", "1.5", kBad},
      {"exponent", "1e3", 1000},
      {"spaces-around", "  2 ", 2},
      {"lone-comma", ",", 0},
      {"exponent-beyond-range", "1e5000", kBad},
  };
  for (const EntryField& field : kFields) {
    for (const auto& row : texts) {
      const bool applies = !std::isnan(row.typed);
      QTest::addRow("%s/%s", field.name, row.name)
          << QString::fromLatin1(field.name) << QString::fromLatin1(row.text)
          << (applies ? field.fromTyped(row.typed) : field.defaultValue) << applies;
    }
  }
}

void TestUnit1Entry::wholeTextPerField() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(double, value);
  QFETCH(bool, applies);
  const EntryField& entry = FieldNamed(field);
  {
    // Start from a text no row uses ("1" is Edit4's own), so that every row is a change.
    const QSignalBlocker quiet(edit(entry));
    edit(entry)->setText(QStringLiteral("9"));
  }
  finishRun();

  edit(entry)->setText(text);

  QCOMPARE(entry.stored(form_->Model), value);
  QCOMPARE(restarted(), applies && entry.restarts);
  if (!entry.restarts) QCOMPARE(form_->Model.CurTime, kFinishedAt);
  QCOMPARE(catcher_->boxes.size(), applies ? 0 : 1);
  if (!applies) checkBadEntryMessage(catcher_->boxes.front(), kCommaMessage);
  QCOMPARE(edit(entry)->text(), text);
}

// Key by key ("\b" is Backspace): each keystroke is one change with its own outcome.
void TestUnit1Entry::typedKeystrokes_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QList<Change>>("expected");

  QTest::newRow("comma-then-digit-after-one")
      << "Edit4"
      << ",5" << QList<Change>{{"1,", 1, true, false}, {"1,5", 1.5, true, false}};
  QTest::newRow("delete-all-then-digit")
      << "Edit6"
      << "\b7" << QList<Change>{{"", 3, false, true}, {"7", 7, true, false}};
  QTest::newRow("minus-alone-then-digits")
      << "Edit8"
      << "\b-3"
      << QList<Change>{{"", 2, false, true}, {"-", 2, false, true}, {"-3", -3, true, false}};
  QTest::newRow("duration-retyped-never-restarts") << "Edit10"
                                                   << "\b\b\b\b2"
                                                   << QList<Change>{{"10,", 10, false, false},
                                                                    {"10", 10, false, false},
                                                                    {"1", 1, false, false},
                                                                    {"", 1, false, true},
                                                                    {"2", 2, false, false}};
}

void TestUnit1Entry::typedKeystrokes() {
  QFETCH(QString, field);
  QFETCH(QString, keys);
  QFETCH(QList<Change>, expected);
  const EntryField& entry = FieldNamed(field);
  recordChanges(entry);
  QLineEdit* line = edit(entry);
  line->end(false);

  qsizetype boxesSeen = 0;
  for (const QChar key : keys) {
    if (key == QLatin1Char('\b')) {
      QTest::keyClick(line, Qt::Key_Backspace);
    } else {
      QTest::keyClicks(line, QString(key));
    }
    // Each keystroke is one change; mark whether it brought up a box.
    QVERIFY(!changes_.isEmpty());
    changes_.back().message = catcher_->boxes.size() > boxesSeen;
    boxesSeen = catcher_->boxes.size();
  }

  QCOMPARE(changes_.size(), expected.size());
  for (qsizetype i = 0; i < expected.size(); ++i) {
    const QByteArray at = "change " + QByteArray::number(i);
    QVERIFY2(changes_[i].text == expected[i].text, at);
    QVERIFY2(changes_[i].value == expected[i].value, at);
    QVERIFY2(changes_[i].restarted == expected[i].restarted, at);
    QVERIFY2(changes_[i].message == expected[i].message, at);
  }
  for (const SeenBox& box : catcher_->boxes) checkBadEntryMessage(box, kCommaMessage);
}

// The advice names the separator the conversion actually expects.
void TestUnit1Entry::messageNamesSeparatorInForce_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("goodText");
  QTest::addColumn<QString>("badText");
  QTest::addColumn<QString>("message");

  QTest::newRow("comma-locale") << QLocale(QLocale::Russian, QLocale::Russia) << "2,5"
                                << "2.5" << kCommaMessage;
  QString dotMessage = kCommaMessage;
  dotMessage.replace(QStringLiteral("\",\""), QStringLiteral("\".\""));
  QTest::newRow("dot-locale") << QLocale(QLocale::English, QLocale::UnitedStates) << "2.5"
                              << "2,5" << dotMessage;
}

void TestUnit1Entry::messageNamesSeparatorInForce() {
  QFETCH(QLocale, locale);
  QFETCH(QString, goodText);
  QFETCH(QString, badText);
  QFETCH(QString, message);
  QLocale::setDefault(locale);

  form_->Edit4->setText(goodText);
  QCOMPARE(form_->Model.CoefA, 2.5);
  QVERIFY(catcher_->boxes.isEmpty());

  form_->Edit4->setText(badText);
  QCOMPARE(form_->Model.CoefA, 2.5);
  QCOMPARE(catcher_->boxes.size(), 1);
  checkBadEntryMessage(catcher_->boxes.front(), message);
}

void TestUnit1Entry::decimalDefaultsReadBackInTheLocale_data() {
  QTest::addColumn<QLocale>("locale");
  QTest::addColumn<QString>("duration");
  QTest::addColumn<QString>("timeStep");
  QTest::newRow("comma-locale-as-laid-out") << QLocale(QLocale::Russian, QLocale::Russia) << "10,8"
                                            << "0,02";
  QTest::newRow("point-locale") << QLocale(QLocale::English, QLocale::UnitedStates) << "10.8"
                                << "0.02";
}

// The pre-filled Длительность and Дельта t are written with the separator the fields read,
// so that a digit typed after them gives a number, not the error message.
void TestUnit1Entry::decimalDefaultsReadBackInTheLocale() {
  QFETCH(QLocale, locale);
  QFETCH(QString, duration);
  QFETCH(QString, timeStep);
  QLocale::setDefault(locale);
  form_ = std::make_unique<TForm1>();
  QCOMPARE(form_->Edit10->text(), duration);
  QCOMPARE(form_->Edit11->text(), timeStep);

  form_->Edit10->end(false);
  QTest::keyClick(form_->Edit10, Qt::Key_1);
  form_->Edit11->end(false);
  QTest::keyClick(form_->Edit11, Qt::Key_5);
  QCOMPARE(form_->Model.Duration, 10.81);
  QCOMPARE(form_->Model.TimeStep, 0.025);
  QVERIFY(catcher_->boxes.isEmpty());
}

// A new height with a bad percent: the height is stored, nothing else follows.
void TestUnit1Entry::heightKeptWhenPercentIsBad() {
  form_->Edit1->setText(QStringLiteral("abc"));
  QCOMPARE(catcher_->boxes.size(), 1);
  const MotionModel before = form_->Model;
  finishRun();

  form_->Edit2->setText(QStringLiteral("60"));

  QCOMPARE(form_->Model.ConeHeight, 60.0f);
  QCOMPARE(form_->Model.PointDepth, before.PointDepth);
  QCOMPARE(form_->Model.PointX, before.PointX);
  QCOMPARE(form_->Model.BaseRadius, before.BaseRadius);
  QCOMPARE(form_->Model.DrawConeHeight, before.DrawConeHeight);
  QCOMPARE(form_->Model.FixedHeight, before.FixedHeight);
  QVERIFY(!restarted());
  QCOMPARE(catcher_->boxes.size(), 2);
  checkBadEntryMessage(catcher_->boxes.back(), kCommaMessage);
}

// Duration and step resize the buffer and leave the run as it was, finished included.
void TestUnit1Entry::durationAndStepLeaveRunState_data() {
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<qint64>("length");

  for (const char* state : {"running", "paused", "finished"}) {
    QTest::addRow("%s/longer-duration", state) << state << "Edit10"
                                               << "20" << qint64{1000};
    QTest::addRow("%s/finer-step", state) << state << "Edit11"
                                          << "0,01" << qint64{1080};
  }
}

void TestUnit1Entry::durationAndStepLeaveRunState() {
  QFETCH(QString, state);
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(qint64, length);
  form_->Button2Click();
  for (int i = 0; i < 3; ++i) form_->Timer1Timer();
  if (state == QLatin1String("paused")) form_->Button1Click();
  if (state == QLatin1String("finished")) {
    form_->Model.CurTime = form_->Model.Duration;
    form_->Timer1Timer();
  }
  const bool running = form_->Running;
  const bool ticking = form_->Timer1->isActive();
  const bool button = form_->Button1->isEnabled();
  const QString caption = form_->Button1->text();
  const MotionModel before = form_->Model;
  QCOMPARE(ticking, state == QLatin1String("running"));

  edit(FieldNamed(field))->setText(text);

  QCOMPARE(form_->Model.Trajectory.Length, length);
  checkRunKept(before);
  QCOMPARE(form_->Running, running);
  QCOMPARE(form_->Timer1->isActive(), ticking);
  QCOMPARE(form_->Button1->isEnabled(), button);
  QCOMPARE(form_->Button1->text(), caption);
  QVERIFY(catcher_->boxes.isEmpty());
}

// A capacity that rounds below zero: the new value stays in force, the buffer as it was.
void TestUnit1Entry::negativeCapacityKeepsBuffer_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("duration");
  QTest::addColumn<double>("step");

  QTest::newRow("negative-step") << "Edit11"
                                 << "-0,02" << 10.8 << -0.02;
  QTest::newRow("negative-duration") << "Edit10"
                                     << "-1" << -1.0 << 0.02;
}

void TestUnit1Entry::negativeCapacityKeepsBuffer() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(double, duration);
  QFETCH(double, step);
  form_->Button2Click();
  for (int i = 0; i < 4; ++i) form_->Timer1Timer();
  const MotionModel before = form_->Model;

  edit(FieldNamed(field))->setText(text);

  QCOMPARE(form_->Model.Duration, duration);
  QCOMPARE(form_->Model.TimeStep, step);
  QCOMPARE(form_->Model.Trajectory.Length, before.Trajectory.Length);
  checkRunKept(before);
  QCOMPARE(catcher_->boxes.size(), 1);
  checkBadEntryMessage(catcher_->boxes.front(), kCommaMessage);
}

// With the base centre chosen, height and half-angle still put the point on the surface.
void TestUnit1Entry::heightAndHalfAngleTreatPointAsSurfacePoint_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("depth");
  QTest::addColumn<double>("x");

  QTest::newRow("height-to-rim-at-percent") << "Edit2"
                                            << "60" << 60.0 << 21.83821;
  QTest::newRow("half-angle-off-the-axis") << "Edit3"
                                           << "30" << 30.0 << 17.32051;
}

void TestUnit1Entry::heightAndHalfAngleTreatPointAsSurfacePoint() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(double, depth);
  QFETCH(double, x);
  keyChoose(1);
  QCOMPARE(form_->Model.PointX, 0.0);
  finishRun();

  edit(FieldNamed(field))->setText(text);

  QCOMPARE(form_->Model.PointDepth, depth);
  QVERIFY2(std::abs(form_->Model.PointX - x) < 1e-5,
           qPrintable(QString::number(form_->Model.PointX)));
  QVERIFY(restarted());
}

// Each item of the point list: its rule, the four depth controls, the restart.
void TestUnit1Entry::pointListRulesAndDepthControls_data() {
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("to");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<double>("depth");
  QTest::addColumn<double>("x");

  QTest::newRow("contact-point-uses-float-radius") << 2 << 0 << false << 30.0 << 10.919107437;
  QTest::newRow("base-center") << 2 << 1 << false << 30.0 << 0.0;
  QTest::newRow("surface-point-at-percent") << 0 << 2 << true << 15.0 << 5.459554;
  QTest::newRow("no-selection-keeps-point-and-controls") << 2 << -1 << true << 15.0 << 5.459554;
}

void TestUnit1Entry::pointListRulesAndDepthControls() {
  QFETCH(int, from);
  QFETCH(int, to);
  QFETCH(bool, enabled);
  QFETCH(double, depth);
  QFETCH(double, x);
  form_->Edit1->setText(QStringLiteral("50"));
  keyChoose(from);
  finishRun();

  keyChoose(to);

  QCOMPARE(depthControlsEnabled(), enabled);
  QCOMPARE(form_->Model.PointDepth, depth);
  QVERIFY2(std::abs(form_->Model.PointX - x) < 1e-6,
           qPrintable(QString::number(form_->Model.PointX, 'g', 12)));
  QCOMPARE(form_->Model.PointZ, 30 - depth);
  QVERIFY(restarted());
  QVERIFY(catcher_->boxes.isEmpty());
}

// The third item while the percent is no number: the default error report, no change.
void TestUnit1Entry::surfaceItemWithBadPercentChangesNothing() {
  form_->Edit1->setText(QStringLiteral("x"));
  QCOMPARE(catcher_->boxes.size(), 1);
  const MotionModel before = form_->Model;
  finishRun();

  keyChoose(2);

  QCOMPARE(catcher_->boxes.size(), 2);
  const SeenBox& report = catcher_->boxes.back();
  QCOMPARE(report.title, kTitle);
  QCOMPARE(report.icon, QMessageBox::Critical);
  QVERIFY(report.onlyOk);
  QCOMPARE(report.text, QStringLiteral("'x' is not a valid floating point value."));
  QVERIFY(!depthControlsEnabled());
  QCOMPARE(form_->Model.PointDepth, before.PointDepth);
  QCOMPARE(form_->Model.PointX, before.PointX);
  QVERIFY(!restarted());
}

// The base centre chosen again with the mouse after a retyped height (which moved the
// point to the surface) puts the point back on the axis.
void TestUnit1Entry::rechosenItemRunsItsRuleAgain() {
  mouseChoose(1);
  QCOMPARE(form_->Model.PointX, 0.0);
  QTest::keyClick(form_->Edit2, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form_->Edit2, QStringLiteral("30"));
  QVERIFY(form_->Model.PointX > 10);  // on the base rim, at the percent of Edit1
  finishRun();

  mouseChoose(1);

  QCOMPARE(form_->Model.PointX, 0.0);
  QCOMPARE(form_->Model.PointDepth, 30.0);
  QVERIFY(restarted());
  QVERIFY(catcher_->boxes.isEmpty());
}

// The surface item chosen again while the percent is no number: the default error report.
void TestUnit1Entry::rechosenSurfaceItemReportsBadPercent() {
  mouseChoose(2);
  QVERIFY(depthControlsEnabled());
  form_->Edit1->setText(QStringLiteral("x"));
  QCOMPARE(catcher_->boxes.size(), 1);

  mouseChoose(2);

  QCOMPARE(catcher_->boxes.size(), 2);
  QCOMPARE(catcher_->boxes.back().icon, QMessageBox::Critical);
  QCOMPARE(catcher_->boxes.back().text, QStringLiteral("'x' is not a valid floating point value."));
  QVERIFY(depthControlsEnabled());
}

// The program changing the item runs no rule and no restart.
void TestUnit1Entry::itemSetByProgramIsSilent() {
  finishRun();
  form_->ComboBox1->setCurrentIndex(2);
  QVERIFY(!depthControlsEnabled());
  QCOMPARE(form_->Model.CurTime, kFinishedAt);
}

// Opening and closing the list without a choice restarts the run.
void TestUnit1Entry::closeUpWithoutChoiceRestarts() {
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  form_->Timer1->stop();
  finishRun();

  form_->ComboBox1->showPopup();
  form_->ComboBox1->hidePopup();

  QCOMPARE(form_->ComboBox1->currentIndex(), 0);
  QVERIFY(restarted());
}

// The spinner writes whole positions from 0 to 100 into the percent, each a change.
void TestUnit1Entry::spinnerStepsPercentWithinLimits() {
  QCOMPARE(form_->UpDown1->associate(), form_->Edit1);
  QCOMPARE(form_->UpDown1->geometry().left(), form_->Edit1->geometry().right() + 1);
  QCOMPARE(form_->UpDown1->minimum(), 0);
  QCOMPARE(form_->UpDown1->maximum(), 100);
  QTest::keyClick(form_->Edit1, Qt::Key_Down);
  QCOMPARE(form_->Edit1->text(), QStringLiteral("100"));  // disabled: no step

  keyChoose(2);
  recordChanges(FieldNamed(QStringLiteral("Edit1")));
  QTest::keyClick(form_->Edit1, Qt::Key_Up);
  QVERIFY(changes_.isEmpty());  // already at the top: the text stays the same...
  QVERIFY(restarted());         // ...but is written again, a change of Edit1 all the same

  QTest::keyClick(form_->Edit1, Qt::Key_Down);
  QTest::keyClick(form_->Edit1, Qt::Key_Down);
  QCOMPARE(changes_.size(), 2);
  QCOMPARE(changes_.back().text, QStringLiteral("98"));
  QCOMPARE(changes_.back().value, 98 * 30 / 100.0);
  QVERIFY(changes_.back().restarted);

  form_->Edit1->setText(QStringLiteral("1"));
  QTest::keyClick(form_->Edit1, Qt::Key_Down);
  QTest::keyClick(form_->Edit1, Qt::Key_Down);
  QCOMPARE(form_->Edit1->text(), QStringLiteral("0"));
  QCOMPARE(form_->Model.PointDepth, 0.0);
  QCOMPARE(form_->Model.PointX, 0.0);
  QVERIFY(catcher_->boxes.isEmpty());
}

void TestUnit1Entry::spinnerAtLimitRestarts_data() {
  QTest::addColumn<QString>("percent");
  QTest::addColumn<bool>("up");
  QTest::addColumn<bool>("withMouse");

  QTest::newRow("up-arrow-clicked-at-100") << "100" << true << true;
  QTest::newRow("down-arrow-clicked-at-0") << "0" << false << true;
  QTest::newRow("up-key-at-100") << "100" << true << false;
  QTest::newRow("down-key-at-0") << "0" << false << false;
}

// A step that the limit stops still rewrites Edit1: its rule runs and the run restarts.
void TestUnit1Entry::spinnerAtLimitRestarts() {
  QFETCH(QString, percent);
  QFETCH(bool, up);
  QFETCH(bool, withMouse);
  keyChoose(2);
  form_->Edit1->setText(percent);
  form_->Model.PointDepth = -1;  // a depth no rule gives, so the rule's own shows
  finishRun();

  if (withMouse) {
    platform::TUpDown* spinner = form_->UpDown1;
    const QPoint arrow(spinner->width() / 2, up ? 2 : spinner->height() - 3);
    QTest::mouseClick(spinner, Qt::LeftButton, {}, arrow);
  } else {
    QTest::keyClick(form_->Edit1, up ? Qt::Key_Up : Qt::Key_Down);
  }

  QCOMPARE(form_->Edit1->text(), percent);
  QCOMPARE(form_->Model.PointDepth, percent.toDouble() * 30 / 100);
  QVERIFY(restarted());
  QVERIFY(catcher_->boxes.isEmpty());
}

// Random edits of every field with hostile texts, point-list choices, buttons and ticks:
// nothing crashes or hangs, and the trajectory stays within its storage.
void TestUnit1Entry::randomHostileEditsStayInBounds() {
  std::mt19937 random(20261222);
  const QString longDigits(10000, QLatin1Char('7'));
  const QStringList hostile = {"",
                               "-",
                               "+",
                               ",",
                               "e",
                               "1e",
                               "1e+",
                               "--1",
                               "1,,5",
                               "1.5",
                               "1 000",
                               "NaN",
                               "nan",
                               "INF",
                               "-Infinity",
                               "0",
                               "-0",
                               "0,0",
                               "-1",
                               "-0,02",
                               "1e4932",
                               "1e4933",
                               "-1e4933",
                               "1e-4950",
                               "1e-5000",
                               "9e99999",
                               "1e308",
                               "1e-308",
                               "1e38",
                               "3,4e39",
                               "90",
                               "-90",
                               "180",
                               "1e19",
                               "0x10",
                               "\t1",
                               "１",
                               "٣",
                               "1e3",
                               "  2 ",
                               longDigits,
                               "0," + longDigits,
                               longDigits + "e-9990",
                               "1e" + longDigits,
                               QString(10000, QLatin1Char(' ')),
                               QString(10000, QLatin1Char('x'))};
  const QString keys = QStringLiteral("0123456789,.-+eE x\b");
  QLineEdit* const fields[] = {form_->Edit2, form_->Edit3,  form_->Edit25,
                               form_->Edit1, form_->Edit4,  form_->Edit6,
                               form_->Edit8, form_->Edit10, form_->Edit11};
  auto pick = [&random](auto size) {
    return std::uniform_int_distribution<qsizetype>(0, size - 1)(random);
  };

  constexpr int kEdits = 2400;
  int ticks = 0;
  for (int i = 0; i < kEdits; ++i) {
    QLineEdit* field = fields[pick(std::size(fields))];
    switch (pick(8)) {
      case 0:
      case 1:
      case 2:
        field->setText(hostile[pick(hostile.size())]);
        break;
      case 3:
      case 4: {
        const QChar key = keys[pick(keys.size())];
        if (key == QLatin1Char('\b')) {
          QTest::keyClick(field, Qt::Key_Backspace);
        } else {
          QTest::keyClicks(field, QString(key));
        }
        break;
      }
      case 5:
        keyChoose(static_cast<int>(pick(4)) - 1);
        break;
      case 6:
        form_->ComboBox1CloseUp();
        break;
      default: {
        QPushButton* const buttons[] = {form_->Button1, form_->Button2, form_->Button3};
        buttons[pick(std::size(buttons))]->click();
        break;
      }
    }
    form_->Timer1->stop();
    // Ticks come only while the run is running.
    for (int k = 0; k < 3 && form_->Running && form_->Button1->isEnabled(); ++k, ++ticks) {
      form_->Timer1Timer();
    }

    const MotionModel& model = form_->Model;
    QVERIFY(model.TrajCount() >= 1);
    QCOMPARE(static_cast<qsizetype>(model.Trajectory.Entries.size()), model.TrajCount());
    QVERIFY(model.Trajectory.Length >= 0);
    QVERIFY(model.Trajectory.Entries.capacity() <= std::size_t{1} << 20);
    melovir::CurrentPosition(model);
  }
  qInfo("%d edits, %d ticks, %lld boxes", kEdits, ticks,
        static_cast<long long>(catcher_->boxes.size()));
}

QTEST_MAIN(TestUnit1Entry)
#include "test_Unit1_entry.moc"
