// SPDX-License-Identifier: GPL-3.0-or-later
// The points and segments of a long path that its exact picture sends (TPathReduction),
// chosen a piece at a time: the work is the CPU's alone and grows with the entries placed, so
// that a window can do it in slices between its events. The choice is made in the order a
// frame sends the path, every point from entry 0 on, then every segment of the polyline from
// entry 1 on, so it is the same however the work is sliced.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/motion_model.h"
#include "view/path_reduction.h"
#include "view/window_projection.h"

namespace view {

class TPathChoice {
 public:
  // For the first `entries` entries of a path seen through project, with its points
  // (pointSize pixels) and its polyline (lineWidth pixels) as the frame draws them.
  TPathChoice(const TWindowProjection& project, std::int64_t entries, bool points, bool lines,
              double pointSize, double lineWidth);

  // Places up to `most` more entries of path, which starts with the entries the choice is
  // for; true when every one of them is placed.
  bool Advance(std::span<const melovir::TPoint3> path, std::int64_t most);
  bool Done() const { return phase_ == Phase::Done; }

  // Entries the choice is for.
  std::int64_t Entries() const { return entries_; }
  // Whether the frame sends the points, and the polyline (which needs two entries).
  bool SendsPoints() const { return sendsPoints_; }
  bool SendsLines() const { return sendsLines_; }
  // The entries sent as points, and those k whose segment from entry k - 1 is sent, in the
  // order they are sent.
  const std::vector<std::int32_t>& Points() const { return points_; }
  const std::vector<std::int32_t>& SegmentEnds() const { return segmentEnds_; }
  // Points and segments sent, together.
  std::int64_t Primitives() const {
    return static_cast<std::int64_t>(points_.size() + segmentEnds_.size());
  }

 private:
  enum class Phase { Points, Segments, Done };
  // The phase after `from`, skipping what the frame does not send.
  Phase After(Phase from) const;
  TWindowPoint Placed(std::span<const melovir::TPoint3> path, std::int64_t k) const;

  TWindowProjection project_;
  TPathReduction reduction_;
  std::int64_t entries_;
  bool sendsPoints_;
  bool sendsLines_;
  Phase phase_;
  std::int64_t next_ = 0;    // the next entry the phase places
  TWindowPoint lastPlaced_;  // the entry before next_, in the segments' phase
  std::vector<std::int32_t> points_;
  std::vector<std::int32_t> segmentEnds_;
};

}  // namespace view
