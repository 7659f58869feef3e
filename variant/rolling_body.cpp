// SPDX-License-Identifier: GPL-3.0-or-later
#include "variant/rolling_body.h"

#include <cmath>

#include "model/elementary_functions.h"

namespace melovir::variant {

namespace {

// sin and cos of an angle in degrees, reduced to the right angle nearest first, so that a
// whole right angle gives an exact 0 and an angle near one keeps its digits.
SineCosine SinCosDegrees(Extended degrees) {
  const Extended turn = std::remainder(degrees, Extended{360});
  const auto quadrant = static_cast<int>(std::nearbyint(turn / 90));
  const auto [sin, cos] = SinCos((turn - 90 * quadrant) * Pi / 180);
  switch (quadrant & 3) {
    case 1:
      return {cos, -sin};
    case 2:
      return {-sin, -cos};
    case 3:
      return {-cos, sin};
    default:
      return {sin, cos};
  }
}

Extended Degrees(Extended radians) { return radians * 180 / Pi; }

// A coin on a table: the contact point at (-Rc, 0, 0), the circle's centre r along the
// rising direction (cos tau, 0, sin tau), the axis through it perpendicular to that.
BodyCones ByTiltAndContactCircle(Extended r, Extended tau, Extended rc) {
  const auto [sinTau, cosTau] = SinCosDegrees(tau);
  // The centre's x, and where the axis meets the vertical x = 0.
  const Extended centreX = r * cosTau - rc;
  const Extended apexHeight = (r - rc * cosTau) / sinTau;
  // A centre on the contact's side of the vertical (or on it) is a cone outside the fixed
  // one; beyond the vertical, a cone of negative half-angle round it.
  return {BodyFit::Rolls, std::abs(centreX) / sinTau, centreX <= 0 ? r : -r,
          Degrees(std::atan2(apexHeight, rc))};
}

// The axis at theta = 180 - tau from the downward vertical, outside the fixed cone.
BodyCones ByTiltAndHeight(Extended r, Extended tau, Extended h) {
  const Extended alpha = Degrees(std::atan2(r, h));
  if (tau + alpha >= 180) return {BodyFit::CannotTouch};
  // gamma = theta - alpha = 180 - tau - alpha, and the slope 90 - gamma.
  return {BodyFit::Rolls, h, r, tau + alpha - 90};
}

// theta = gamma + alpha: outside (alpha > 0) with theta = 180 - tau, or round the fixed
// cone (alpha < 0) with theta = -tau.
BodyCones ByTiltAndFixedCone(Extended r, Extended tau, Extended gamma) {
  const Extended sum = tau + gamma;
  if (sum >= 180) return {BodyFit::CannotTouch};
  const Extended alpha = sum >= 90 ? 180 - sum : -sum;
  const auto [sinAlpha, cosAlpha] = SinCosDegrees(std::abs(alpha));
  return {BodyFit::Rolls, r * cosAlpha / sinAlpha, alpha > 0 ? r : -r, 90 - gamma};
}

// The slant L = sqrt(r^2 + H^2) reaches the contact circle at Rc = L cos(beta).
BodyCones ByContactCircleAndHeight(Extended r, Extended rc, Extended h) {
  const Extended slant = std::sqrt(r * r + h * h);
  if (rc > slant) return {BodyFit::OutOfReach};
  return {BodyFit::Rolls, h, r, Degrees(std::atan2(std::sqrt(slant * slant - rc * rc), rc))};
}

// Rc = L sin(gamma), and r = L sin(alpha).
BodyCones ByContactCircleAndFixedCone(Extended r, Extended rc, Extended gamma) {
  const Extended slant = rc / SinCosDegrees(gamma).sin;
  if (r > slant) return {BodyFit::OutOfReach};
  return {BodyFit::Rolls, std::sqrt(slant * slant - r * r), r, 90 - gamma};
}

}  // namespace

BodyCones SolveBody(const BodyTerms& terms) {
  const Extended r = terms.Radius;
  if (terms.AxisTilt) {
    const Extended tau = *terms.AxisTilt;
    if (terms.ContactCircle) return ByTiltAndContactCircle(r, tau, *terms.ContactCircle);
    if (terms.Height) return ByTiltAndHeight(r, tau, *terms.Height);
    return ByTiltAndFixedCone(r, tau, terms.FixedHalfAngle.value_or(0));
  }
  const Extended rc = terms.ContactCircle.value_or(0);
  if (terms.Height) return ByContactCircleAndHeight(r, rc, *terms.Height);
  return ByContactCircleAndFixedCone(r, rc, terms.FixedHalfAngle.value_or(0));
}

}  // namespace melovir::variant
