#include "view/path_reduction.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace view {
namespace {

constexpr float kNothing = std::numeric_limits<float>::infinity();
// A line's centre is sampled every half pixel; a smooth line reaches about a pixel to each
// side of it, so a segment is dropped entirely only when it lies this far outside.
constexpr double kSampleStep = 0.5;
constexpr double kLineMargin = 2;

// The side of the viewport's rectangle (widened by margin) a coordinate lies beyond:
// -1 before it, 1 after it, 0 within.
int Side(double v, int size, double margin) {
  if (v < -margin) return -1;
  if (v > size + margin) return 1;
  return 0;
}

}  // namespace

TPathReduction::TPathReduction(int width, int height, double pointSize)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pointMargin_(pointSize / 2 + 1),
      pointDepth_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), kNothing),
      lineDepth_(pointDepth_.size(), kNothing) {}

std::int64_t TPathReduction::Cell(double x, double y) const {
  if (!(x >= 0 && x < width_ && y >= 0 && y < height_)) return -1;
  return static_cast<std::int64_t>(y) * width_ + static_cast<std::int64_t>(x);
}

bool TPathReduction::KeepPoint(const TWindowPoint& p) {
  if (!p.Ahead) return true;
  // Wholly outside the viewport: not drawn at all.
  if (Side(p.X, width_, pointMargin_) != 0 || Side(p.Y, height_, pointMargin_) != 0) return false;
  const std::int64_t cell = Cell(p.X, p.Y);
  if (cell < 0) return true;
  float& nearest = pointDepth_[static_cast<std::size_t>(cell)];
  const auto depth = static_cast<float>(p.Z);
  if (nearest <= depth) return false;
  nearest = depth;
  return true;
}

bool TPathReduction::KeepSegment(const TWindowPoint& a, const TWindowPoint& b) {
  if (!a.Ahead || !b.Ahead) return true;
  const int sideX = Side(a.X, width_, kLineMargin);
  const int sideY = Side(a.Y, height_, kLineMargin);
  if ((sideX != 0 && sideX == Side(b.X, width_, kLineMargin)) ||
      (sideY != 0 && sideY == Side(b.Y, height_, kLineMargin))) {
    return false;  // beyond one edge of the viewport
  }
  const double dx = b.X - a.X;
  const double dy = b.Y - a.Y;
  const double reach = std::max(std::abs(dx), std::abs(dy));
  // Longer than the cells' rectangle is wide and high together: kept without sampling.
  if (!(reach <= width_ + height_)) return true;
  const auto samples = static_cast<std::int64_t>(std::ceil(reach / kSampleStep)) + 1;
  bool adds = false;
  for (std::int64_t k = 0; k < samples && !adds; ++k) {
    const double t = samples == 1 ? 0 : static_cast<double>(k) / static_cast<double>(samples - 1);
    const std::int64_t cell = Cell(a.X + t * dx, a.Y + t * dy);
    adds = cell < 0 ||
           lineDepth_[static_cast<std::size_t>(cell)] > static_cast<float>(a.Z + t * (b.Z - a.Z));
  }
  if (!adds) return false;
  for (std::int64_t k = 0; k < samples; ++k) {
    const double t = samples == 1 ? 0 : static_cast<double>(k) / static_cast<double>(samples - 1);
    const std::int64_t cell = Cell(a.X + t * dx, a.Y + t * dy);
    if (cell < 0) continue;
    float& nearest = lineDepth_[static_cast<std::size_t>(cell)];
    nearest = std::min(nearest, static_cast<float>(a.Z + t * (b.Z - a.Z)));
  }
  return true;
}

}  // namespace view
