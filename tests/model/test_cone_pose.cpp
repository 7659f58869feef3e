// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "model/cone_pose.h"

namespace melovir {
namespace {

using Vec = ConePose::Vec;

double Distance(const Vec& p, const Vec& q) { return static_cast<double>(Norm(p - q)); }

// The pose over a grid of spins, precessions and cone shapes, checked against the geometry it
// must keep and against the drawing's order of turns computed apart.
TEST(ConePose, KeepsTheApexTheAxisAndTheContactGeneratrix) {
  for (double alpha : {8.0, 20.0, 35.0}) {
    for (double beta : {25.0, 50.0, 90.0}) {
      for (double fi : {0.0, 0.7, -2.5}) {
        for (double psi : {0.0, 1.9, 4.4}) {
          SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", beta " << beta << ", fi " << fi
                                          << ", psi " << psi);
          MotionModel m;
          SetDefaults(m);
          SetHalfAngle(m, alpha);
          SetSlope(m, beta);
          const ConePose pose = PoseAt(m, fi, psi);
          const Vec apex{0, 0, m.FixedHeight};
          const Extended height = m.ConeHeight, radius = m.BaseRadius;
          EXPECT_LE(Distance(pose.Place({}), apex), 1e-15);
          EXPECT_NEAR(static_cast<double>(Norm(pose.Axis())), 1, 1e-15);
          // The base centre lies on the axis, H below the apex.
          EXPECT_LE(Distance(pose.Place({0, 0, -height}), apex - height * pose.Axis()), 1e-13);
          // The turns keep distances from the apex.
          const Vec rimPoint{radius * std::cos(0.3L), radius * std::sin(0.3L), -height};
          EXPECT_NEAR(Distance(pose.Place(rimPoint), apex), static_cast<double>(Norm(rimPoint)),
                      1e-13);

          // The rim point on the contact generatrix, where the spin has turned it, touches the
          // fixed cone's rim on the plane at azimuth psi + pi.
          const Vec contact{radius * std::cos(-fi), radius * std::sin(-fi), -height};
          const Vec rim{-m.FixedRadius * std::cos(psi), -m.FixedRadius * std::sin(psi), 0};
          EXPECT_LE(Distance(pose.Place(contact), rim), 1e-5);

          // The drawing: Rz(psi) (t + Ry(theta) Rz(fi) v) about the base centre, with t the
          // base centre before the precession.
          const double theta = m.AxisAngle;
          const auto rz = [](double g, Vec v) {
            return Vec{v.X * std::cos(g) - v.Y * std::sin(g), v.X * std::sin(g) + v.Y * std::cos(g),
                       v.Z};
          };
          const auto ry = [](double g, Vec v) {
            return Vec{v.X * std::cos(g) + v.Z * std::sin(g), v.Y,
                       -v.X * std::sin(g) + v.Z * std::cos(g)};
          };
          const Vec shift = apex - height * Vec{std::sin(theta), 0, std::cos(theta)};
          const Vec drawn{2, -1, 5};  // base-centre frame
          EXPECT_LE(Distance(pose.Place(drawn - Vec{0, 0, height}),
                             rz(psi, shift + ry(theta, rz(fi, drawn)))),
                    1e-12);
        }
      }
    }
  }
}

double Deg(double degrees) { return degrees * M_PI / 180; }

// The rim points: the contact point rests (it is on the instantaneous axis), the point
// opposite is L sin(2 alpha) from the contact line, and the points just ahead of the
// contact in the sense of turning are leaving the fixed cone while those behind approach it.
// Inside the fixed cone (a negative half-angle) the same holds.
TEST(RimPointAt, MeasuresFromTheContactPointTheWayTheBaseTurns) {
  for (double alpha : {20.0, 8.0, -15.0}) {
    for (double t : {0.3, 1.1, 2.9}) {
      SCOPED_TRACE(testing::Message() << "alpha " << alpha << ", t " << t);
      MotionModel m;
      SetDefaults(m);
      SetHalfAngle(m, alpha);
      const RunValues spin = SpinAt(m, t);
      ASSERT_GT(spin.FiDot, 0);
      const auto at = [&](double degrees) {
        const ConeFramePoint p = RimPointAt(m, Deg(degrees), spin.Fi);
        return PointMotionAt(m, spin, p.X, p.Y, p.Depth).Values;
      };
      const auto velocity = [](const RunValues& v) { return Vector3{v.VelX, v.VelY, v.VelZ}; };
      const double slant = m.ConeHeight / std::cos(m.HalfAngle);
      const double speedScale = spin.FiDot * slant;
      EXPECT_LE(at(0).VelModule, 1e-13 * speedScale);
      EXPECT_LE(at(360).VelModule, 1e-13 * speedScale);

      // The contact line, from the apex to the fixed rim at azimuth psi + pi, and the fixed
      // cone's outward normal along it.
      const double beta = m.Slope, psi = spin.Psi;
      const Vector3 line{-std::cos(beta) * std::cos(psi), -std::cos(beta) * std::sin(psi),
                         -std::sin(beta)};
      const Vector3 outward{-std::sin(beta) * std::cos(psi), -std::sin(beta) * std::sin(psi),
                            std::cos(beta)};
      const RunValues opposite = at(180);
      const Vector3 fromApex{opposite.PosX, opposite.PosY, opposite.PosZ - m.FixedHeight};
      EXPECT_NEAR(Norm(Cross(fromApex, line)), slant * std::abs(std::sin(2 * m.HalfAngle)),
                  1e-12 * slant);
      // Away from the fixed cone: outward, or inward for a cone rolling inside it.
      const double away = alpha > 0 ? 1 : -1;
      EXPECT_GT(away * Dot(velocity(at(10)), outward), 0);
      EXPECT_LT(away * Dot(velocity(at(-10)), outward), 0);
    }
  }
}

// With a negative half-angle the moving cone lies inside the fixed one, touching it along
// the contact line: every point of its base circle is at most the fixed cone's half-angle
// from the downward vertical; with a positive one it lies outside, at least that far.
TEST(ConePose, NegativeHalfAngleRollsInsideTheFixedCone) {
  for (double alpha : {-15.0, -35.0, 15.0}) {
    SCOPED_TRACE(testing::Message() << "alpha " << alpha);
    MotionModel m;
    SetDefaults(m);
    SetHalfAngle(m, alpha);
    const double fixedHalfAngle = M_PI / 2 - m.Slope;
    const RunValues spin = SpinAt(m, 0.7);
    for (double degrees = 0; degrees < 360; degrees += 15) {
      const ConeFramePoint p = RimPointAt(m, Deg(degrees), spin.Fi);
      const RunValues v = PointMotionAt(m, spin, p.X, p.Y, p.Depth).Values;
      const Vector3 fromApex{v.PosX, v.PosY, v.PosZ - m.FixedHeight};
      const double fromVertical = std::acos(-fromApex.Z / Norm(fromApex));
      if (alpha < 0) {
        EXPECT_LE(fromVertical, fixedHalfAngle + 1e-7) << degrees;
      } else {
        EXPECT_GE(fromVertical, fixedHalfAngle - 1e-7) << degrees;
      }
      if (degrees == 0) {
        EXPECT_NEAR(fromVertical, fixedHalfAngle, 1e-7);
      }
    }
  }
}

// The drawing's pose reads the drawing angles in degrees.
TEST(ConePose, DrawnPoseTakesTheDrawingAngles) {
  MotionModel m;
  SetDefaults(m);
  m.FiDeg = 90;
  m.PsiDeg = 180;
  const ConePose pose = DrawnPose(m);
  EXPECT_NEAR(static_cast<double>(pose.SinFi), 1, 1e-15);
  EXPECT_NEAR(static_cast<double>(pose.CosFi), 0, 1e-15);
  EXPECT_NEAR(static_cast<double>(pose.CosPsi), -1, 1e-15);
}

}  // namespace
}  // namespace melovir
