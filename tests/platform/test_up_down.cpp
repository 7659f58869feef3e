// SPDX-License-Identifier: GPL-3.0-or-later
// TUpDown: steps within its range, written into the bound edit, from the mouse (click and
// hold) and the arrow keys in the edit; disabled it does nothing; it sits against the edit.
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include "platform/up_down.h"

using platform::TUpDown;

namespace {

// Counts the key presses that reach the window, i.e. that no child consumed.
class KeyCountingWindow : public QWidget {
 public:
  int keyPresses = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keyPresses; }
};

}  // namespace

// Qt Test runs init and cleanup around each test function, and around each data row too, so every
// case starts with a new window, the range 0 to 100 and the position 100. A case may therefore
// change the range, the text or the focus without undoing it.
class TestUpDown : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void clicksStepWithinRange_data();
  void clicksStepWithinRange();
  void arrowKeysInTheEditStepAndAreConsumed();
  void holdingAnArrowRepeatsWhileOnIt();
  void disabledDoesNotReact();
  void sitsAgainstTheEditAndFollowsIt();
  void neverTakesTheFocus();
  void reversedRangeIsTakenInOrder();

 private:
  // Kept out of the private slots, since Qt Test would run a slot there as a test.
  void clickArrow(int steps);

  // Owns the other two widgets as their parent; only this pointer is deleted.
  KeyCountingWindow* window_ = nullptr;
  QLineEdit* edit_ = nullptr;
  TUpDown* upDown_ = nullptr;
};

// The main window's layout: the edit at 168,81 44x21, the spinner bound to it at 100.
void TestUpDown::init() {
  window_ = new KeyCountingWindow;
  window_->resize(300, 200);
  edit_ = new QLineEdit(QStringLiteral("100"), window_);
  edit_->setGeometry(168, 81, 44, 21);
  upDown_ = new TUpDown(window_);
  upDown_->setAssociate(edit_);
  upDown_->setRange(0, 100);
  upDown_->setIncrement(1);
  // Comes after setRange, because a position is brought into the range in force.
  upDown_->setPosition(100);
  window_->show();
  window_->activateWindow();
  // Key focus needs an active window, so no test starts before the window has become one.
  QVERIFY(QTest::qWaitForWindowActive(window_));
}

// Deleting the window deletes the edit and the spinner with it; their pointers stay stale until
// the next init. The check then catches any top-level widget a test has left behind.
void TestUpDown::cleanup() {
  delete window_;
  window_ = nullptr;
  QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Clicks the up arrow (steps > 0) or the down arrow, once.
void TestUpDown::clickArrow(int steps) {
  // Both points are taken from the current size, two pixel rows in from the edge: at 16x21 they
  // are 8,2 and 8,18.
  const QPoint up(upDown_->width() / 2, 2);
  const QPoint down(upDown_->width() / 2, upDown_->height() - 3);
  QTest::mouseClick(upDown_, Qt::LeftButton, {}, steps > 0 ? up : down);
}

// Entry i of texts is what the edit shows after entry i of clicks, so the two lists of a row must
// be equally long.
void TestUpDown::clicksStepWithinRange_data() {
  QTest::addColumn<QString>("startText");
  QTest::addColumn<int>("startPosition");
  QTest::addColumn<QList<int>>("clicks");
  QTest::addColumn<QStringList>("texts");
  QTest::newRow("up-at-maximum-stays")
      << "100" << 100 << QList<int>{1, 1} << QStringList{"100", "100"};
  QTest::newRow("down-from-maximum-counts-down")
      << "100" << 100 << QList<int>{-1, -1, -1} << QStringList{"99", "98", "97"};
  QTest::newRow("down-at-minimum-stays") << "1" << 1 << QList<int>{-1, -1} << QStringList{"0", "0"};
  QTest::newRow("down-then-up") << "100" << 100 << QList<int>{-1, 1} << QStringList{"99", "100"};
  // The typed 50 wins over the position 100, giving 51; this also needs setPosition to leave the
  // edit's text alone.
  QTest::newRow("starts-from-typed-whole-number")
      << "50" << 100 << QList<int>{1} << QStringList{"51"};
  QTest::newRow("typed-zero-counts") << "0" << 100 << QList<int>{1} << QStringList{"1"};
  QTest::newRow("typed-out-of-range-starts-from-position")
      << "150" << 100 << QList<int>{-1} << QStringList{"99"};
  QTest::newRow("typed-negative-starts-from-position")
      << "-5" << 10 << QList<int>{1} << QStringList{"11"};
  QTest::newRow("typed-fraction-starts-from-position")
      << "50,5" << 20 << QList<int>{1} << QStringList{"21"};
  // The position is already at the maximum and stays 100, yet the click must still put it in place
  // of the text.
  QTest::newRow("typed-text-is-replaced-at-the-limit")
      << "abc" << 100 << QList<int>{1} << QStringList{"100"};
  QTest::newRow("empty-starts-from-position") << "" << 7 << QList<int>{-1} << QStringList{"6"};
}

// Each click writes the position: the edit's textChanged comes for a changed text, the
// spinner's textRewritten for the same text written again, one of the two per click.
void TestUpDown::clicksStepWithinRange() {
  QFETCH(QString, startText);
  QFETCH(int, startPosition);
  QFETCH(QList<int>, clicks);
  QFETCH(QStringList, texts);
  edit_->setText(startText);
  upDown_->setPosition(startPosition);
  // The spies are made after the set-up, so its own text change is not counted.
  QSignalSpy textChanged(edit_, &QLineEdit::textChanged);
  QSignalSpy textRewritten(upDown_, &TUpDown::textRewritten);

  QString shown = startText;
  for (qsizetype i = 0; i < clicks.size(); ++i) {
    const qsizetype changesBefore = textChanged.count();
    const qsizetype rewritesBefore = textRewritten.count();
    clickArrow(clicks[i]);
    QCOMPARE(edit_->text(), texts[i]);
    QCOMPARE(upDown_->position(), texts[i].toInt());
    // At the maximum, 100 is written over 100: no textChanged and one textRewritten. From 100 to
    // 99 it is the other way round.
    QCOMPARE(textChanged.count() - changesBefore, texts[i] == shown ? 0 : 1);
    QCOMPARE(textRewritten.count() - rewritesBefore, texts[i] == shown ? 1 : 0);
    shown = texts[i];
  }
}

void TestUpDown::arrowKeysInTheEditStepAndAreConsumed() {
  edit_->setFocus();
  QSignalSpy textChanged(edit_, &QLineEdit::textChanged);
  QTest::keyClick(edit_, Qt::Key_Down);
  QTest::keyClick(edit_, Qt::Key_Down);
  QCOMPARE(edit_->text(), QStringLiteral("98"));
  QTest::keyClick(edit_, Qt::Key_Up);
  QCOMPARE(edit_->text(), QStringLiteral("99"));
  QCOMPARE(textChanged.count(), 3);
  // A key event the edit ignores goes on to its parent, so a count above 0 would mean an arrow key
  // had slipped through.
  QCOMPARE(window_->keyPresses, 0);
  // Other keys still edit the text.
  QTest::keyClick(edit_, Qt::Key_Backspace);
  QCOMPARE(edit_->text(), QStringLiteral("9"));
}

void TestUpDown::holdingAnArrowRepeatsWhileOnIt() {
  // The waits below are built from the style's own delays, so they hold whatever style the test
  // runs under.
  const int threshold = upDown_->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold);
  const int rate = upDown_->style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate);
  const QPoint down(upDown_->width() / 2, upDown_->height() - 3);
  QTest::mousePress(upDown_, Qt::LeftButton, {}, down);
  // The first step comes with the press itself, before any repeat.
  QCOMPARE(edit_->text(), QStringLiteral("99"));
  // Three repeats take 99 to 96. The comparison is not for equality because more steps may pass
  // between two polls.
  QTRY_VERIFY_WITH_TIMEOUT(edit_->text().toInt() <= 96, threshold + 10 * rate);

  // Off the arrow the repeat pauses; after the release it stops.
  QTest::mouseMove(upDown_, QPoint(upDown_->width() + 20, down.y()));
  // Lets a step already due happen before the text is taken for comparison.
  QTest::qWait(rate);
  const QString offArrow = edit_->text();
  QTest::qWait(3 * rate);
  QCOMPARE(edit_->text(), offArrow);
  // Released over the arrow again, so a repeat still running would show in the text.
  QTest::mouseRelease(upDown_, Qt::LeftButton, {}, down);
  QTest::qWait(3 * rate);
  QCOMPARE(edit_->text(), offArrow);
}

void TestUpDown::disabledDoesNotReact() {
  upDown_->setEnabled(false);
  QSignalSpy textChanged(edit_, &QLineEdit::textChanged);
  // An up click at the maximum changes no text, so only this spy would notice the spinner reacting
  // to it.
  QSignalSpy textRewritten(upDown_, &TUpDown::textRewritten);
  clickArrow(1);
  clickArrow(-1);
  edit_->setFocus();
  QTest::keyClick(edit_, Qt::Key_Up);
  QTest::keyClick(edit_, Qt::Key_Down);
  QCOMPARE(edit_->text(), QStringLiteral("100"));
  QCOMPARE(textChanged.count(), 0);
  QCOMPARE(textRewritten.count(), 0);
  QCOMPARE(upDown_->position(), 100);

  // The same key now steps, which shows that it was the disabled state that held it back before.
  upDown_->setEnabled(true);
  QTest::keyClick(edit_, Qt::Key_Down);
  QCOMPARE(edit_->text(), QStringLiteral("99"));
}

void TestUpDown::sitsAgainstTheEditAndFollowsIt() {
  // The left edge is the edit's right one, 168 + 44 = 212, and the height is the edit's; the edit
  // keeps its full width.
  QCOMPARE(upDown_->geometry(), QRect(212, 81, 16, 21));
  QCOMPARE(edit_->geometry(), QRect(168, 81, 44, 21));
  // Only the edit is moved; the spinner must follow by itself, to 20 + 60 = 80.
  edit_->setGeometry(20, 30, 60, 25);
  QCOMPARE(upDown_->geometry(), QRect(80, 30, 16, 25));
}

void TestUpDown::neverTakesTheFocus() {
  edit_->setFocus();
  QTRY_VERIFY(edit_->hasFocus());
  clickArrow(-1);
  QVERIFY(edit_->hasFocus());
  QCOMPARE(upDown_->focusPolicy(), Qt::NoFocus);
}

void TestUpDown::reversedRangeIsTakenInOrder() {
  upDown_->setRange(100, 0);
  QCOMPARE(upDown_->minimum(), 0);
  QCOMPARE(upDown_->maximum(), 100);
  // The limit holds for a position set in code as well: 250 becomes 100.
  upDown_->setPosition(250);
  QCOMPARE(upDown_->position(), 100);
}

QTEST_MAIN(TestUpDown)
#include "test_up_down.moc"
