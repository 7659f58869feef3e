// What the secondary windows share: the geometry that centres a window's frame on screen.
#include <QMargins>
#include <QRect>
#include <QTest>
#include <cstdlib>

#include "forms/secondary_window.h"

class TestSecondaryWindow : public QObject {
  Q_OBJECT

 private slots:
  void frameCentredGeometry_data();
  void frameCentredGeometry();
};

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

QTEST_MAIN(TestSecondaryWindow)
#include "test_secondary_window.moc"
