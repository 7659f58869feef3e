/*
 * Turns a picture into 16-colour icon bytes. Both public functions share one palette search and
 * one transparency threshold, so a picture reduced first gets the same colours and mask when it is
 * written as an icon. The icon is built in memory in file order: directory, bitmap header,
 * palette, colour rows, mask rows. Sizes are computed before anything is written, because the
 * directory and header state them ahead of the data.
 */
#include "tools/icon_file.h"

#include <QDataStream>
#include <QIODevice>
#include <cstdint>
#include <limits>

namespace pictures {

const std::array<QRgb, 16> kVgaPalette = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
};

namespace {

int NearestPaletteIndex(QRgb color) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < static_cast<int>(kVgaPalette.size()); ++i) {
    const QRgb p = kVgaPalette[static_cast<std::size_t>(i)];
    const int dr = qRed(color) - qRed(p), dg = qGreen(color) - qGreen(p),
              db = qBlue(color) - qBlue(p);
    const int distance = dr * dr + dg * dg + db * db;
    // The strict comparison gives ties to the lower index: grey (64, 64, 64) is 12288 from both
    // black and (128, 128, 128), and becomes black, index 0.
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

bool IsTransparent(QRgb pixel) { return qAlpha(pixel) < 128; }

// Rows of a bottom-up bitmap padded to whole 32-bit words.
int RowBytes(int width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

}  // namespace

QImage ReduceToVgaPalette(const QImage& picture) {
  // In this format setPixel takes a colour with alpha; in an indexed one it would take a table
  // index.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const QRgb pixel = out.pixel(x, y);
      out.setPixel(x, y,
                   IsTransparent(pixel)
                       ? qRgba(0, 0, 0, 0)
                       : kVgaPalette[static_cast<std::size_t>(NearestPaletteIndex(pixel))]);
    }
  }
  return out;
}

QByteArray IcoFile16(const QImage& icon) {
  const int width = icon.width(), height = icon.height();
  const int colourBytes = RowBytes(width, 4) * height;
  // For 16 by 16, colour rows take 8 bytes and mask rows 4, so imageBytes is 40 + 64 + 128 + 64 =
  // 296.
  const int maskBytes = RowBytes(width, 1) * height;
  constexpr int kHeaderBytes = 6 + 16, kInfoBytes = 40, kPaletteBytes = 16 * 4;
  const int imageBytes = kInfoBytes + kPaletteBytes + colourBytes + maskBytes;

  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // Icon directory with its one entry.
  out << quint16(0) << quint16(1) << quint16(1);
  // A side of 256 wraps to 0 in its byte, which the icon format reads as 256.
  out << quint8(width) << quint8(height) << quint8(16) << quint8(0) << quint16(1) << quint16(4)
      << quint32(imageBytes) << quint32(kHeaderBytes);
  // Bitmap header: the height counts the colour plane and the mask together.
  out << quint32(kInfoBytes) << qint32(width) << qint32(2 * height) << quint16(1) << quint16(4)
      << quint32(0) << quint32(colourBytes + maskBytes) << qint32(0) << qint32(0) << quint32(16)
      << quint32(0);
  for (QRgb p : kVgaPalette)
    out << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(0);
  // Colour indices, two pixels a byte, left pixel in the high nibble, bottom row first.
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(RowBytes(width, 4), '\0');
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = icon.pixel(x, y);
      // Index 0 is black, which leaves the background unchanged where the mask lets it through.
      const int index = IsTransparent(pixel) ? 0 : NearestPaletteIndex(pixel);
      // Indices 9 and 12 at x = 0 and 1 pack into 0x9C.
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
    out.writeRawData(row.constData(), static_cast<int>(row.size()));
  }
  // Transparency mask: a set bit lets the background show through.
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(RowBytes(width, 1), '\0');
    for (int x = 0; x < width; ++x) {
      if (IsTransparent(icon.pixel(x, y))) {
        // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1.
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    out.writeRawData(row.constData(), static_cast<int>(row.size()));
  }
  return file;
}

}  // namespace pictures
