// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIFs made by TGifEncoder, read back with Qt's own GIF reader (a decoder apart from
// giflib): the frames as they were given while their changes fit one colour table, the
// delays, the endless loop; a frame of more colours shown in the nearest ones of its table
// and exact again in the next frame; sizes a GIF cannot hold refused with a reason.
#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QTest>
#include <vector>

#include "platform/gif_encoder.h"

namespace {

using platform::TGifEncoder;

struct Frame {
  QImage image;
  int delay;  // centiseconds
};

// The file of the frames, every piece taken as it was made.
QByteArray Encode(const std::vector<Frame>& frames, std::vector<qint64>* inexact = nullptr) {
  TGifEncoder encoder;
  QByteArray file;
  if (!encoder.Begin(frames.front().image.size())) return {};
  file += encoder.TakeBytes();
  for (const Frame& frame : frames) {
    if (!encoder.AddFrame(frame.image, frame.delay)) return {};
    file += encoder.TakeBytes();
    if (inexact != nullptr) inexact->push_back(encoder.InexactPixels());
  }
  if (!encoder.End()) return {};
  return file + encoder.TakeBytes();
}

struct Decoded {
  std::vector<QImage> images;
  std::vector<int> delays;  // milliseconds
  int loops = 0;
};

Decoded Decode(QByteArray file) {
  QBuffer buffer(&file);
  QImageReader reader(&buffer, "gif");
  Decoded decoded;
  for (QImage image; reader.read(&image);) {
    decoded.images.push_back(image.convertToFormat(QImage::Format_RGB32));
    decoded.delays.push_back(reader.nextImageDelay());
  }
  decoded.loops = reader.loopCount();
  return decoded;
}

QImage Filled(QSize size, QColor colour) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}

// A white picture with a square of one colour at left.
QImage Square(int left, QColor colour) {
  QImage image = Filled(QSize(64, 48), Qt::white);
  QPainter(&image).fillRect(left, 10, 20, 20, colour);
  return image;
}

// Black with a pixel of each red from 1 to 255: 256 colours.
QImage Reds() {
  QImage image = Filled(QSize(40, 40), Qt::black);
  for (int k = 1; k < 256; ++k) image.setPixel(k % 40, k / 40, qRgb(k, 0, 0));
  return image;
}

// 300 colours: Reds() with each red twice, and 44 pixels of (k, 1, 0), each a step of 1 from
// the red k and further from every other colour.
QImage Crowded() {
  QImage image = Reds();
  for (int k = 1; k < 256; ++k) image.setPixel(k % 40, 10 + k / 40, qRgb(k, 0, 0));
  for (int k = 1; k <= 44; ++k) image.setPixel(k % 40, 20 + k / 40, qRgb(k, 1, 0));
  return image;
}

}  // namespace

class TestGifEncoder : public QObject {
  Q_OBJECT

 private slots:
  void framesReadBackAsGiven_data();
  void framesReadBackAsGiven();
  void crowdedFrameIsNearestThenExact();
  void sizesAGifCannotHold();
};

void TestGifEncoder::framesReadBackAsGiven_data() {
  QTest::addColumn<std::vector<Frame>>("frames");
  QTest::newRow("moving-square") << std::vector<Frame>{
      {Square(0, Qt::red), 10}, {Square(8, Qt::red), 10}, {Square(16, Qt::blue), 5}};
  // A frame the same as the one before still stands its own time.
  QTest::newRow("unchanged-frame") << std::vector<Frame>{
      {Square(0, Qt::red), 10}, {Square(0, Qt::red), 40}, {Square(4, Qt::green), 2}};
  // 256 colours in the whole first frame; 255 new ones beside kept pixels in the next.
  QImage changed = Reds();
  for (int k = 1; k < 256; ++k) changed.setPixel(k % 40, 20 + k / 40, qRgb(0, 255, k));
  QTest::newRow("full-colour-tables")
      << std::vector<Frame>{{Reds(), 10}, {changed, 10}, {Reds(), 10}};
  QTest::newRow("one-frame") << std::vector<Frame>{{Square(30, Qt::black), 400}};
}

void TestGifEncoder::framesReadBackAsGiven() {
  QFETCH(std::vector<Frame>, frames);
  std::vector<qint64> inexact;
  const Decoded decoded = Decode(Encode(frames, &inexact));
  QCOMPARE(decoded.images.size(), frames.size());
  for (std::size_t k = 0; k < frames.size(); ++k) {
    QCOMPARE(decoded.images[k], frames[k].image);
    QCOMPARE(decoded.delays[k], frames[k].delay * 10);
    QCOMPARE(inexact[k], 0);
  }
  QCOMPARE(decoded.loops, -1);  // forever
}

// 300 colours: the most frequent 256 exact, the other 44 pixels in the nearest of them, a
// step of 1 away; the same picture again is sent exact.
void TestGifEncoder::crowdedFrameIsNearestThenExact() {
  const QImage crowded = Crowded();
  std::vector<qint64> inexact;
  const Decoded decoded = Decode(Encode({{crowded, 10}, {crowded, 10}}, &inexact));
  QCOMPARE(decoded.images.size(), 2u);
  QCOMPARE(inexact[0], 44);
  int differing = 0;
  for (int y = 0; y < crowded.height(); ++y) {
    for (int x = 0; x < crowded.width(); ++x) {
      const QRgb given = crowded.pixel(x, y), shown = decoded.images[0].pixel(x, y);
      if (given == shown) continue;
      ++differing;
      const int distance = std::abs(qRed(given) - qRed(shown)) +
                           std::abs(qGreen(given) - qGreen(shown)) +
                           std::abs(qBlue(given) - qBlue(shown));
      QVERIFY2(distance == 1, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }
  }
  QCOMPARE(differing, 44);
  QCOMPARE(inexact[1], 0);
  QCOMPARE(decoded.images[1], crowded);
}

void TestGifEncoder::sizesAGifCannotHold() {
  TGifEncoder encoder;
  QVERIFY(!encoder.Begin(QSize(70000, 10)));
  QCOMPARE(encoder.Error(), QStringLiteral("кадр размером 70000 × 10 не помещается в GIF"));
  QVERIFY(encoder.Begin(QSize(64, 48)));
  QVERIFY(!encoder.AddFrame(Filled(QSize(64, 47), Qt::white), 10));
  QCOMPARE(encoder.Error(), QStringLiteral("кадр размером 64 × 47 вместо 64 × 48"));
  QVERIFY(encoder.AddFrame(Filled(QSize(64, 48), Qt::white), 10));
  QVERIFY(encoder.End());
}

QTEST_MAIN(TestGifEncoder)
#include "test_gif_encoder.moc"
