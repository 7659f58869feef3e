// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/path_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace view {
namespace {

constexpr float kNothing = std::numeric_limits<float>::infinity();
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// A smooth line reaches this far beyond half its width on each side, and beyond each end.
constexpr double kLineFringe = 0.5;
constexpr double kLineCap = 0.5;
// How far the rasteriser may place an edge from where it is taken to be, in pixels: its
// fixed-point vertices and interpolation. What a primitive may cover is taken this much
// wider, what it surely covers this much narrower.
constexpr double kSlack = 1.0 / 32;
// A line shorter than this many pixels, but not of length 0, has a direction too uncertain
// in the rasteriser's floating point to place it: it may cover the pixels within its
// rectangle's reach of its middle, whichever way it lies, and surely covers those within
// half its width or length.
constexpr double kShortLine = 0.25;

// The side of the viewport's rectangle (widened by margin) a coordinate lies beyond:
// -1 before it, 1 after it, 0 within.
int Side(double v, int size, double margin) {
  if (v < -margin) return -1;
  if (v > size + margin) return 1;
  return 0;
}

// The pixels [First, Last) of one row that a primitive covers, at the depth
// Depth + x * DepthPerPixel at pixel x.
struct Span {
  int First = 0;
  int Last = 0;
  double Depth = 0;
  double DepthPerPixel = 0;
};

// The least whole number above v, for |v| well within the range of int (without a call
// of the C library).
int Above(double v) {
  const int whole = static_cast<int>(v);
  return whole > v ? whole : whole + 1;
}

// The pixels of a row whose centres (x + 1/2) lie strictly between from and to: from the
// least x above from - 1/2 to the greatest below to - 1/2, the least above 1/2 - to negated.
Span CentresBetween(double from, double to) {
  if (!(from < to)) return {};
  return {Above(from - 0.5), 1 - Above(0.5 - to)};
}

// The pixels of row y whose centres lie within radius of (x, y0).
Span DiscRow(double x, double y0, double radius, int y) {
  const double dy = y + 0.5 - y0;
  const double halfChord2 = radius * radius - dy * dy;
  if (!(halfChord2 > 0)) return {};
  const double halfChord = std::sqrt(halfChord2);
  return CentresBetween(x - halfChord, x + halfChord);
}

// Where lo - slack < slope * s + offset < hi + slack, as s runs along a row: the open
// interval between (lo - slack - offset) * inverse and (hi + slack - offset) * inverse, with
// inverse = 1 / slope, or every s (or none) for a slope of 0.
struct Slab {
  double Slope;
  double Inverse;
  double Lo;
  double Hi;
  std::pair<double, double> Interval(double offset, double slack) const {
    if (Slope == 0) {
      if (Lo - slack < offset && offset < Hi + slack) return {-kUnbounded, kUnbounded};
      return {0, 0};
    }
    const double first = (Lo - slack - offset) * Inverse;
    const double second = (Hi + slack - offset) * Inverse;
    return {std::min(first, second), std::max(first, second)};
  }
};

Slab SlabOf(double slope, double lo, double hi) {
  return {slope, slope == 0 ? 0 : 1 / slope, lo, hi};
}

}  // namespace

TPathReduction::TPathReduction(int width, int height, double pointSize, double lineWidth)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pointRadius_(pointSize / 2),
      lineHalfWidth_(lineWidth / 2 + kLineFringe),
      nearest_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kNothing) {}

template <typename SpanOf>
bool TPathReduction::Cover(int firstRow, int lastRow, SpanOf spanOf) {
  const auto row = [&](int y) {
    return nearest_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  };
  bool adds = false;
  for (int y = firstRow; y < lastRow && !adds; ++y) {
    const Span span = spanOf(y, false);
    if (span.First >= span.Last) continue;
    if (y < 0 || y >= height_ || span.First < 0 || span.Last > width_) {
      adds = true;
      break;
    }
    const float* nearest = row(y);
    for (int x = span.First; x < span.Last; ++x) {
      adds |= nearest[x] > static_cast<float>(span.Depth + x * span.DepthPerPixel);
    }
  }
  if (!adds) return false;
  for (int y = std::max(firstRow, 0); y < std::min(lastRow, height_); ++y) {
    const Span span = spanOf(y, true);
    float* nearest = row(y);
    for (int x = std::max(span.First, 0); x < std::min(span.Last, width_); ++x) {
      nearest[x] = std::min(nearest[x], static_cast<float>(span.Depth + x * span.DepthPerPixel));
    }
  }
  return true;
}

bool TPathReduction::KeepPoint(const TWindowPoint& p) {
  if (!p.Ahead) return true;
  const double r = pointRadius_;
  // Wholly outside the viewport, with a pixel to spare: not drawn at all.
  if (Side(p.X, width_, r + 1) != 0 || Side(p.Y, height_, r + 1) != 0) return false;
  if (!(std::isfinite(p.X) && std::isfinite(p.Y))) return true;
  return Cover(static_cast<int>(std::floor(p.Y - r - kSlack)),
               static_cast<int>(std::ceil(p.Y + r + kSlack)) + 1, [&](int y, bool surely) {
                 Span span = DiscRow(p.X, p.Y, surely ? r - kSlack : r + kSlack, y);
                 span.Depth = p.Z;
                 return span;
               });
}

bool TPathReduction::KeepSegment(const TWindowPoint& a, const TWindowPoint& b) {
  if (!a.Ahead || !b.Ahead) return true;
  const double h = lineHalfWidth_;
  const double margin = h + kLineCap + 1;
  const int sideX = Side(a.X, width_, margin);
  const int sideY = Side(a.Y, height_, margin);
  if ((sideX != 0 && sideX == Side(b.X, width_, margin)) ||
      (sideY != 0 && sideY == Side(b.Y, height_, margin))) {
    return false;  // beyond one edge of the viewport
  }
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  // Longer than the viewport is wide and high together, or not placed at all: kept as it is.
  if (!(std::max(std::abs(dx), std::abs(dy)) <= width_ + height_)) return true;
  const double length = std::hypot(dx, dy);
  if (length > 0 && length < kShortLine) {
    // Its rectangle about its middle, at the nearer end's depth where it may cover a pixel
    // and the farther end's where it surely does.
    const double halfLength = length / 2 + kLineCap;
    const double outer = std::hypot(halfLength, h) + kSlack;
    const double inner = std::min(halfLength, h) - kSlack;
    const double x = (a.X + b.X) / 2;
    const double y0 = (a.Y + b.Y) / 2;
    return Cover(static_cast<int>(std::floor(y0 - outer)),
                 static_cast<int>(std::ceil(y0 + outer)) + 1, [&](int y, bool surely) {
                   Span span = DiscRow(x, y0, surely ? inner : outer, y);
                   span.Depth = surely ? std::max(a.Z, b.Z) : std::min(a.Z, b.Z);
                   return span;
                 });
  }
  // The rasteriser lays a line without length along x.
  const double ux = length > 0 ? dx / length : 1;
  const double uy = length > 0 ? dy / length : 0;
  // For a pixel centre a + (s, ry): across the line -s uy + ry ux, along it s ux + ry uy.
  const Slab across = SlabOf(-uy, -h, h);
  const Slab along = SlabOf(ux, -kLineCap, length + kLineCap);
  // The depth runs from a's to b's over the line drawn out by its caps.
  const double depthSlope = (b.Z - a.Z) / (length + 2 * kLineCap);
  const double reach = h + kLineCap + kSlack;
  return Cover(static_cast<int>(std::floor(std::min(a.Y, b.Y) - reach)),
               static_cast<int>(std::ceil(std::max(a.Y, b.Y) + reach)) + 1,
               [&](int y, bool surely) {
                 const double slack = surely ? -kSlack : kSlack;
                 const double ry = y + 0.5 - a.Y;
                 const auto [acrossFrom, acrossTo] = across.Interval(ry * ux, slack);
                 const auto [alongFrom, alongTo] = along.Interval(ry * uy, slack);
                 Span span = CentresBetween(a.X + std::max(acrossFrom, alongFrom),
                                            a.X + std::min(acrossTo, alongTo));
                 span.DepthPerPixel = ux * depthSlope;
                 span.Depth = a.Z + ((0.5 - a.X) * ux + ry * uy + kLineCap) * depthSlope;
                 return span;
               });
}

}  // namespace view
