// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "model/cone_by_radius.h"
#include "model/cone_pose.h"

namespace melovir {
namespace {

MotionModel ConeOfRadius(double height, double radius, double slope) {
  MotionModel m;
  SetDefaults(m);
  SetConeHeight(m, height, 100);
  SetHalfAngle(m, std::atan2(radius, m.ConeHeight) * 180 / std::numbers::pi);
  SetSlope(m, slope);
  SetConeByRadius(m, radius);
  return m;
}

// The moving cone given by its radius, over flat, nearly flat and ordinary cones: its base
// circle has the radius given, its rim touches the fixed cone's rim on the plane at the
// contact circle L cos(beta) from the axis, and the contact point is at rest there (the
// contact generatrix is the instantaneous axis), as the geometry of a cone of height H and
// radius R on a fixed cone of slope beta requires.
TEST(SetConeByRadius, KeepsTheRadiusOfFlatCones) {
  for (const double height : {30.0, 1e-3, 1e-6, 0.0}) {
    for (const double radius : {1.0, 0.1, -0.7}) {
      for (const double slope : {50.0, 0.0, -30.0}) {
        SCOPED_TRACE(testing::Message()
                     << "H " << height << ", R " << radius << ", beta " << slope);
        MotionModel m = ConeOfRadius(height, radius, slope);
        m.CoefB = 0;
        const double h = m.ConeHeight;  // as stored, float
        const double slant = std::hypot(radius, h);
        const double beta = slope * std::numbers::pi / 180;
        EXPECT_NEAR(m.FixedHeight, slant * std::sin(beta), 1e-7 * slant);
        EXPECT_NEAR(m.FixedRadius, slant * std::cos(beta), 1e-7 * slant);
        PlaceContactPointByRadius(m, radius);
        EXPECT_EQ(m.PointX, radius);
        for (const double fi : {0.0, 2 * std::numbers::pi}) {
          RunValues spin = SpinAt(m, 1);
          spin.Fi = fi;
          spin.Psi = 0;
          const RunValues v = PointMotionAt(m, spin, m.PointX, m.PointY, m.PointDepth).Values;
          EXPECT_NEAR(v.PosX, -slant * std::cos(beta), 1e-6 * slant);
          EXPECT_NEAR(v.PosZ, 0, 1e-6 * slant);
          EXPECT_LE(v.VelModule, 1e-12 * std::abs(spin.FiDot) * slant);
        }
        // Every point of the base circle is R from the axis.
        const ConeFramePoint rim = RimPointAt(radius, h, 1.1L, 0.3L);
        EXPECT_NEAR(std::hypot(rim.X, rim.Y), std::abs(radius), 1e-15);
        // The surface point goes from the apex to the base circle along the generatrix.
        PlaceSurfacePointByRadius(m, radius, 50);
        EXPECT_EQ(m.PointX, radius / 2);
        EXPECT_EQ(m.PointDepth, h / 2);
      }
    }
  }
}

// Where the window's rules are exact enough, the two agree to the float half-angle's digits.
TEST(SetConeByRadius, AgreesWithTheHalfAngleOfOrdinaryCones) {
  MotionModel byAngle;
  SetDefaults(byAngle);
  SetHalfAngle(byAngle, std::atan(10.0 / 30) * 180 / std::numbers::pi);
  const MotionModel byRadius = ConeOfRadius(30, 10, 50);
  EXPECT_EQ(byRadius.HalfAngleDeg, byAngle.HalfAngleDeg);
  EXPECT_NEAR(byRadius.HalfAngle, byAngle.HalfAngle, 1e-7);
  EXPECT_NEAR(byRadius.AxisAngle, byAngle.AxisAngle, 1e-7);
  EXPECT_NEAR(byRadius.BaseRadius, byAngle.BaseRadius, 1e-5);
  EXPECT_NEAR(byRadius.FixedHeight, byAngle.FixedHeight, 1e-5);
  EXPECT_NEAR(static_cast<double>(byRadius.SinAxisAngle), std::sin(byRadius.AxisAngle), 1e-15);
}

}  // namespace
}  // namespace melovir
