// SPDX-License-Identifier: GPL-3.0-or-later
#include "pictures/icon_file.h"

#include <QDataStream>
#include <QIODevice>
#include <QPair>
#include <algorithm>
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

// One 4-bit image of the .ico: its bitmap header, the palette, the colour indices and the
// transparency mask.
void WriteIconImage(QDataStream& out, const QImage& icon) {
  const int width = icon.width(), height = icon.height();
  const int colourBytes = RowBytes(width, 4) * height;
  const int maskBytes = RowBytes(width, 1) * height;
  // Bitmap header: the height counts the colour plane and the mask together.
  out << quint32(40) << qint32(width) << qint32(2 * height) << quint16(1) << quint16(4)
      << quint32(0) << quint32(colourBytes + maskBytes) << qint32(0) << qint32(0) << quint32(16)
      << quint32(0);
  for (QRgb p : kVgaPalette)
    out << quint8(qBlue(p)) << quint8(qGreen(p)) << quint8(qRed(p)) << quint8(0);
  // Colour indices, two pixels a byte, left pixel in the high nibble, bottom row first.
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(RowBytes(width, 4), '\0');
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = icon.pixel(x, y);
      const int index = IsTransparent(pixel) ? 0 : NearestPaletteIndex(pixel);
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
    out.writeRawData(row.constData(), static_cast<int>(row.size()));
  }
  // Transparency mask: a set bit lets the background show through.
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(RowBytes(width, 1), '\0');
    for (int x = 0; x < width; ++x) {
      if (IsTransparent(icon.pixel(x, y))) {
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    out.writeRawData(row.constData(), static_cast<int>(row.size()));
  }
}

// Scale3x: each pixel becomes a 3x3 square whose corners and edges take a neighbour's colour
// where two neighbours of the same colour meet there, so a slanted edge steps by one pixel
// instead of three.
QImage Scale3x(const QImage& source) {
  QImage out(source.width() * 3, source.height() * 3, QImage::Format_ARGB32);
  const auto at = [&source](int x, int y) {
    return source.pixel(std::clamp(x, 0, source.width() - 1),
                        std::clamp(y, 0, source.height() - 1));
  };
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      const QRgb a = at(x - 1, y - 1), b = at(x, y - 1), c = at(x + 1, y - 1);
      const QRgb d = at(x - 1, y), e = at(x, y), f = at(x + 1, y);
      const QRgb g = at(x - 1, y + 1), h = at(x, y + 1), i = at(x + 1, y + 1);
      std::array<QRgb, 9> square;
      square.fill(e);
      if (b != h && d != f) {
        square = {d == b ? d : e,
                  (d == b && e != c) || (b == f && e != a) ? b : e,
                  b == f ? f : e,
                  (d == b && e != g) || (d == h && e != a) ? d : e,
                  e,
                  (b == f && e != i) || (h == f && e != c) ? f : e,
                  d == h ? d : e,
                  (d == h && e != i) || (h == f && e != g) ? h : e,
                  h == f ? f : e};
      }
      for (int k = 0; k < 9; ++k) out.setPixel(3 * x + k % 3, 3 * y + k / 3, square[k]);
    }
  }
  return out;
}

// Each block x block square of picture as one pixel of the colour that covers most of it;
// the black outline wins a tie, otherwise the colour met first.
QImage MajorityOfBlocks(const QImage& picture, int block) {
  QImage out(picture.width() / block, picture.height() / block, QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      QList<QPair<QRgb, int>> counts;
      for (int v = 0; v < block; ++v) {
        for (int u = 0; u < block; ++u) {
          const QRgb pixel = picture.pixel(x * block + u, y * block + v);
          auto found = std::find_if(counts.begin(), counts.end(),
                                    [pixel](const auto& count) { return count.first == pixel; });
          if (found == counts.end()) {
            counts.append({pixel, 1});
          } else {
            ++found->second;
          }
        }
      }
      const auto weight = [](const QPair<QRgb, int>& count) {
        return 2 * count.second + (count.first == qRgb(0, 0, 0) ? 1 : 0);
      };
      out.setPixel(
          x, y,
          std::max_element(counts.begin(), counts.end(), [&weight](const auto& l, const auto& r) {
            return weight(l) < weight(r);
          })->first);
    }
  }
  return out;
}

}  // namespace

QImage ReduceToVgaPalette(const QImage& picture) {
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

QImage IconAtSize(const QImage& icon, int size) {
  const QImage source = icon.convertToFormat(QImage::Format_ARGB32);
  if (size % source.width() == 0) {
    return source.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  }
  const QImage enlarged = Scale3x(source);
  return MajorityOfBlocks(enlarged, enlarged.width() / size);
}

QByteArray IcoFile16(const QList<QImage>& icons) {
  constexpr int kDirectoryBytes = 6, kEntryBytes = 16, kInfoBytes = 40, kPaletteBytes = 16 * 4;
  const auto imageBytes = [](const QImage& icon) {
    return kInfoBytes + kPaletteBytes +
           (RowBytes(icon.width(), 4) + RowBytes(icon.width(), 1)) * icon.height();
  };

  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  // The icon directory: one entry for each image, which follow it in the same order. A width
  // or height of 256 is written as 0.
  out << quint16(0) << quint16(1) << quint16(icons.size());
  int offset = kDirectoryBytes + kEntryBytes * static_cast<int>(icons.size());
  for (const QImage& icon : icons) {
    out << quint8(icon.width() % 256) << quint8(icon.height() % 256) << quint8(16) << quint8(0)
        << quint16(1) << quint16(4) << quint32(imageBytes(icon)) << quint32(offset);
    offset += imageBytes(icon);
  }
  for (const QImage& icon : icons) WriteIconImage(out, icon);
  return file;
}

}  // namespace pictures
