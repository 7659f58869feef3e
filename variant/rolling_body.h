// SPDX-License-Identifier: GPL-3.0-or-later
// A body of revolution that rolls with one point of its axis fixed is a moving cone (apex
// at that point, base its rolling circle) on a fixed cone (apex there, through the circle
// that the contact point runs along). Problems state such a body by its rolling circle of
// radius r and two of: the height H from the fixed point to the circle's centre, the fixed
// cone's half-angle gamma, the tilt tau of the body's axis from the vertical, and the radius
// Rc of the contact circle about the fixed cone's axis. This finds the cones.
//
// The tilt is measured with the body leaning its top towards the contact circle's centre,
// as a coin rolling on a table does: the rolling circle's plane makes the angle tau with
// the horizontal, rising from the contact point towards the centre (90: a vertical wheel on
// a horizontal axle; above 90 the body leans outwards). The fixed point lies on the
// vertical through the contact circle's centre, where the body's axis meets it, above or
// below the plane of the contact circle (gamma above 90: the fixed cone opens upwards).
#pragma once

#include <optional>

namespace melovir::variant {

struct BodyTerms {
  long double Radius = 0;                     // r, greater than 0
  std::optional<long double> Height;          // H, 0 or more (0: a disc about its centre)
  std::optional<long double> FixedHalfAngle;  // gamma, degrees, greater than 0, less than 180
  std::optional<long double> AxisTilt;        // tau, degrees, greater than 0, less than 180
  std::optional<long double> ContactCircle;   // Rc, greater than 0
};

enum class BodyFit {
  Rolls,        // the cones below
  CannotTouch,  // the tilt and the other angle leave no contact (they add up to 180 or more)
  OutOfReach,   // the contact circle lies beyond the body's reach (wider than its slant)
};

// The model's cones: the moving cone's height and signed base radius (negative for a
// negative half-angle: a moving cone round or inside the fixed one, as when the body's
// centre lies beyond the vertical through the fixed point) and the slope 90 - gamma.
struct BodyCones {
  BodyFit Fit = BodyFit::Rolls;
  long double Height = 0, Radius = 0, SlopeDeg = 0;
};

// The cones of r and exactly two of the other terms, one of them AxisTilt or ContactCircle.
// Where two bodies fit the terms, the one outside the fixed cone (a positive half-angle) and,
// for the height and the contact circle, with the fixed point above the plane.
BodyCones SolveBody(const BodyTerms& terms);

}  // namespace melovir::variant
