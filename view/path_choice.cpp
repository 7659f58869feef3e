// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/path_choice.h"

namespace view {

// The initialiser of phase_ reads sendsPoints_ and, through After, sendsLines_, so both must stay
// declared before it in the class. A lone entry with lines only starts out Done.
TPathChoice::TPathChoice(const TWindowProjection& project, std::int64_t entries, bool points,
                         bool lines, double pointSize, double lineWidth)
    : project_(project),
      reduction_(project.Width(), project.Height(), pointSize, lineWidth),
      entries_(entries),
      sendsPoints_(points && entries > 0),
      sendsLines_(lines && entries > 1),
      phase_(sendsPoints_ ? Phase::Points : After(Phase::Points)) {
  // Without a points phase, Advance never makes its own reset to 1. Left at 0, the first step
  // would test a segment from a lastPlaced_ not yet set.
  if (phase_ == Phase::Segments) next_ = 1;
}

TPathChoice::Phase TPathChoice::After(Phase from) const {
  if (from == Phase::Points && sendsLines_) return Phase::Segments;
  return Phase::Done;
}

TWindowPoint TPathChoice::Placed(std::span<const melovir::TPoint3> path, std::int64_t k) const {
  const melovir::TPoint3& p = path[static_cast<std::size_t>(k)];
  return project_({p.X, p.Y, p.Z});
}

bool TPathChoice::Advance(std::span<const melovir::TPoint3> path, std::int64_t most) {
  // Kept or not, an entry uses up one step, and one in both phases uses two: 5 entries with points
  // and lines take 5 + 4 = 9 steps.
  for (std::int64_t placed = 0; placed < most && phase_ != Phase::Done; ++placed) {
    if (phase_ == Phase::Points) {
      if (reduction_.KeepPoint(Placed(path, next_))) {
        points_.push_back(static_cast<std::int32_t>(next_));
      }
    } else if (next_ == 1) {
      // The polyline starts at entry 1: its first segment ends at entry 2.
      lastPlaced_ = Placed(path, next_);
    } else {
      const TWindowPoint placedEntry = Placed(path, next_);
      if (reduction_.KeepSegment(lastPlaced_, placedEntry)) {
        segmentEnds_.push_back(static_cast<std::int32_t>(next_));
      }
      // Moves on even when the segment was dropped, since the next one still starts at this entry.
      lastPlaced_ = placedEntry;
    }
    if (++next_ < entries_) continue;
    phase_ = After(phase_);
    next_ = 1;
  }
  return Done();
}

}  // namespace view
