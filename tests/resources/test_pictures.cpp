// The pictures compiled into the program: sizes and opacity, the legend's arrows, and the
// icon's 16 colours, in the PNG resource and in the Windows .ico alike.
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <array>

namespace {

// The Windows VGA palette.
const std::array<QRgb, 16> kVga = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

bool AllOpaque(const QImage& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 255) return false;
    }
  }
  return true;
}

// The topmost row of the legend that holds the colour, or -1.
int FirstRowWith(const QImage& image, QRgb color) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) return y;
    }
  }
  return -1;
}

// Whether some pixel is dark enough to be text.
bool HasDarkText(const QImage& area) {
  for (int y = 0; y < area.height(); ++y) {
    for (int x = 0; x < area.width(); ++x) {
      if (area.pixelColor(x, y).lightness() < 100) return true;
    }
  }
  return false;
}

}  // namespace

class TestPictures : public QObject {
  Q_OBJECT

 private slots:
  void bitmapsHaveTheirSizeAndNoTransparency_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("legend") << ":/legend.png" << QSize(157, 40);
    QTest::newRow("illustration") << ":/illustration.png" << QSize(260, 300);
    QTest::newRow("illustration-reduced") << ":/illustration_small.png" << QSize(100, 115);
  }
  void bitmapsHaveTheirSizeAndNoTransparency() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.depth(), 32);
    QVERIFY(AllOpaque(image));
  }

  // Grey ground; yellow, red and blue arrows from top to bottom, each followed by dark text.
  void legendShowsTheAxisColoursInOrder() {
    const QImage legend(":/legend.png");
    const QRgb ground = qRgb(224, 223, 227);
    for (QPoint corner : {QPoint(0, 0), QPoint(156, 0), QPoint(0, 39), QPoint(156, 39)}) {
      QCOMPARE(legend.pixel(corner), ground);
    }
    const int x = FirstRowWith(legend, qRgb(255, 255, 0));
    const int y = FirstRowWith(legend, qRgb(255, 0, 0));
    const int z = FirstRowWith(legend, qRgb(0, 0, 255));
    QVERIFY(x >= 0 && y > x && z > y);
    for (int arrowRow : {x, y, z}) QVERIFY(HasDarkText(legend.copy(58, arrowRow - 4, 99, 10)));
  }

  // At most 16 colours, all from the VGA palette, and full transparency only.
  void iconUsesTheVgaPalette() {
    const QImage icon = QImage(":/melovir_icon.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    const QSet<QRgb> palette(kVga.begin(), kVga.end());
    int opaque = 0;
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QRgb pixel = icon.pixel(x, y);
        if (qAlpha(pixel) == 0) continue;
        QCOMPARE(qAlpha(pixel), 255);
        QVERIFY2(palette.contains(pixel), qPrintable(QString::number(pixel, 16)));
        ++opaque;
      }
    }
    QVERIFY(opaque > 32 * 32 / 3);
  }

  // The Windows icon file holds the same picture: one 32x32 image of 4 bits a pixel.
  void windowsIconMatchesThePng() {
    const QString path = QStringLiteral(MELOVIR_RESOURCES_DIR "/melovir.ico");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    QCOMPARE(ico.size(), 6 + 16 + 40 + 16 * 4 + 32 * 16 + 32 * 4);
    QCOMPARE(int(uchar(ico[6])), 32);  // width
    QCOMPARE(int(uchar(ico[7])), 32);  // height
    QCOMPARE(int(uchar(ico[8])), 16);  // colours
    QCOMPARE(int(uchar(ico[12])), 4);  // bits per pixel
    const QImage decoded = QImage::fromData(ico, "ICO").convertToFormat(QImage::Format_ARGB32);
    const QImage png = QImage(":/melovir_icon.png").convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(decoded.size(), png.size());
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 32; ++x) {
        const QRgb a = decoded.pixel(x, y), b = png.pixel(x, y);
        QCOMPARE(qAlpha(a), qAlpha(b));
        if (qAlpha(a) != 0) QCOMPARE(a, b);
      }
    }
  }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
