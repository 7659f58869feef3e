// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: its layout, its placement (its frame centred on the screen the first time,
// then where it was left), and its keys: Enter presses the default OK, Esc does nothing.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <array>

#include "forms/About.h"
#include "secondary_window_helpers.h"

using namespace secondary_window_test;

// Each test builds its own TAboutBox on the stack, so no position or result carries over from one
// to the next. The layout tests read the widgets without showing the box. The placement and key
// tests run it modally: exec() blocks, so WhenShownModally gets its steps beforehand, and those
// steps must end the dialog or exec() would not return.
class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void cleanup();
  void layoutAsDesigned();
  void labelsAndPanel_data();
  void labelsAndPanel();
  void centredFirstThenWhereItWasLeft();
  void enterPressesOkAndEscDoesNothing();
};

// Qt Test runs this after every test function and every data row, failed ones included.
void TestAbout::cleanup() { CheckNoWindowLeftOpen(); }

void TestAbout::layoutAsDesigned() {
  TAboutBox box;
  CheckWindow(&box, u"О программе..."_qs, QSize(301, 183));
  QCOMPARE(box.windowType(), Qt::Dialog);
  QVERIFY(box.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!box.windowFlags().testAnyFlags(Qt::WindowMinMaxButtonsHint |
                                          Qt::WindowContextHelpButtonHint));

  QCOMPARE(box.Panel1->geometry(), QRect(8, 8, 285, 137));
  QCOMPARE(box.Panel1->frameShape(), QFrame::Panel);
  QCOMPARE(box.Panel1->frameShadow(), QFrame::Sunken);
  QCOMPARE(box.Image1->parentWidget(), box.Panel1);
  QCOMPARE(box.Image1->geometry(), QRect(8, 10, 100, 115));
  // In the dialog's own coordinates the button ends where the panel does: 212 + 81 = 8 + 285 =
  // 293.
  QCOMPARE(box.OKButton->geometry(), QRect(212, 151, 81, 25));
  QCOMPARE(box.OKButton->text(), u"OK"_qs);
  QVERIFY(box.OKButton->isDefault());
}

void TestAbout::labelsAndPanel_data() {
  QTest::addColumn<int>("label");  // index into Labels()
  QTest::addColumn<QPoint>("position");
  QTest::addColumn<QString>("text");
  QTest::newRow("product-name") << 0 << QPoint(120, 10) << u"Меловир"_qs;
  QTest::newRow("version") << 1 << QPoint(120, 29) << u"Версия 2.0"_qs;
  // An empty text leaves the wording open; labelsAndPanel() then requires only that the label is
  // not blank.
  QTest::newRow("first-credit-line") << 2 << QPoint(120, 85) << QString();
  QTest::newRow("second-credit-line") << 3 << QPoint(98, 112) << QString();
}

// Each label at its place in the panel, wholly inside it, with its text shown in full.
void TestAbout::labelsAndPanel() {
  QFETCH(int, label);
  QFETCH(QPoint, position);
  QFETCH(QString, text);
  TAboutBox box;
  // The array's order is what the label column's indices refer to, so both must change together.
  const QLabel* shown =
      std::array{box.ProductName, box.Version, box.FirstCreditLine, box.SecondCreditLine}[label];
  QCOMPARE(shown->parentWidget(), box.Panel1);
  QCOMPARE(shown->pos(), position);
  if (!text.isEmpty()) QCOMPARE(shown->text(), text);
  QVERIFY(!shown->text().isEmpty());
  // Two pixels off each side leave x 2 to 282 and y 2 to 134 of the 285 x 137 panel.
  const QRect inside = box.Panel1->rect().adjusted(2, 2, -2, -2);
  QVERIFY2(inside.contains(shown->geometry()), qPrintable(shown->text()));
  QVERIFY(shown->height() >= shown->heightForWidth(shown->width()));
  // A wrapped label may be narrower than its size hint, so only an unwrapped one is held to it.
  if (!shown->wordWrap()) QVERIFY(shown->width() >= shown->sizeHint().width());
}

void TestAbout::centredFirstThenWhereItWasLeft() {
  TAboutBox box;
  QPoint firstCentre;
  WhenShownModally(&box, [&] {
    firstCentre = box.frameGeometry().center();
    box.move(40, 30);
    box.OKButton->click();
  });
  box.exec();
  const QPoint screenCentre = box.screen()->availableGeometry().center();
  // Whole-pixel centres may round differently; one pixel off in both x and y still passes, as 1 +
  // 1 = 2.
  QVERIFY2((firstCentre - screenCentre).manhattanLength() <= 2,
           qPrintable(QStringLiteral("%1,%2").arg(firstCentre.x()).arg(firstCentre.y())));

  QPoint secondPosition;
  // The same box is shown again, since the position under test is the one this object kept.
  WhenShownModally(&box, [&] {
    secondPosition = box.pos();
    box.close();
  });
  box.exec();
  QCOMPARE(secondPosition, QPoint(40, 30));
}

void TestAbout::enterPressesOkAndEscDoesNothing() {
  TAboutBox box;
  bool stillShownAfterEsc = false;
  WhenShownModally(&box, [&] {
    QTest::keyClick(&box, Qt::Key_Escape);
    // Stored for checking after exec(): a failed QVERIFY here would leave only the lambda, with
    // the box still open.
    stillShownAfterEsc = box.isVisible();
    // Without a focused widget the key goes to the dialog itself, which passes Enter to its
    // default button.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &box,
                    Qt::Key_Return);
  });
  QCOMPARE(box.exec(), int(QDialog::Accepted));
  QVERIFY(stillShownAfterEsc);

  // The close button ends it too, without the OK result.
  WhenShownModally(&box, [&] { box.close(); });
  QCOMPARE(box.exec(), int(QDialog::Rejected));
}

QTEST_MAIN(TestAbout)
#include "test_About.moc"
