// SPDX-License-Identifier: GPL-3.0-or-later
// What the secondary windows share: the geometry that centres a window's frame on screen,
// and the loading of the documents. Hostile documents in place of the two the program reads:
// opening the window of each keeps the main window's run going (its time field goes on
// changing), and the window comes with the document shown, or empty after the document's
// error report.
#include <QAction>
#include <QLineEdit>
#include <QMargins>
#include <QRect>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <cstdlib>
#include <memory>

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/secondary_window.h"
#include "secondary_window_helpers.h"

using namespace secondary_window_test;

class TestSecondaryWindow : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void frameCentredGeometry_data();
  void frameCentredGeometry();
  void placedBesideOrOverTheView_data();
  void placedBesideOrOverTheView();
  void hostileDocumentKeepsTheRunGoing_data();
  void hostileDocumentKeepsTheRunGoing();
};

void TestSecondaryWindow::initTestCase() { platform::SetApplicationTitle(kTitle); }

void TestSecondaryWindow::cleanup() { CheckNoWindowLeftOpen(); }

void TestSecondaryWindow::frameCentredGeometry_data() {
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QMargins>("frame");
  QTest::addColumn<QRect>("client");

  const QSize about(301, 183);
  QTest::newRow("no-frame-client-centred")
      << QRect(0, 0, 1280, 1024) << QMargins() << QRect(QPoint(489, 420), about);
  QTest::newRow("title-bar-moves-client-down-by-half")
      << QRect(0, 0, 1280, 1024) << QMargins(1, 20, 1, 1) << QRect(QPoint(489, 430), about);
  QTest::newRow("screen-below-a-panel")
      << QRect(0, 30, 1280, 994) << QMargins(4, 24, 4, 4) << QRect(QPoint(489, 445), about);
  QTest::newRow("second-screen") << QRect(1280, 0, 1920, 1080) << QMargins(1, 20, 1, 1)
                                 << QRect(QPoint(2089, 458), about);
}

// The frame (client plus margins) lies centred on the screen, to the pixel.
void TestSecondaryWindow::frameCentredGeometry() {
  QFETCH(QRect, screen);
  QFETCH(QMargins, frame);
  QFETCH(QRect, client);
  const QRect geometry = forms::FrameCentredGeometry(screen, client.size(), frame);
  QCOMPARE(geometry, client);
  const QRect outer = geometry.marginsAdded(frame);
  QVERIFY(std::abs(outer.left() - screen.left() - (screen.right() - outer.right())) <= 1);
  QVERIFY(std::abs(outer.top() - screen.top() - (screen.bottom() - outer.bottom())) <= 1);
}

void TestSecondaryWindow::placedBesideOrOverTheView_data() {
  QTest::addColumn<QRect>("view");
  QTest::addColumn<QRect>("screen");
  QTest::addColumn<QSize>("defaultSize");
  QTest::addColumn<QSize>("leastSize");
  QTest::addColumn<int>("corner");
  QTest::addColumn<QRect>("place");
  const QRect screen(0, 0, 1920, 1040);
  const QSize plots(900, 640), plotsLeast(560, 420);
  const QSize table(665, 420), tableLeast(420, 300);
  const int lowerRight = Qt::BottomRightCorner, upperLeft = Qt::TopLeftCorner;
  // Frame margins of 4 at the sides and the bottom and 24 at the top.
  QTest::newRow("right-full-size") << QRect(269, 20, 557, 684) << screen << plots << plotsLeast
                                   << lowerRight << QRect(830, 44, 900, 640);
  QTest::newRow("right-narrower") << QRect(500, 20, 700, 684) << screen << plots << plotsLeast
                                  << lowerRight << QRect(1204, 44, 712, 640);
  QTest::newRow("left-with-more-room") << QRect(1200, 300, 600, 684) << screen << plots
                                       << plotsLeast << lowerRight << QRect(296, 324, 900, 640);
  QTest::newRow("lower-when-the-view-is-low")
      << QRect(269, 600, 557, 400) << screen << plots << plotsLeast << lowerRight
      << QRect(830, 396, 900, 640);
  // A maximized main window leaves no room beside its view: the window goes over the view, in
  // its corner, and the panels at either side stay uncovered.
  QTest::newRow("over-the-view-of-a-maximized-window")
      << QRect(249, 23, 1505, 1017) << screen << plots << plotsLeast << lowerRight
      << QRect(850, 396, 900, 640);
  QTest::newRow("over-the-view-upper-left") << QRect(249, 23, 1505, 1017) << screen << table
                                            << tableLeast << upperLeft << QRect(253, 47, 665, 420);
  QTest::newRow("narrowed-to-the-view-at-1024")
      << QRect(249, 44, 609, 724) << QRect(0, 0, 1024, 768) << table << tableLeast << upperLeft
      << QRect(253, 68, 601, 420);
  // A view narrower than the least size: the window keeps that size, within the screen.
  QTest::newRow("view-narrower-than-the-least-size")
      << QRect(249, 30, 268, 482) << QRect(0, 0, 683, 512) << plots << plotsLeast << lowerRight
      << QRect(4, 54, 560, 454);
  QTest::newRow("screen-too-short-for-the-least-size")
      << QRect(269, 20, 557, 300) << QRect(0, 0, 1920, 400) << plots << plotsLeast << lowerRight
      << QRect(262, 24, 560, 372);
}

void TestSecondaryWindow::placedBesideOrOverTheView() {
  QFETCH(QRect, view);
  QFETCH(QRect, screen);
  QFETCH(QSize, defaultSize);
  QFETCH(QSize, leastSize);
  QFETCH(int, corner);
  QFETCH(QRect, place);
  const QMargins frame(4, 24, 4, 4);
  const QRect client = forms::PlaceBesideOrOverView(view, screen, frame, defaultSize, leastSize,
                                                    static_cast<Qt::Corner>(corner));
  QCOMPARE(client, place);
  QVERIFY(screen.contains(client.marginsAdded(frame)));
}

void TestSecondaryWindow::hostileDocumentKeepsTheRunGoing_data() {
  QTest::addColumn<int>("item");  // 2 or 3: N2 or N3
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("report");  // the reason in the error report; empty: shown

  // 10 KB of valid RTF: one paragraph of 5,000 words in the largest character size.
  const QByteArray hugeFont = R"({\rtf1\fs3276 )" + QByteArray("W ").repeated(5000) + "}";
  // 20 MB of one line without a space.
  const QByteArray oneLine(20 << 20, 'a');
  QTest::newRow("task-description-huge-font") << 2 << hugeFont << QString();
  QTest::newRow("controls-help-huge-font") << 3 << hugeFont << QString();
  QTest::newRow("task-description-20-MB-line") << 2 << oneLine << u"Файл больше 16 МБ"_qs;
  QTest::newRow("controls-help-20-MB-line") << 3 << oneLine << u"Файл больше 16 МБ"_qs;
}

void TestSecondaryWindow::hostileDocumentKeepsTheRunGoing() {
  QFETCH(int, item);
  QFETCH(QByteArray, contents);
  QFETCH(QString, report);
  CurrentFolder folder;
  folder.Write(u"View.rtf"_qs, contents);
  folder.Write(u"help.rtf"_qs, contents);

  // Started as the program starts: the main window with its run going, then the others.
  ErrorReportCatcher catcher;
  std::unique_ptr<TForm1> form1(Form1 = new TForm1);
  std::unique_ptr<TForm2> form2(Form2 = new TForm2);
  std::unique_ptr<TForm3> form3(Form3 = new TForm3);
  form1->show();
  QVERIFY(QTest::qWaitForWindowExposed(form1.get()));

  QDialog* window = item == 2 ? static_cast<QDialog*>(form2.get()) : form3.get();
  QTextEdit* view = item == 2 ? form2->RichEdit1 : form3->RichEdit1;
  QSet<QString> timesWhileShown;
  bool shown = false;
  WhenShownModally(window, [&] {
    shown = true;
    QTRY_VERIFY_WITH_TIMEOUT((timesWhileShown << form1->Edit12->text()).size() >= 4, 10000);
    window->close();
  });
  (item == 2 ? form1->N2 : form1->N3)->trigger();  // returns once the window has closed

  QVERIFY(shown);
  QVERIFY2(timesWhileShown.size() >= 4,
           qPrintable(QStringList(timesWhileShown.values()).join(' ')));
  QCOMPARE(catcher.reports.size(), report.isEmpty() ? 0 : 2);
  for (const SeenReport& seen : catcher.reports) {
    QVERIFY2(seen.text.contains(report), qPrintable(seen.text));
  }
  QCOMPARE(view->document()->isEmpty(), !report.isEmpty());
  if (report.isEmpty()) QVERIFY(view->toPlainText().startsWith(u"W W "_qs));
  Form1 = nullptr;
  Form2 = nullptr;
  Form3 = nullptr;
}

QTEST_MAIN(TestSecondaryWindow)
#include "test_secondary_window.moc"
