// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/gif_encoder.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr int kLargestSide = std::numeric_limits<std::uint16_t>::max();
constexpr int kMostColours = 256;

int AppendBytes(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
  return length;
}

// The colour of an RGB32 pixel, alpha left out.
QRgb ColourOf(QRgb pixel) { return pixel & RGB_MASK; }

// The smallest rectangle that holds every pixel where the two pictures differ; empty when
// they are equal.
QRect DifferingRect(const QImage& a, const QImage& b) {
  int left = a.width(), right = -1, top = -1, bottom = -1;
  for (int y = 0; y < a.height(); ++y) {
    const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    int x = 0;
    while (x < a.width() && ColourOf(rowA[x]) == ColourOf(rowB[x])) ++x;
    if (x == a.width()) continue;
    int last = a.width() - 1;
    while (ColourOf(rowA[last]) == ColourOf(rowB[last])) --last;
    left = std::min(left, x);
    right = std::max(right, last);
    if (top < 0) top = y;
    bottom = y;
  }
  return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

long SquaredDistance(QRgb a, QRgb b) {
  const long r = qRed(a) - qRed(b), g = qGreen(a) - qGreen(b), bl = qBlue(a) - qBlue(b);
  return r * r + g * g + bl * bl;
}

// The colour table of the pixels sent: every colour while there is room. Where there is not,
// three quarters of it go to the most frequent colours, exact, and the rest one by one to the
// colour that the table so far shows worst (its pixels times the squared distance to its
// nearest entry), so that no colour is left far from every entry; each colour left out is
// shown in its nearest entry.
struct ColourTable {
  std::vector<QRgb> entries;
  QHash<QRgb, int> indexOf;

  ColourTable(const QHash<QRgb, qint64>& counts, int room) {
    struct Colour {
      QRgb rgb;
      qint64 count;
      long distance = 0;  // squared, to the nearest entry
      int nearest = 0;
    };
    std::vector<Colour> colours;
    colours.reserve(static_cast<std::size_t>(counts.size()));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
      colours.push_back({it.key(), it.value()});
    // Most frequent first; equal counts in colour order, so that a frame always gets one table.
    std::sort(colours.begin(), colours.end(), [](const Colour& a, const Colour& b) {
      return a.count != b.count ? a.count > b.count : a.rgb < b.rgb;
    });
    const std::size_t exact = colours.size() <= static_cast<std::size_t>(room)
                                  ? colours.size()
                                  : static_cast<std::size_t>(room) * 3 / 4;
    for (std::size_t k = 0; k < exact; ++k) Add(colours[k].rgb);
    std::vector<Colour> rest(colours.begin() + static_cast<std::ptrdiff_t>(exact), colours.end());
    for (Colour& colour : rest) colour.distance = std::numeric_limits<long>::max();
    for (std::size_t from = 0; !rest.empty();) {
      for (Colour& colour : rest) {
        for (std::size_t k = from; k < entries.size(); ++k) {
          const long distance = SquaredDistance(colour.rgb, entries[k]);
          if (distance < colour.distance)
            colour.distance = distance, colour.nearest = static_cast<int>(k);
        }
      }
      from = entries.size();
      if (entries.size() == static_cast<std::size_t>(room)) break;
      const auto worst =
          std::max_element(rest.begin(), rest.end(), [](const Colour& a, const Colour& b) {
            return a.count * a.distance < b.count * b.distance;
          });
      Add(worst->rgb);
      rest.erase(worst);
    }
    for (const Colour& colour : rest) indexOf.insert(colour.rgb, colour.nearest);
  }

  void Add(QRgb colour) {
    indexOf.insert(colour, static_cast<int>(entries.size()));
    entries.push_back(colour);
  }
};

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

// A GIF colour map of the entries, its size the power of two that holds them and the
// transparent entry after them, if any.
std::unique_ptr<ColorMapObject, MapDeleter> ColourMap(const std::vector<QRgb>& entries,
                                                      bool transparent) {
  const int used = static_cast<int>(entries.size()) + (transparent ? 1 : 0);
  int size = 2;
  while (size < used) size *= 2;
  std::array<GifColorType, kMostColours> colours{};
  for (std::size_t k = 0; k < entries.size(); ++k) {
    colours[k] = {static_cast<GifByteType>(qRed(entries[k])),
                  static_cast<GifByteType>(qGreen(entries[k])),
                  static_cast<GifByteType>(qBlue(entries[k]))};
  }
  return std::unique_ptr<ColorMapObject, MapDeleter>(GifMakeMapObject(size, colours.data()));
}

}  // namespace

TGifEncoder::~TGifEncoder() { Close(); }

void TGifEncoder::Close() {
  if (gif_ == nullptr) return;
  int error = 0;
  EGifCloseFile(gif_, &error);
  gif_ = nullptr;
}

bool TGifEncoder::Fail(int giflibError) {
  const char* text = GifErrorString(giflibError);
  error_ = giflibError == E_GIF_ERR_NOT_ENOUGH_MEM
               ? QStringLiteral("недостаточно памяти")
               : QStringLiteral("ошибка кодирования GIF (%1)")
                     .arg(text != nullptr ? QString::fromUtf8(text) : QString::number(giflibError));
  return false;
}

bool TGifEncoder::Begin(QSize size) {
  Close();
  if (size.isEmpty() || size.width() > kLargestSide || size.height() > kLargestSide) {
    error_ = QStringLiteral("кадр размером %1 × %2 не помещается в GIF")
                 .arg(size.width())
                 .arg(size.height());
    return false;
  }
  int error = 0;
  gif_ = EGifOpen(&bytes_, AppendBytes, &error);
  if (gif_ == nullptr) return Fail(error);
  EGifSetGifVersion(gif_, true);
  // No global colour table: each frame brings its own.
  if (EGifPutScreenDesc(gif_, size.width(), size.height(), 8, 0, nullptr) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  // The frames in a loop, without end (a loop count of 0).
  static const char kLoopApplication[] = "NETSCAPE2.0";
  static const GifByteType kLoopForever[] = {1, 0, 0};
  if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 11, kLoopApplication) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, 3, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    return Fail(gif_->Error);
  }
  shown_ = QImage(size, QImage::Format_RGB32);
  anyFrame_ = false;
  return true;
}

bool TGifEncoder::AddFrame(const QImage& image, int delayCentiseconds) {
  if (gif_ == nullptr) return Fail(E_GIF_ERR_NOT_WRITEABLE);
  if (image.size() != shown_.size()) {
    error_ = QStringLiteral("кадр размером %1 × %2 вместо %3 × %4")
                 .arg(image.width())
                 .arg(image.height())
                 .arg(shown_.width())
                 .arg(shown_.height());
    return false;
  }
  const QImage frame = image.convertToFormat(QImage::Format_RGB32);
  // The first frame whole; each later one where it differs from the picture shown (a frame
  // that differs nowhere as one transparent pixel, for its time).
  QRect sent = anyFrame_ ? DifferingRect(frame, shown_) : frame.rect();
  if (sent.isEmpty()) sent = QRect(0, 0, 1, 1);
  const auto frameRow = [&](int y) {
    return reinterpret_cast<const QRgb*>(frame.constScanLine(y)) + sent.left();
  };
  const auto shownRow = [&](int y) {
    return reinterpret_cast<QRgb*>(shown_.scanLine(y)) + sent.left();
  };
  // A pixel the picture shown has already: transparent.
  const auto kept = [&](const QRgb* frameRow, const QRgb* shownRow, int x) {
    return anyFrame_ && ColourOf(frameRow[x]) == ColourOf(shownRow[x]);
  };

  QHash<QRgb, qint64> counts;
  bool transparent = false;
  for (int y = sent.top(); y <= sent.bottom(); ++y) {
    const QRgb* pixels = frameRow(y);
    const QRgb* shown = shownRow(y);
    for (int x = 0; x < sent.width(); ++x) {
      if (kept(pixels, shown, x)) {
        transparent = true;
      } else {
        ++counts[ColourOf(pixels[x])];
      }
    }
  }
  const ColourTable table(counts, transparent ? kMostColours - 1 : kMostColours);
  const auto transparentIndex = static_cast<GifByteType>(table.entries.size());

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.DelayTime = delayCentiseconds;
  control.TransparentColor = transparent ? transparentIndex : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  const auto map = ColourMap(table.entries, transparent);
  if (!map) return Fail(E_GIF_ERR_NOT_ENOUGH_MEM);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
      EGifPutImageDesc(gif_, sent.left(), sent.top(), sent.width(), sent.height(), false,
                       map.get()) == GIF_ERROR) {
    return Fail(gif_->Error);
  }

  // Each row's indices; the picture shown takes the colours sent.
  inexactPixels_ = 0;
  std::vector<GifByteType> indices(static_cast<std::size_t>(sent.width()));
  QRgb lastColour = 0;
  int lastEntry = -1;
  for (int y = sent.top(); y <= sent.bottom(); ++y) {
    const QRgb* pixels = frameRow(y);
    QRgb* shown = shownRow(y);
    for (int x = 0; x < sent.width(); ++x) {
      if (kept(pixels, shown, x)) {
        indices[static_cast<std::size_t>(x)] = transparentIndex;
        continue;
      }
      const QRgb colour = ColourOf(pixels[x]);
      if (lastEntry < 0 || colour != lastColour) {
        lastColour = colour;
        lastEntry = table.indexOf.value(colour);
      }
      const QRgb entry = table.entries[static_cast<std::size_t>(lastEntry)];
      indices[static_cast<std::size_t>(x)] = static_cast<GifByteType>(lastEntry);
      shown[x] = entry | ~RGB_MASK;
      if (entry != colour) ++inexactPixels_;
    }
    if (EGifPutLine(gif_, indices.data(), sent.width()) == GIF_ERROR) return Fail(gif_->Error);
  }
  anyFrame_ = true;
  return true;
}

bool TGifEncoder::End() {
  if (gif_ == nullptr) return Fail(E_GIF_ERR_NOT_WRITEABLE);
  int error = 0;
  const bool closed = EGifCloseFile(gif_, &error) != GIF_ERROR;
  gif_ = nullptr;
  return closed || Fail(error);
}

QByteArray TGifEncoder::TakeBytes() { return std::exchange(bytes_, QByteArray()); }

}  // namespace platform
