// SPDX-License-Identifier: GPL-3.0-or-later
// Captions in rich text: the plain text they read as, their size, and a check box that draws
// its caption with real subscripts and takes clicks on all of it.
#include <QImage>
#include <QPainter>
#include <QTest>

#include "platform/rich_text.h"

class TestRichText : public QObject {
  Q_OBJECT

 private slots:
  void plainTextWithoutFormatting_data();
  void plainTextWithoutFormatting();
  void subscriptIsSmallerThanItsLine();
  void checkBoxDrawsItsCaptionAndTakesClicksOnIt();
};

void TestRichText::plainTextWithoutFormatting_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("plain");
  QTest::newRow("subscript") << QStringLiteral("a<sub>τ</sub>") << QStringLiteral("aτ");
  QTest::newRow("modulus") << QStringLiteral("|ω|") << QStringLiteral("|ω|");
  QTest::newRow("entities") << QStringLiteral("a &lt; b") << QStringLiteral("a < b");
}

void TestRichText::plainTextWithoutFormatting() {
  QFETCH(QString, html);
  QFETCH(QString, plain);
  QCOMPARE(platform::RichTextPlain(html), plain);
}

// A subscript letter takes less width than the same letter on the line.
void TestRichText::subscriptIsSmallerThanItsLine() {
  const QFont font(QStringLiteral("Liberation Sans"), 14);
  const QSizeF plain = platform::RichTextSize(QStringLiteral("an"), font);
  const QSizeF sub = platform::RichTextSize(QStringLiteral("a<sub>n</sub>"), font);
  QVERIFY(plain.width() > 0 && plain.height() > 0);
  QVERIFY(sub.width() < plain.width());
}

void TestRichText::checkBoxDrawsItsCaptionAndTakesClicksOnIt() {
  QWidget window;
  auto* box = new platform::TRichCheckBox(QStringLiteral("a<sub>τ</sub> и a<sub>n</sub>"), &window);
  box->adjustSize();
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  QCOMPARE(box->text(), QStringLiteral("aτ и an"));
  // The caption is drawn right of the indicator: dark pixels there.
  const QImage image = box->grab().toImage();
  int dark = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = image.width() / 2; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  }
  QVERIFY(dark > 0);
  QVERIFY(!box->isChecked());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 3, box->height() / 2));
  QVERIFY(box->isChecked());
}

QTEST_MAIN(TestRichText)
#include "test_rich_text.moc"
