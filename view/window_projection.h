// SPDX-License-Identifier: GPL-3.0-or-later
// Scene points to the pixels of the viewport, under the GL matrices and viewport current
// when the projection is made: the one way every part of the view finds where a point shows.
#pragma once

#include "model/vector3.h"

namespace view {

// A point in window coordinates: pixels from the viewport's lower-left corner, and the
// depth (0 at the near plane, 1 at the far one). Ahead is false for a point at or behind
// the eye's plane, which no window position describes.
struct TWindowPoint {
  double X = 0;
  double Y = 0;
  double Z = 0;
  bool Ahead = true;
};

class TWindowProjection {
 public:
  // Reads the model-view and projection matrices and the viewport.
  TWindowProjection();

  TWindowPoint operator()(const melovir::Vector3& p) const;
  // The viewport's lower-left corner in the window and its size; pixels.
  int Left() const { return viewport_[0]; }
  int Bottom() const { return viewport_[1]; }
  int Width() const { return viewport_[2]; }
  int Height() const { return viewport_[3]; }
  // Unit vectors of the scene: the eye's right-hand direction, and the direction from the
  // scene towards the eye.
  melovir::Vector3 Right() const;
  melovir::Vector3 ToEye() const;
  // Pixels per scene unit across the line of sight at p; 0 where it cannot be told.
  double PixelsPerUnit(const melovir::Vector3& p) const;

 private:
  double modelView_[16];
  double projection_[16];
  int viewport_[4];
};

}  // namespace view
