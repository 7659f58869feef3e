// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/window_projection.h"

#include <GL/gl.h>

#include <cmath>

namespace view {
namespace {

using melovir::Vector3;

// A zero vector comes back unchanged instead of being divided by zero, so callers can still test
// for it.
Vector3 Unit(const Vector3& v) {
  const double n = Norm(v);
  return n > 0 ? (1 / n) * v : v;
}

}  // namespace

TWindowProjection::TWindowProjection() {
  // Needs a current context. Later matrix or viewport changes do not reach these copies.
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
  glGetDoublev(GL_PROJECTION_MATRIX, projection_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
}

TWindowPoint TWindowProjection::operator()(const Vector3& p) const {
  double eye[4];
  double clip[4];
  // GL stores matrices by column, so row r is at r, 4+r, 8+r and 12+r.
  for (int r = 0; r < 4; ++r) {
    eye[r] = modelView_[r] * p.X + modelView_[4 + r] * p.Y + modelView_[8 + r] * p.Z +
             modelView_[12 + r];
  }
  for (int r = 0; r < 4; ++r) {
    clip[r] = projection_[r] * eye[0] + projection_[4 + r] * eye[1] + projection_[8 + r] * eye[2] +
              projection_[12 + r] * eye[3];
  }
  // Written as a negation so that a NaN is refused too.
  if (!(clip[3] > 0)) return {0, 0, 0, false};
  // Maps -1..1 to the viewport's size: 0.5 across 800 pixels gives 1.5 * 800 / 2 = 600. Left() and
  // Bottom() are not added.
  return {(clip[0] / clip[3] + 1) * viewport_[2] / 2.0,
          (clip[1] / clip[3] + 1) * viewport_[3] / 2.0, (clip[2] / clip[3] + 1) / 2, true};
}

// The first and third rows of the camera's turn.
Vector3 TWindowProjection::Right() const {
  return Unit({modelView_[0], modelView_[4], modelView_[8]});
}
Vector3 TWindowProjection::ToEye() const {
  return Unit({modelView_[2], modelView_[6], modelView_[10]});
}

double TWindowProjection::PixelsPerUnit(const Vector3& p) const {
  const TWindowPoint at = (*this)(p);
  const TWindowPoint aside = (*this)(p + Right());
  // Callers that divide by the result must check for this 0.
  if (!at.Ahead || !aside.Ahead || Norm(Right()) == 0) return 0;
  return std::hypot(aside.X - at.X, aside.Y - at.Y);
}

}  // namespace view
