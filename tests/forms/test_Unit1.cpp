// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its control tree as laid out, the focus order, and the run of the
// animation with its results panel (run states, first and last tick, trajectory kept whole
// across a pause and inside its storage whatever the capacity does).
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "forms/Unit1.h"
#include "model/motion_model.h"
#include "platform/close_up_combo_box.h"
#include "platform/group_box_style.h"
#include "platform/locale_numbers.h"
#include "platform/up_down.h"
#include "reference_motion.h"
#include "view/scene_view.h"

namespace {

// The text a control shows: caption, title, field text or selected item.
QString ShownText(const QWidget* control) {
  if (auto* box = qobject_cast<const QGroupBox*>(control)) return box->title();
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  return {};
}

// Whether the control's caption is shown whole: a label's text inside its parent and clear
// of every other control; a button's or box's caption within its own width.
bool CaptionFits(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) {
    const QWidget* parent = label->parentWidget();
    if (label->width() < label->sizeHint().width()) return false;
    if (label->geometry().right() >= parent->width()) return false;
    for (const QObject* child : parent->children()) {
      auto* sibling = qobject_cast<const QWidget*>(child);
      if (sibling == nullptr || sibling == label || qobject_cast<const QLabel*>(sibling)) continue;
      if (label->geometry().intersects(sibling->geometry())) return false;
    }
    return true;
  }
  if (auto* box = qobject_cast<const QGroupBox*>(control)) {
    return box->fontMetrics().horizontalAdvance(box->title()) + 8 <= box->width();
  }
  if (auto* check = qobject_cast<const QAbstractButton*>(control); check && check->isCheckable()) {
    // The caption's room: the control less its indicator and spacing.
    QStyleOptionButton option;
    option.initFrom(check);
    const bool radio = qobject_cast<const QRadioButton*>(check) != nullptr;
    const QRect room = check->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, check);
    return check->fontMetrics().horizontalAdvance(check->text()) <= room.width();
  }
  if (qobject_cast<const QAbstractButton*>(control)) {
    return control->sizeHint().width() <= control->width();
  }
  return true;
}

// The run state as the window shows it.
struct RunState {
  bool running;
  bool timerEnabled;
  bool button1Enabled;
  QString button1Caption;
  friend bool operator==(const RunState&, const RunState&) = default;
};

const RunState kRunning{true, true, true, QStringLiteral("Остановить")};
const RunState kPaused{false, false, true, QStringLiteral("Запустить")};
const RunState kFinished{true, false, false, QStringLiteral("Остановить")};

RunState StateOf(const TForm1& form) {
  return {form.Running, form.Timer1->isActive(), form.Button1->isEnabled(), form.Button1->text()};
}

char* Describe(const RunState& state) {
  return QTest::toString(QStringLiteral("Running=%1 timer=%2 Button1=%3 \"%4\"")
                             .arg(state.running)
                             .arg(state.timerEnabled)
                             .arg(state.button1Enabled)
                             .arg(state.button1Caption));
}

// Ticks until the run finishes; the number of steps made, or -1 past the limit.
int RunToEnd(TForm1& form, int limit = 100000) {
  const int before = form.Model.TrajCount();
  for (int tick = 0; tick < limit && form.Timer1->isActive(); ++tick) form.Timer1Timer();
  return form.Timer1->isActive() ? -1 : form.Model.TrajCount() - before;
}

}  // namespace

class TestUnit1 : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void controlTree_data();
  void controlTree();
  void windowAsLaidOut();
  void groupBoxCaptionsOnFrameLines();
  void screenReadersHearCaptions_data();
  void screenReadersHearCaptions();
  void focusOrderOnActivation();
  void clickOffTheViewKeepsFocus_data();
  void clickOffTheViewKeepsFocus();

  void firstTickShowsTime();
  void defaultRunFinishes();
  void runStates_data();
  void runStates();
  void restartStartsFromOrigin();
  void defaultsLeaveFieldsAlone();
  void pauseKeepsTrajectoryWhole();
  void enterPressesFocusedButton();
  void finishedRunKeepsFocusWithButton1_data();
  void finishedRunKeepsFocusWithButton1();
  void viewClickAfterFinishGivesKeysToView();
  void trajectoryStaysInStorage_data();
  void trajectoryStaysInStorage();
  void exitButtonCloses();

 private:
  // Shows the window, puts the focus on Button1 and lets the run end.
  void finishWithButton1Focused();

  std::unique_ptr<TForm1> form_;
};

void TestUnit1::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  form_ = std::make_unique<TForm1>();
}

void TestUnit1::cleanup() {
  form_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
  }
}

void TestUnit1::controlTree_data() {
  QTest::addColumn<QString>("parent");
  QTest::addColumn<QString>("className");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QRect>("geometry");  // a label's has no size: it sizes itself
  QTest::addColumn<bool>("enabled");

  const auto row = [](const char* name, const char* parent, const char* className, const char* text,
                      QRect geometry, bool enabled = true) {
    QTest::newRow(name) << QString::fromUtf8(parent) << QString::fromUtf8(className)
                        << QString::fromUtf8(text) << geometry << enabled;
  };
  const char* box = "QGroupBox";
  const char* label = "QLabel";
  const char* edit = "QLineEdit";
  const char* button = "QPushButton";

  row("GroupBox1", "ClientArea", box, "Настройка", {0, 0, 249, 684});
  row("GroupBox2", "ClientArea", box, "Управление и результаты", {806, 0, 166, 684});
  row("GroupBox3", "GroupBox1", box, "Параметры объектов", {4, 24, 239, 201});
  row("GroupBox7", "GroupBox1", box, "Выберите точку на подвижном конусе", {4, 231, 239, 117});
  row("GroupBox4", "GroupBox1", box, "Уравнение движения", {4, 354, 239, 143});
  row("GroupBox6", "GroupBox1", box, "Время", {4, 503, 239, 74});
  row("CheckBox1", "GroupBox1", "QCheckBox", "Отображать линии траектории", {17, 583, 182, 17});
  row("CheckBox2", "GroupBox1", "QCheckBox", "Отображать точки траектории", {17, 606, 183, 17});
  row("Image1", "GroupBox1", label, "", {14, 629, 157, 40});

  row("Label1", "GroupBox3", label, "Высота подвижного конуса:", {13, 28, 0, 0});
  row("Edit2", "GroupBox3", edit, "30", {168, 24, 56, 21});
  row("Label2", "GroupBox3", label, "Половина угла  при вершине ", {13, 67, 0, 0});
  row("Label3", "GroupBox3", label, "подвижного конуса:", {13, 86, 0, 0});
  row("Edit3", "GroupBox3", edit, "20", {168, 82, 57, 21});
  row("Label29", "GroupBox3", label, "Угол наклона образующей  ", {13, 125, 0, 0});
  row("Label30", "GroupBox3", label, "неподвижного конуса к ", {13, 144, 0, 0});
  row("Label38", "GroupBox3", label, "горизонтальной плоскости: ", {13, 163, 0, 0});
  row("Edit25", "GroupBox3", edit, "50", {168, 159, 57, 21});

  row("ComboBox1", "GroupBox7", "platform::TCloseUpComboBox", "точка контакта на основании",
      {13, 26, 212, 21});
  row("Label6", "GroupBox7", label, "Удаленность точки от вершины конуса", {13, 62, 0, 0}, false);
  row("Label7", "GroupBox7", label, "(в % от высоты)", {15, 81, 0, 0}, false);
  row("Edit1", "GroupBox7", edit, "100", {168, 81, 44, 21}, false);
  row("UpDown1", "GroupBox7", "platform::TUpDown", "", {212, 81, 16, 21}, false);

  row("Label34", "GroupBox4", label, "Угол поворота подвижного конуса вокруг", {13, 32, 0, 0});
  row("Label9", "GroupBox4", label, "своей оси:", {13, 48, 0, 0});
  row("Label27", "GroupBox4", label, "fi = A*t + B*t^n", {138, 51, 0, 0});
  row("Label26", "GroupBox4", label, "Коэффициенты уравнеия:", {15, 81, 0, 0});
  row("Label4", "GroupBox4", label, "A:", {20, 112, 0, 0});
  row("Edit4", "GroupBox4", edit, "1", {36, 108, 32, 21});
  row("Label5", "GroupBox4", label, "B:", {98, 111, 0, 0});
  row("Edit6", "GroupBox4", edit, "3", {114, 108, 32, 21});
  row("Label8", "GroupBox4", label, "n:", {176, 112, 0, 0});
  row("Edit8", "GroupBox4", edit, "2", {192, 108, 32, 21});

  row("Label10", "GroupBox6", label, "Длительность:", {13, 23, 0, 0});
  row("Edit10", "GroupBox6", edit, "10,8", {125, 19, 98, 21});
  row("Label11", "GroupBox6", label, "Дельта t:", {42, 46, 0, 0});
  row("Edit11", "GroupBox6", edit, "0,02", {125, 42, 96, 21});

  row("GroupBox10", "GroupBox2", box, "Текущее время", {4, 24, 160, 49});
  row("GroupBox9", "GroupBox2", box, "Характеристики точки ", {4, 79, 160, 368});
  row("GroupBox8", "GroupBox2", box, "Запуск и остановка", {4, 453, 160, 170});
  row("RadioButton1", "GroupBox2", "QRadioButton", "Вращение сцены", {16, 632, 113, 17});
  row("RadioButton2", "GroupBox2", "QRadioButton", "Перемещение сцены", {16, 655, 129, 17});
  row("Edit12", "GroupBox10", edit, "Edit12", {64, 19, 80, 21});

  row("Label35", "GroupBox9", label, "Координаты", {16, 23, 0, 0});
  row("Label36", "GroupBox9", label, "Скорость:", {16, 121, 0, 0});
  row("Label37", "GroupBox9", label, "Ускорение", {16, 241, 0, 0});
  row("Label13", "GroupBox9", label, "x:", {34, 46, 0, 0});
  row("Edit13", "GroupBox9", edit, "Edit13", {64, 42, 80, 21});
  row("Label14", "GroupBox9", label, "y:", {34, 70, 0, 0});
  row("Edit14", "GroupBox9", edit, "Edit14", {64, 66, 80, 21});
  row("Label15", "GroupBox9", label, "z:", {34, 94, 0, 0});
  row("Edit15", "GroupBox9", edit, "Edit15", {64, 90, 80, 21});
  row("Label16", "GroupBox9", label, "x_t:", {32, 144, 0, 0});
  row("Edit16", "GroupBox9", edit, "Edit16", {64, 140, 80, 21});
  row("Label17", "GroupBox9", label, "y_t:", {32, 170, 0, 0});
  row("Edit17", "GroupBox9", edit, "Edit17", {64, 164, 80, 21});
  row("Label18", "GroupBox9", label, "z_t:", {32, 192, 0, 0});
  row("Edit18", "GroupBox9", edit, "Edit18", {64, 188, 80, 21});
  row("Label22", "GroupBox9", label, "Модуль:", {8, 216, 0, 0});
  row("Edit22", "GroupBox9", edit, "Edit22", {64, 212, 80, 21});
  row("Label19", "GroupBox9", label, "x_tt:", {30, 266, 0, 0});
  row("Edit19", "GroupBox9", edit, "Edit19", {64, 262, 80, 21});
  row("Label20", "GroupBox9", label, "y_tt:", {30, 290, 0, 0});
  row("Edit20", "GroupBox9", edit, "Edit20", {64, 286, 80, 21});
  row("Label21", "GroupBox9", label, "z_tt:", {30, 314, 0, 0});
  row("Edit21", "GroupBox9", edit, "Edit21", {64, 310, 80, 21});
  row("Label23", "GroupBox9", label, "Модуль:", {8, 338, 0, 0});
  row("Edit23", "GroupBox9", edit, "Edit23", {64, 334, 80, 21});

  row("Button1", "GroupBox8", button, "Остановить", {10, 31, 137, 25});
  row("Button2", "GroupBox8", button, "Запустить сначала", {10, 62, 137, 25});
  row("Button3", "GroupBox8", button, "Значения по умолчанию", {10, 93, 137, 25});
  row("Button4", "GroupBox8", button, "Выход", {10, 124, 137, 25});
}

// Every control: kind, parent, text, place and enabled state as laid out, caption whole.
void TestUnit1::controlTree() {
  QFETCH(QString, parent);
  QFETCH(QString, className);
  QFETCH(QString, text);
  QFETCH(QRect, geometry);
  QFETCH(bool, enabled);

  const QString name = QString::fromUtf8(QTest::currentDataTag());
  const auto* control = form_->findChild<QWidget*>(name);
  QVERIFY(control != nullptr);
  QCOMPARE(QString::fromUtf8(control->metaObject()->className()), className);
  QCOMPARE(control->parentWidget()->objectName(), parent);
  QCOMPARE(ShownText(control), text);
  if (geometry.isEmpty()) {
    QCOMPARE(control->pos(), geometry.topLeft());
  } else {
    QCOMPARE(control->geometry(), geometry);
  }
  QCOMPARE(control->isEnabled(), enabled);
  QVERIFY(CaptionFits(control));
}

// Caption, client area, menu, fonts, list items, checked states, timer.
void TestUnit1::windowAsLaidOut() {
  QCOMPARE(form_->windowTitle(), QStringLiteral("Качение конуса по конусу (без проскальзывания)"));
  QCOMPARE(form_->centralWidget()->size(), QSize(972, 684));
  QCOMPARE(form_->pos(), QPoint(20, 20));
  QCOMPARE(form_->font().pixelSize(), 11);
  QCOMPARE(form_->Label34->font().pixelSize(), 8);
  QVERIFY(form_->Label27->font().bold());
  for (const QLabel* heading : {form_->Label35, form_->Label36, form_->Label37}) {
    QVERIFY(heading->font().bold() && heading->font().underline());
  }

  QCOMPARE(form_->menuBar(), form_->MainMenu1);
  QCOMPARE(form_->N1->title(), QStringLiteral("Справка"));
  QCOMPARE(form_->N1->actions(), (QList<QAction*>{form_->N2, form_->N3, form_->N4}));
  QCOMPARE(form_->N2->text(), QStringLiteral("Описание задачи"));
  QCOMPARE(form_->N3->text(), QStringLiteral("Управление настройками"));
  QCOMPARE(form_->N4->text(), QStringLiteral("О программе..."));

  QCOMPARE(form_->ComboBox1->count(), 3);
  QCOMPARE(form_->ComboBox1->itemText(1), QStringLiteral("центр основания"));
  QCOMPARE(form_->ComboBox1->itemText(2), QStringLiteral("любая на поверхности конуса"));
  QCOMPARE(form_->ComboBox1->currentIndex(), 0);
  QCOMPARE(form_->UpDown1->associate(), form_->Edit1);
  QCOMPARE(form_->UpDown1->position(), 100);
  QVERIFY(form_->CheckBox1->isChecked() && form_->CheckBox2->isChecked());
  QVERIFY(form_->RadioButton1->isChecked() && !form_->RadioButton2->isChecked());
  QVERIFY(!form_->Image1->pixmap().isNull());

  QCOMPARE(form_->Timer1->interval(), 100);
  QVERIFY(form_->Timer1->isActive());
  QVERIFY(StateOf(*form_) == kRunning);
}

// Every group box has its caption on its frame's top line; each control in it lies clear
// inside the frame, below that line's two pixels.
void TestUnit1::groupBoxCaptionsOnFrameLines() {
  const QList<QGroupBox*> boxes = form_->findChildren<QGroupBox*>();
  QCOMPARE(boxes.size(), 9);
  for (const QGroupBox* box : boxes) {
    QVERIFY2(qobject_cast<const platform::TGroupBoxStyle*>(box->style()),
             qPrintable(box->objectName()));
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    const QRect frame =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
    const QRect caption =
        box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    QVERIFY(std::abs(caption.center().y() - frame.top()) <= 1);  // through the caption's middle
    QVERIFY(caption.left() > 0);
    const QRect inside = frame.adjusted(2, 2, -2, -2);
    for (const QWidget* control : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      QVERIFY2(inside.contains(control->geometry()),
               qPrintable(box->objectName() + u' ' + control->objectName()));
    }
  }
}

void TestUnit1::screenReadersHearCaptions_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<QString>("name");
  const auto row = [](const char* control, const char* name) {
    QTest::newRow(control) << QString::fromLatin1(control) << QString::fromUtf8(name);
  };
  row("Edit2", "Высота подвижного конуса:");
  row("Edit3", "Половина угла при вершине подвижного конуса:");
  row("Edit25", "Угол наклона образующей неподвижного конуса к горизонтальной плоскости:");
  row("ComboBox1", "Выберите точку на подвижном конусе");
  row("Edit1", "Удаленность точки от вершины конуса (в % от высоты)");
  row("UpDown1", "Удаленность точки от вершины конуса (в % от высоты)");
  row("Edit4", "A:");
  row("Edit6", "B:");
  row("Edit8", "n:");
  row("Edit10", "Длительность:");
  row("Edit11", "Дельта t:");
  row("Edit12", "Текущее время");
  row("Edit13", "x:");
  row("Edit14", "y:");
  row("Edit15", "z:");
  row("Edit16", "x_t:");
  row("Edit17", "y_t:");
  row("Edit18", "z_t:");
  row("Edit22", "Скорость: Модуль:");
  row("Edit19", "x_tt:");
  row("Edit20", "y_tt:");
  row("Edit21", "z_tt:");
  row("Edit23", "Ускорение Модуль:");
  row("GroupBox1", "Настройка");
  row("GroupBox3", "Параметры объектов");
  row("GroupBox7", "Выберите точку на подвижном конусе");
  row("GroupBox9", "Характеристики точки");
  row("GroupBox8", "Запуск и остановка");
}

// Through the accessibility interface each control, group boxes included, is named by its
// own caption, not by the title of the group box it sits in.
void TestUnit1::screenReadersHearCaptions() {
  QFETCH(QString, control);
  QFETCH(QString, name);
  QWidget* widget = form_->findChild<QWidget*>(control);
  QVERIFY(widget != nullptr);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  QVERIFY(accessible != nullptr);
  QString heard = accessible->text(QAccessible::Name);
  // On Linux a list's name is its current item; its caption comes by the labelling relation.
  if (accessible->role() == QAccessible::ComboBox && heard != name) {
    const auto labels = accessible->relations(QAccessible::Label);
    QVERIFY(!labels.isEmpty());
    heard = labels.front().first->text(QAccessible::Name);
  }
  QCOMPARE(heard, name);
}

// Activation puts the focus in Edit2; Tab visits the focusable controls in the laid-out
// order, skipping the disabled Edit1 and the unchecked radio button, and comes round.
void TestUnit1::focusOrderOnActivation() {
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  QTRY_COMPARE(QApplication::focusWidget(), form_->Edit2);

  const QStringList expected = {
      "Edit3",     "Edit25",    "Edit6",     "Edit4",   "Edit8",   "Edit10",       "Edit11",
      "ComboBox1", "CheckBox1", "CheckBox2", "Button1", "Button2", "Button3",      "Button4",
      "Edit13",    "Edit14",    "Edit15",    "Edit16",  "Edit17",  "Edit18",       "Edit19",
      "Edit20",    "Edit21",    "Edit22",    "Edit23",  "Edit12",  "RadioButton1", "Edit2",
  };
  QStringList visited;
  for (qsizetype k = 0; k < expected.size(); ++k) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  QCOMPARE(visited, expected);
  form_->close();
}

void TestUnit1::clickOffTheViewKeepsFocus_data() {
  QTest::addColumn<QString>("target");
  QTest::addColumn<QPoint>("position");
  QTest::newRow("label") << "Label1" << QPoint(3, 3);
  QTest::newRow("settings-panel-below-its-boxes") << "GroupBox1" << QPoint(100, 680);
  QTest::newRow("group-box-caption") << "GroupBox3" << QPoint(20, 5);
  QTest::newRow("legend-image") << "Image1" << QPoint(3, 3);
  QTest::newRow("results-panel") << "GroupBox2" << QPoint(80, 680);
  QTest::newRow("menu-bar-beyond-its-menu") << "MainMenu1" << QPoint(600, 5);
}

// A click on a panel, a label, the legend or the menu bar leaves the focus in the entry
// field: its keys stay its own, and Esc does not close the window.
void TestUnit1::clickOffTheViewKeepsFocus() {
  QFETCH(QString, target);
  QFETCH(QPoint, position);
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  QTRY_COMPARE(QApplication::focusWidget(), form_->Edit2);

  QTest::mouseClick(form_->findChild<QWidget*>(target), Qt::LeftButton, {}, position);
  QCOMPARE(QApplication::focusWidget(), form_->Edit2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QVERIFY(form_->isVisible());
  form_->close();
}

// The run is under way at creation: the first tick of the timer writes the time 0,0200;
// until then the result fields show their own names.
void TestUnit1::firstTickShowsTime() {
  const QLineEdit* results[] = {form_->Edit12, form_->Edit13, form_->Edit18, form_->Edit23};
  for (const QLineEdit* field : results) QCOMPARE(field->text(), field->objectName());

  QString afterFirstTick;
  connect(form_->Timer1, &QTimer::timeout, this, [&] {
    if (afterFirstTick.isEmpty()) afterFirstTick = form_->Edit12->text();
  });
  QTRY_VERIFY_WITH_TIMEOUT(!afterFirstTick.isEmpty(), 2000);
  QCOMPARE(afterFirstTick, QStringLiteral("0,0200"));
}

// 541 steps; then the time shows 10,8200 and Button1 is disabled, still reading "Остановить".
// The coordinates are the stored entry's, the rest the step's values, in the fixed format.
void TestUnit1::defaultRunFinishes() {
  QCOMPARE(RunToEnd(*form_), 541);
  QVERIFY2(StateOf(*form_) == kFinished, Describe(StateOf(*form_)));
  QCOMPARE(form_->Edit12->text(), QStringLiteral("10,8200"));

  // The state at the last step's time, 10.819999999999858, as the textbook's formulas give it.
  const reference::State last = reference::DefaultRunAt(10.819999999999858);
  QVERIFY(reference::Shows(form_->Edit13->text(), last.position[0]));
  QVERIFY(reference::Shows(form_->Edit15->text(), last.position[2]));
  QVERIFY(reference::Shows(form_->Edit16->text(), last.velocity[0]));
  QVERIFY(reference::Shows(form_->Edit22->text(), reference::Norm(last.velocity)));
  QVERIFY(reference::Shows(form_->Edit21->text(), last.acceleration[2]));
  QVERIFY(reference::Shows(form_->Edit23->text(), reference::Norm(last.acceleration)));
  QVERIFY(form_->Edit16->text().contains(u','));

  // Further ticks change nothing.
  form_->Timer1Timer();
  QCOMPARE(form_->Model.TrajCount(), 542);
}

void TestUnit1::runStates_data() {
  QTest::addColumn<int>("from");  // index into kStates
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("to");

  QTest::newRow("running-pause") << 0 << "Button1" << 1;
  QTest::newRow("paused-resume") << 1 << "Button1" << 0;
  QTest::newRow("finished-button1-disabled") << 2 << "Button1" << 2;
  QTest::newRow("running-restart") << 0 << "Button2" << 0;
  QTest::newRow("paused-restart") << 1 << "Button2" << 0;
  QTest::newRow("finished-restart") << 2 << "Button2" << 0;
  QTest::newRow("running-defaults") << 0 << "Button3" << 0;
  QTest::newRow("paused-defaults") << 1 << "Button3" << 0;
  QTest::newRow("finished-defaults") << 2 << "Button3" << 0;
}

// The transitions of the three run states under the three run buttons; a restart and the
// defaults begin the run again at time 0.
void TestUnit1::runStates() {
  QFETCH(int, from);
  QFETCH(QString, button);
  QFETCH(int, to);
  const RunState kStates[] = {kRunning, kPaused, kFinished};

  for (int k = 0; k < 5; ++k) form_->Timer1Timer();
  if (kStates[from] == kPaused) form_->Button1->click();
  if (kStates[from] == kFinished) {
    form_->Model.CurTime = form_->Model.Duration;
    form_->Timer1Timer();
  }
  QVERIFY2(StateOf(*form_) == kStates[from], Describe(StateOf(*form_)));

  form_->findChild<QPushButton*>(button)->click();
  QVERIFY2(StateOf(*form_) == kStates[to], Describe(StateOf(*form_)));
  const bool restarted = button != "Button1";
  QCOMPARE(form_->Model.CurTime == 0.0, restarted);
  QCOMPARE(form_->Model.TrajCount() == 1, restarted);
}

// After a restart the run begins again at time 0 from an origin entry, not the start marker.
void TestUnit1::restartStartsFromOrigin() {
  for (int k = 0; k < 20; ++k) form_->Timer1Timer();
  form_->Button2->click();
  QCOMPARE(form_->Model.TrajCount(), 1);
  QCOMPARE(melovir::TrajectoryEntry(form_->Model, 0), (melovir::TPoint3{0, 0, 0}));
  QCOMPARE(form_->Model.FiDeg, 0.0f);
  form_->Timer1Timer();
  QCOMPARE(form_->Edit12->text(), QStringLiteral("0,0200"));
  QCOMPARE(form_->Model.TrajCount(), 2);
}

// Defaults restore the model and restart, but the entry fields keep what they show.
void TestUnit1::defaultsLeaveFieldsAlone() {
  form_->Model.ConeHeight = 45;
  form_->Model.CoefB = 7;
  for (int k = 0; k < 3; ++k) form_->Timer1Timer();
  form_->Button3->click();
  QCOMPARE(form_->Model.ConeHeight, 30.0f);
  QCOMPARE(form_->Model.CoefB, 3.0);
  QCOMPARE(form_->Edit2->text(), QStringLiteral("30"));
  QCOMPARE(form_->Model.TrajCount(), 1);
  QVERIFY(StateOf(*form_) == kRunning);
}

// A pause stops the ticks; resuming goes on from the same time with no entry lost or
// repeated: the trajectory equals an uninterrupted run of the same length.
void TestUnit1::pauseKeepsTrajectoryWhole() {
  for (int k = 0; k < 4; ++k) form_->Timer1Timer();
  form_->Button1->click();
  QTest::qWait(350);
  QCOMPARE(form_->Model.TrajCount(), 5);
  form_->Button1->click();
  QTRY_VERIFY_WITH_TIMEOUT(form_->Model.TrajCount() >= 8, 3000);
  form_->Button1->click();

  // Entry k is the point at the k-th step's time, 0.02 added k times.
  const int steps = form_->Model.TrajCount() - 1;
  double t = 0;
  for (int k = 1; k <= steps; ++k) {
    t += 0.02;
    QVERIFY2(reference::EntryIsAt(melovir::TrajectoryEntry(form_->Model, k),
                                  reference::DefaultRunAt(t).position),
             qPrintable(QString::number(k)));
  }
  QCOMPARE(form_->Model.CurTime, t);
}

// Enter, from either key, presses the push button that holds the focus, and only that one.
void TestUnit1::enterPressesFocusedButton() {
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  form_->Button1->setFocus();
  QTest::keyClick(form_->Button1, Qt::Key_Return);
  QVERIFY2(StateOf(*form_) == kPaused, Describe(StateOf(*form_)));
  QTest::keyClick(form_->Button1, Qt::Key_Enter);
  QVERIFY2(StateOf(*form_) == kRunning, Describe(StateOf(*form_)));

  form_->Edit10->setFocus();
  QTest::keyClick(form_->Edit10, Qt::Key_Return);
  QVERIFY(StateOf(*form_) == kRunning);
  form_->Button4->setFocus();
  QTest::keyClick(form_->Button4, Qt::Key_Return);
  QVERIFY(!form_->isVisible());
}

void TestUnit1::finishWithButton1Focused() {
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  form_->Button1->setFocus();
  form_->Model.CurTime = form_->Model.Duration;
  form_->Timer1Timer();
}

void TestUnit1::finishedRunKeepsFocusWithButton1_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("focus");  // where the focus is after the key

  const Qt::KeyboardModifiers none;
  QTest::newRow("return-presses-nothing") << int{Qt::Key_Return} << none << "Form1";
  QTest::newRow("enter-presses-nothing") << int{Qt::Key_Enter} << none << "Form1";
  QTest::newRow("space-presses-nothing") << int{Qt::Key_Space} << none << "Form1";
  QTest::newRow("escape-does-not-close") << int{Qt::Key_Escape} << none << "Form1";
  QTest::newRow("home-does-not-turn-the-view") << int{Qt::Key_Home} << none << "Form1";
  QTest::newRow("tab-goes-on-from-button1") << int{Qt::Key_Tab} << none << "Button2";
  QTest::newRow("shift-tab-goes-back-from-button1")
      << int{Qt::Key_Tab} << Qt::KeyboardModifiers(Qt::ShiftModifier) << "CheckBox2";
}

// A run ending while Button1 holds the focus leaves the focus with it in effect: keys do
// nothing (none presses Button2), and Tab goes on from Button1.
void TestUnit1::finishedRunKeepsFocusWithButton1() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, focus);
  finishWithButton1Focused();
  QVERIFY2(StateOf(*form_) == kFinished, Describe(StateOf(*form_)));
  const bool silhouetteNext = form_->Frame.SilhouetteNext;
  const float spinZ = form_->Frame.FSpinZ;

  QTest::keyClick(form_->windowHandle(), static_cast<Qt::Key>(key), modifiers);

  QVERIFY(QApplication::focusWidget() != nullptr);
  QCOMPARE(QApplication::focusWidget()->objectName(), focus);
  QVERIFY2(StateOf(*form_) == kFinished, Describe(StateOf(*form_)));
  QCOMPARE(form_->Model.CurTime, form_->Model.Duration);
  QVERIFY(form_->isVisible());
  QCOMPARE(form_->Frame.SilhouetteNext, silhouetteNext);
  QCOMPARE(form_->Frame.FSpinZ, spinZ);
  form_->close();
}

// After such an end, a click on the 3D view gives the keys to the view again.
void TestUnit1::viewClickAfterFinishGivesKeysToView() {
  finishWithButton1Focused();
  QVERIFY(QTest::qWaitForWindowExposed(form_->FView));
  QTest::mouseClick(form_->FView, Qt::LeftButton, {},
                    QPoint(form_->FView->width() / 2, form_->FView->height() / 2));
  const float spinZ = form_->Frame.FSpinZ;
  QTest::keyClick(form_->windowHandle(), Qt::Key_Home);
  QCOMPARE(form_->Frame.FSpinZ, spinZ + 5);
  form_->close();
}

void TestUnit1::trajectoryStaysInStorage_data() {
  QTest::addColumn<double>("duration");
  QTest::addColumn<double>("timeStep");
  QTest::addColumn<bool>("thenDefaults");
  QTest::addColumn<int>("steps");  // steps made in the next 40 ticks

  QTest::newRow("capacity-below-entries-in-use") << 10.8 << 1.0 << false << 10;
  QTest::newRow("capacity-zero-run-finished") << 0.0 << 0.02 << false << 0;
  QTest::newRow("zero-step-never-ends") << 10.8 << 0.0 << false << 40;
  QTest::newRow("nan-step-never-ends") << 10.8 << qQNaN() << false << 40;
  QTest::newRow("defaults-after-shrink") << 10.8 << 1.0 << true << 40;
}

// Whatever the duration and step have made of the buffer's capacity, ticks, frames and
// results stay inside the trajectory storage (checked under the sanitizers) and the
// results show the point at the time reached (undefined where the time is).
void TestUnit1::trajectoryStaysInStorage() {
  QFETCH(double, duration);
  QFETCH(double, timeStep);
  QFETCH(bool, thenDefaults);
  QFETCH(int, steps);

  form_->Button1->click();  // paused: only the ticks below step
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  for (int k = 0; k < 60; ++k) form_->Timer1Timer();
  form_->Model.Duration = duration;
  form_->Model.TimeStep = timeStep;
  (void)melovir::ResizeTrajectory(form_->Model);
  if (thenDefaults) form_->Button3->click();
  const int before = form_->Model.TrajCount();
  for (int k = 0; k < 40; ++k) form_->Timer1Timer();

  QCOMPARE(form_->Model.TrajCount(), before + steps);
  const double t = form_->Model.CurTime;
  if (std::isnan(t)) {
    QCOMPARE(form_->Edit15->text(), QStringLiteral("NAN"));
  } else {
    QVERIFY(reference::Shows(form_->Edit15->text(), reference::DefaultRunAt(t).position[2]));
  }
  if (thenDefaults) QCOMPARE(RunToEnd(*form_), 541 - 40);
  form_->close();
}

void TestUnit1::exitButtonCloses() {
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  form_->Button4->click();
  QVERIFY(!form_->isVisible());
}

QTEST_MAIN(TestUnit1)
#include "test_Unit1.moc"
