// SPDX-License-Identifier: GPL-3.0-or-later
// Which entries of a long trajectory a frame must send so that its picture is the whole
// path's: a point or segment is left out when every pixel it covers is covered already, as
// near or nearer, by points and segments sent before. They all share one colour and the depth
// test keeps the nearest, so what is left out changes neither a pixel nor a depth. The work
// kept for the driver is then bounded by the pixels of the frame, not by the run's length.
#pragma once

#include <cstdint>
#include <vector>

#include "view/window_projection.h"

namespace view {

// The pixels a smooth point or line covers are taken as Mesa's software rasteriser covers
// them: a point of size s, those whose centres lie within s / 2 of its centre; a line of
// width w, those within w / 2 + 1/2 of it and at most 1/2 beyond its ends, at the depth of
// the line drawn out to those ends. Another rasteriser may cover a pixel more or less at an
// edge, so the picture may differ there by a pixel.
class TPathReduction {
 public:
  // For a viewport of width by height pixels, points of pointSize and lines of lineWidth
  // pixels.
  TPathReduction(int width, int height, double pointSize, double lineWidth);

  // True when a point at p is to be sent; what it covers is remembered.
  bool KeepPoint(const TWindowPoint& p);
  // True when the segment from a to b is to be sent; what it covers is remembered.
  bool KeepSegment(const TWindowPoint& a, const TWindowPoint& b);

 private:
  // True when the primitive that may cover the pixels spanOf(y, false) of the rows y in
  // [firstRow, lastRow), at their depths, adds to the picture: it may cover a pixel outside
  // the viewport, or one where nothing as near was sent. The pixels inside that it surely
  // covers, spanOf(y, true), are then remembered at the depths it has there at most.
  template <typename SpanOf>
  bool Cover(int firstRow, int lastRow, SpanOf spanOf);

  int width_;
  int height_;
  double pointRadius_;
  double lineHalfWidth_;
  std::vector<float> nearest_;  // per pixel: the nearest depth sent through it
};

}  // namespace view
