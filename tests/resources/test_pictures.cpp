// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures compiled into the program: sizes and opacity, the legend's arrows, and the
// icon's 16 colours and its sizes, in the PNG resources and in the Windows .ico alike.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTest>
#include <array>
#include <cmath>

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

// The program icon's picture at a size: the 32x32 original or one of the sizes made from it.
QImage IconPicture(int size) {
  const QString path = size == 32 ? QStringLiteral(":/melovir_icon.png")
                                  : QStringLiteral(":/melovir_icon_%1.png").arg(size);
  return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// The share of the pixels that satisfy is.
template <typename Predicate>
double ShareOf(const QImage& image, Predicate is) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += is(image.pixel(x, y)) ? 1 : 0;
  }
  return double(count) / (image.width() * image.height());
}

double OpaqueShare(const QImage& icon) {
  return ShareOf(icon, [](QRgb pixel) { return qAlpha(pixel) != 0; });
}

// The share of the icon's figure (its opaque pixels) in the colour.
double ColourShare(const QImage& icon, QRgb colour) {
  return ShareOf(icon, [colour](QRgb pixel) { return qAlpha(pixel) != 0 && pixel == colour; }) /
         OpaqueShare(icon);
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

  void iconUsesTheVgaPalette_data() { IconSizes(); }
  // At most 16 colours, all from the VGA palette, and full transparency only, at every size.
  void iconUsesTheVgaPalette() {
    QFETCH(int, size);
    const QImage icon = IconPicture(size);
    QCOMPARE(icon.size(), QSize(size, size));
    const QSet<QRgb> palette(kVga.begin(), kVga.end());
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const QRgb pixel = icon.pixel(x, y);
        if (qAlpha(pixel) == 0) continue;
        QCOMPARE(qAlpha(pixel), 255);
        QVERIFY2(palette.contains(pixel), qPrintable(QString::number(pixel, 16)));
      }
    }
    QVERIFY(OpaqueShare(icon) > 1.0 / 3);
  }

  void otherSizesShowTheSamePicture_data() { IconSizes(); }
  // Each size is the 32x32 picture scaled: the figure covers the same share of the square,
  // and each of its colours the same share of the figure, within a few per cent; all but the
  // black outline, one pixel wide at every size.
  void otherSizesShowTheSamePicture() {
    QFETCH(int, size);
    const QImage original = IconPicture(32), scaled = IconPicture(size);
    QVERIFY(std::abs(OpaqueShare(scaled) - OpaqueShare(original)) < 0.06);
    for (QRgb colour : kVga) {
      if (colour == qRgb(0, 0, 0)) continue;
      const double share = ColourShare(original, colour);
      QVERIFY2(std::abs(ColourShare(scaled, colour) - share) < 0.07 + share / 4,
               qPrintable(QString::number(colour, 16)));
    }
  }

  // 256 pixels are 8 times 32: each pixel of the original is an 8x8 block, nothing else.
  void largestSizeIsTheOriginalInBlocks() {
    const QImage original = IconPicture(32), large = IconPicture(256);
    for (int y = 0; y < 256; ++y) {
      for (int x = 0; x < 256; ++x) {
        if (large.pixel(x, y) != original.pixel(x / 8, y / 8)) {
          QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
      }
    }
  }

  // The Windows icon file holds the same pictures, smallest first, each in 4 bits a pixel.
  void windowsIconMatchesThePngs() {
    const QString path = QStringLiteral(MELOVIR_RESOURCES_DIR "/melovir.ico");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ico = file.readAll();
    const QList<int> sizes = {16, 24, 32, 48, 256};
    QCOMPARE(int(uchar(ico[4])), sizes.size());
    qsizetype expectedBytes = 6;
    for (int i = 0; i < sizes.size(); ++i) {
      const int size = sizes[i];
      const char* entry = ico.constData() + 6 + 16 * i;
      QCOMPARE(int(uchar(entry[0])), size % 256);  // width, 0 for 256
      QCOMPARE(int(uchar(entry[1])), size % 256);  // height
      QCOMPARE(int(uchar(entry[2])), 16);          // colours
      QCOMPARE(int(uchar(entry[6])), 4);           // bits per pixel
      expectedBytes += 16 + 40 + 16 * 4 + size * ((size / 2 + 3) / 4 * 4 + (size / 8 + 3) / 4 * 4);
    }
    QCOMPARE(ico.size(), expectedBytes);

    QBuffer buffer;
    buffer.setData(ico);
    QImageReader reader(&buffer, "ICO");
    QCOMPARE(reader.imageCount(), sizes.size());
    for (int i = 0; i < sizes.size(); ++i) {
      QVERIFY(reader.jumpToImage(i));
      const QImage decoded = reader.read().convertToFormat(QImage::Format_ARGB32);
      const QImage png = IconPicture(sizes[i]);
      QCOMPARE(decoded.size(), png.size());
      for (int y = 0; y < png.height(); ++y) {
        for (int x = 0; x < png.width(); ++x) {
          const QRgb a = decoded.pixel(x, y), b = png.pixel(x, y);
          QCOMPARE(qAlpha(a), qAlpha(b));
          if (qAlpha(a) != 0) QCOMPARE(a, b);
        }
      }
    }
  }

 private:
  static void IconSizes() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 256}) QTest::addRow("%d", size) << size;
  }
};

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"
