// Which entries of a long trajectory a frame must send so that its picture differs from the
// whole path's by at most one pixel anywhere: what would only cover pixels that entries sent
// before already cover, at the same depth or nearer, is left out. The work kept for the
// driver is then bounded by the pixels of the frame, not by the run's length.
#pragma once

#include <cstdint>
#include <vector>

#include "view/window_projection.h"

namespace view {

// What a frame leaves out of a long path, in cells of one pixel of the screen (width by
// height of them): points (of pointSize cells) whose centre falls in a cell where a point
// sent before lies as near or nearer, and segments whose centre line only crosses cells
// that segments sent before cross as near or nearer; also whatever lies wholly outside.
// Whatever the check cannot place in the cells is kept.
class TPathReduction {
 public:
  TPathReduction(int width, int height, double pointSize);

  // True when a point at p is to be sent; a point sent is remembered.
  bool KeepPoint(const TWindowPoint& p);
  // True when the segment from a to b is to be sent; a segment sent is remembered.
  bool KeepSegment(const TWindowPoint& a, const TWindowPoint& b);

 private:
  // The cell of pixel (x, y), or -1 outside the viewport.
  std::int64_t Cell(double x, double y) const;

  int width_;
  int height_;
  double pointMargin_;
  std::vector<float> pointDepth_;  // nearest point whose centre lies in the pixel
  std::vector<float> lineDepth_;   // nearest segment centre line through the pixel
};

}  // namespace view
