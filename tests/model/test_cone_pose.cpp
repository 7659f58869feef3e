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
