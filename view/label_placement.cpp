// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/label_placement.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace view {
namespace {

// Rings of places around a tip, each turned this many steps of 30 degrees to each side.
constexpr int kRings = 6;
constexpr int kTurns = 6;
// The last resort walks the area in steps of this many pixels.
constexpr int kScanStep = 2;
// A head is checked at this many steps from its tip back to its base.
constexpr int kHeadSamples = 4;

QPointF Turned(const QPointF& u, double degrees) {
  const double angle = degrees * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  return {c * u.x() - s * u.y(), s * u.x() + c * u.y()};
}

// The rectangle of the size whose edge lies distance beyond the tip along u.
QRect Beyond(const QPointF& tip, QPointF u, const QSize& size, double distance) {
  if (u.isNull()) u = {0, 1};
  const double halfWidth = size.width() / 2.0, halfHeight = size.height() / 2.0;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  const double reach = std::min(u.x() != 0 ? halfWidth / std::abs(u.x()) : kNever,
                                u.y() != 0 ? halfHeight / std::abs(u.y()) : kNever);
  const QPointF centre = tip + (distance + reach) * u;
  return {static_cast<int>(std::floor(centre.x() - halfWidth)),
          static_cast<int>(std::floor(centre.y() - halfHeight)), size.width(), size.height()};
}

class Placer {
 public:
  Placer(const std::vector<TLabelWish>& wishes, const QRect& area,
         const std::vector<QRect>& covered, int gap)
      : wishes_(wishes), area_(area), gap_(gap), placed_(covered) {}

  // Whether the owner's label may stand at place: inside the area, clear of the labels
  // placed, and, while headsClear, of every head.
  bool Free(const QRect& place, const TLabelWish& owner, bool headsClear) const {
    if (!area_.contains(place)) return false;
    const QRect spaced = place.adjusted(-gap_, -gap_, gap_, gap_);
    for (const QRect& other : placed_) {
      if (!other.isEmpty() && spaced.intersects(other)) return false;
    }
    return !headsClear || HeadsOutside(place, owner);
  }

  // Whether no arrow's head, its sides included, reaches into place or within half the gap
  // of it; of the owner's own head, which the label stands beyond, only its axis counts.
  bool HeadsOutside(const QRect& place, const TLabelWish& owner) const {
    for (const TLabelWish& wish : wishes_) {
      const double margin = gap_ / 2.0 + (&wish == &owner ? 0 : wish.HeadRadius);
      const QRectF around = QRectF(place).adjusted(-margin, -margin, margin, margin);
      for (int k = 0; k <= kHeadSamples; ++k) {
        const double back = wish.HeadLength * k / kHeadSamples;
        if (around.contains(wish.Tip - back * wish.Away)) return false;
      }
    }
    return true;
  }

  // The first free place around the tip, turning away from the wished direction ring by ring.
  std::optional<QRect> AroundTip(const TLabelWish& wish, bool headsClear) const {
    const double step = std::max(4, wish.Size.height() / 2);
    for (int ring = 0; ring < kRings; ++ring) {
      for (int turn = 0; turn <= 2 * kTurns; ++turn) {
        const int side = turn % 2 == 0 ? 1 : -1;
        const QPointF u = Turned(wish.Away, side * 30.0 * ((turn + 1) / 2));
        const QRect place = Beyond(wish.Tip, u, wish.Size, gap_ + ring * step);
        if (Free(place, wish, headsClear)) return place;
      }
    }
    return std::nullopt;
  }

  // The free place nearest the tip anywhere in the area.
  std::optional<QRect> Anywhere(const TLabelWish& wish) const {
    std::optional<QRect> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (int y = area_.top(); y + wish.Size.height() - 1 <= area_.bottom(); y += kScanStep) {
      for (int x = area_.left(); x + wish.Size.width() - 1 <= area_.right(); x += kScanStep) {
        const QRect place(QPoint(x, y), wish.Size);
        const QPointF offset = QRectF(place).center() - wish.Tip;
        const double distance = std::hypot(offset.x(), offset.y());
        if (distance < best && Free(place, wish, false)) {
          best = distance;
          nearest = place;
        }
      }
    }
    return nearest;
  }

  std::vector<QRect> PlaceAll() {
    std::vector<QRect> labels;
    for (const TLabelWish& wish : wishes_) {
      std::optional<QRect> place = AroundTip(wish, true);
      if (!place) place = AroundTip(wish, false);
      if (!place) place = Anywhere(wish);
      labels.push_back(place.value_or(QRect()));
      placed_.push_back(labels.back());
    }
    return labels;
  }

 private:
  const std::vector<TLabelWish>& wishes_;
  QRect area_;
  int gap_;
  std::vector<QRect> placed_;  // the covered rectangles, then the labels placed so far
};

}  // namespace

std::vector<QRect> PlaceLabels(const std::vector<TLabelWish>& wishes, const QRect& area,
                               const std::vector<QRect>& covered, int gap) {
  return Placer(wishes, area, covered, gap).PlaceAll();
}

}  // namespace view
