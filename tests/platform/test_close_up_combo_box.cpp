// SPDX-License-Identifier: GPL-3.0-or-later
// TCloseUpComboBox: one closedUp per closing of the list, however it closes, ahead of the
// new selection; no typed text.
#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "platform/close_up_combo_box.h"

using platform::TCloseUpComboBox;

namespace {

// Drives a combo box in a shown window through eight ways of closing its list and compares the
// recorded order of signals with the expected one. A data row pairs one of these values with the
// index the box should end on; the test opens the list, turns the value into key or mouse events
// and waits for the list to vanish. The window and the box are built anew before each row and
// destroyed after it. Two further tests cover hiding a list that is already closed and typing at
// the box.
enum class Close {
  Escape,
  Enter,
  AltUp,
  AltDown,
  F4,
  ClickOutside,
  ChooseWithMouse,
  ChooseWithKeys
};

}  // namespace

// Lets a test data column hold a Close. The macro specialises a Qt template, so it has to stand at
// global scope, after the namespace has ended.
Q_DECLARE_METATYPE(Close)

class TestCloseUpComboBox : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void closedUpOncePerClose_data();
  void closedUpOncePerClose();
  void hidingAClosedListIsSilent();
  void acceptsNoTypedText();

 private:
  QWidget* openList();

  QWidget* window_ = nullptr;
  // A child of window_, which deletes it; valid only between init and cleanup.
  TCloseUpComboBox* combo_ = nullptr;
};

void TestCloseUpComboBox::init() {
  window_ = new QWidget;
  window_->resize(300, 200);
  combo_ = new TCloseUpComboBox(window_);
  combo_->setGeometry(13, 26, 212, 21);
  // Adding items to an empty box makes the first one current, so every row starts from index 0,
  // before any signal is being recorded.
  combo_->addItems({QStringLiteral("точка контакта на основании"),
                    QStringLiteral("центр основания"),
                    QStringLiteral("любая на поверхности конуса")});
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_));
}

void TestCloseUpComboBox::cleanup() {
  delete window_;
  window_ = nullptr;
  // A list window that outlived its combo box would be found here as a top-level widget.
  QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Opens the drop-down list and returns its pop-up window.
QWidget* TestCloseUpComboBox::openList() {
  combo_->showPopup();
  QWidget* list = combo_->view()->window();
  if (!QTest::qWaitForWindowExposed(list)) return nullptr;
  return list;
}

void TestCloseUpComboBox::closedUpOncePerClose_data() {
  QTest::addColumn<Close>("close");
  QTest::addColumn<int>("expectedIndex");
  QTest::newRow("escape-keeps-selection") << Close::Escape << 0;
  QTest::newRow("enter-on-current-item") << Close::Enter << 0;
  QTest::newRow("alt-up") << Close::AltUp << 0;
  QTest::newRow("alt-down") << Close::AltDown << 0;
  QTest::newRow("f4") << Close::F4 << 0;
  QTest::newRow("click-outside") << Close::ClickOutside << 0;
  QTest::newRow("mouse-choice") << Close::ChooseWithMouse << 2;
  QTest::newRow("down-then-enter") << Close::ChooseWithKeys << 1;
}

void TestCloseUpComboBox::closedUpOncePerClose() {
  QFETCH(Close, close);
  QFETCH(int, expectedIndex);
  QStringList events;
  // Both handlers append to the same list, which is what makes the order of the two signals
  // visible.
  connect(combo_, &TCloseUpComboBox::closedUp, this, [&] { events << QStringLiteral("closedUp"); });
  connect(combo_, &QComboBox::currentIndexChanged, this,
          [&](int index) { events << QStringLiteral("changed to %1").arg(index); });
  QWidget* list = openList();
  QVERIFY(list);
  QWindow* listWindow = list->windowHandle();
  QAbstractItemView* view = combo_->view();

  switch (close) {
    case Close::Escape:
      QTest::keyClick(listWindow, Qt::Key_Escape);
      break;
    case Close::Enter:
      QTest::keyClick(listWindow, Qt::Key_Return);
      break;
    case Close::AltUp:
      QTest::keyClick(listWindow, Qt::Key_Up, Qt::AltModifier);
      break;
    case Close::AltDown:
      QTest::keyClick(listWindow, Qt::Key_Down, Qt::AltModifier);
      break;
    case Close::F4:
      QTest::keyClick(listWindow, Qt::Key_F4);
      break;
    case Close::ClickOutside:
      // The box ends at x = 224, so this point is inside the 300 by 200 window but clear of the
      // box.
      QTest::mouseClick(window_->windowHandle(), Qt::LeftButton, {}, QPoint(290, 190));
      break;
    case Close::ChooseWithMouse: {
      // The rectangle is in viewport coordinates, so the mouse events below go to the viewport and
      // not to the view.
      const QPoint item = view->visualRect(view->model()->index(2, 0)).center();
      QTest::mouseMove(view->viewport(), item);
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item);
      break;
    }
    case Close::ChooseWithKeys:
      // From current row 0 one Down reaches row 1, and Return takes it.
      QTest::keyClick(listWindow, Qt::Key_Down);
      QTest::keyClick(listWindow, Qt::Key_Return);
      break;
  }

  QTRY_VERIFY(!list->isVisible());
  // Nothing more may arrive later, e.g. from a delayed hide.
  QTest::qWait(50);
  // Index 0 was current already, so those rows expect closedUp alone; the mouse row expects
  // closedUp, then "changed to 2".
  QStringList expected{QStringLiteral("closedUp")};
  if (expectedIndex != 0) expected << QStringLiteral("changed to %1").arg(expectedIndex);
  QCOMPARE(events, expected);
  QCOMPARE(combo_->currentIndex(), expectedIndex);
}

void TestCloseUpComboBox::hidingAClosedListIsSilent() {
  QSignalSpy closedUp(combo_, &TCloseUpComboBox::closedUp);
  // Of the three hidePopup calls only the second meets an open list, hence the count of 1.
  combo_->hidePopup();
  QWidget* list = openList();
  QVERIFY(list);
  combo_->hidePopup();
  combo_->hidePopup();
  QCOMPARE(closedUp.count(), 1);
}

void TestCloseUpComboBox::acceptsNoTypedText() {
  QVERIFY(!combo_->isEditable());
  QVERIFY(!combo_->lineEdit());
  combo_->setFocus();
  // Keys typed at a box that is not editable can still search its items by their first letters; no
  // item begins with these characters, so the index stays 0.
  QTest::keyClicks(combo_, QStringLiteral("12,5"));
  QCOMPARE(combo_->count(), 3);
  QCOMPARE(combo_->currentIndex(), 0);
  QCOMPARE(combo_->currentText(), QStringLiteral("точка контакта на основании"));
}

QTEST_MAIN(TestCloseUpComboBox)
#include "test_close_up_combo_box.moc"
