// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>

#include "variant/rolling_body.h"

namespace melovir::variant {
namespace {

constexpr double kPi = std::numbers::pi;
double Rad(double degrees) { return degrees * kPi / 180; }

struct Point {
  double x, z;  // in the vertical plane y = 0 through the contact point
};

// The body that the cones make, in the model's own placement: the apex at height L sin(beta)
// on the z axis, the contact point at (-L cos(beta), 0), the axis at theta = 90 - beta + alpha
// from the downward vertical towards -x, the centre of the rolling circle H along it.
struct Body {
  Point apex, contact, centre;
  double slant;
};

Body BodyOf(const BodyCones& cones) {
  const double h = static_cast<double>(cones.Height), r = static_cast<double>(cones.Radius);
  const double beta = Rad(static_cast<double>(cones.SlopeDeg));
  const double theta = kPi / 2 - beta + std::atan2(r, h);
  const double slant = std::hypot(r, h);
  const Point apex{0, slant * std::sin(beta)};
  return {apex,
          {-slant * std::cos(beta), 0},
          {apex.x - h * std::sin(theta), apex.z - h * std::cos(theta)},
          slant};
}

// The terms hold for the body the cones make: the contact point on the rolling circle, the
// circle's radius, the contact circle, the height, the fixed cone's half-angle and the tilt
// (the circle's plane rising from the contact point towards the centre at tau).
void ExpectTermsHold(const BodyTerms& terms, const BodyCones& cones) {
  ASSERT_EQ(cones.Fit, BodyFit::Rolls);
  const Body body = BodyOf(cones);
  const double r = static_cast<double>(terms.Radius);
  const Point rise{body.centre.x - body.contact.x, body.centre.z - body.contact.z};
  const Point axis{body.centre.x - body.apex.x, body.centre.z - body.apex.z};
  const double scale = 1e-12 * (1 + body.slant);
  EXPECT_NEAR(std::hypot(rise.x, rise.z), r, scale);
  if (cones.Height != 0) {
    EXPECT_NEAR(rise.x * axis.x + rise.z * axis.z, 0, scale * body.slant);
  }
  EXPECT_NEAR(std::abs(static_cast<double>(cones.Radius)), r, scale);
  if (terms.Height) {
    EXPECT_NEAR(static_cast<double>(cones.Height), static_cast<double>(*terms.Height), scale);
  }
  if (terms.ContactCircle) {
    EXPECT_NEAR(-body.contact.x, static_cast<double>(*terms.ContactCircle), scale);
  }
  if (terms.FixedHalfAngle) {
    EXPECT_NEAR(90 - static_cast<double>(cones.SlopeDeg),
                static_cast<double>(*terms.FixedHalfAngle), 1e-12);
  }
  if (terms.AxisTilt) {
    const double tau = Rad(static_cast<double>(*terms.AxisTilt));
    // The rise is a difference of points up to the slant away: its digits go with L / r.
    const double digits = 1e-13 * (1 + body.slant / r);
    EXPECT_NEAR(rise.x / r, std::cos(tau), digits);
    EXPECT_NEAR(rise.z / r, std::sin(tau), digits);
  }
}

struct WorkedCase {
  const char* name;
  BodyTerms terms;
  double height, radius, slope;  // worked out by hand
};

class SolveBodyGives : public testing::TestWithParam<WorkedCase> {};

TEST_P(SolveBodyGives, TheWorkedCones) {
  const WorkedCase& c = GetParam();
  const BodyCones cones = SolveBody(c.terms);
  ExpectTermsHold(c.terms, cones);
  EXPECT_NEAR(static_cast<double>(cones.Height), c.height, 1e-13 * (1 + c.height));
  EXPECT_EQ(static_cast<double>(cones.Radius), c.radius);
  EXPECT_NEAR(static_cast<double>(cones.SlopeDeg), c.slope, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Problems, SolveBodyGives,
    testing::Values(
        // A coin of radius 1 tilted 60 degrees, its contact on a circle of radius 5: the centre
        // at (-4.5, sqrt(3)/2), the axis meets the vertical at -sqrt(3), below the table;
        // H = 4.5 / sin 60 = 3 sqrt(3), the slope -atan(sqrt(3) / 5).
        WorkedCase{"coin_on_a_table",
                   {1, std::nullopt, std::nullopt, 60, 5},
                   3 * std::sqrt(3.0),
                   1,
                   -std::atan(std::sqrt(3.0) / 5) * 180 / kPi},
        // The same coin on a circle of 0.2: its centre (0.3, sqrt(3)/2) lies beyond the
        // vertical, H = 0.3 / sin 60, the apex at 0.9 / sin 60 above the table.
        WorkedCase{"coin_round_its_contact_circle",
                   {1, std::nullopt, std::nullopt, 60, 0.2L},
                   0.3 / std::sin(Rad(60)),
                   -1,
                   std::atan2(0.9 / std::sin(Rad(60)), 0.2) * 180 / kPi},
        // A wheel of radius 0.5 on a horizontal axle of length 2: the apex at the axle's
        // height 0.5, the slope atan(0.5 / 2).
        WorkedCase{"wheel_on_an_axle",
                   {0.5L, 2, std::nullopt, 90, std::nullopt},
                   2,
                   0.5,
                   std::atan(0.25) * 180 / kPi},
        // A disc about its fixed centre, tilted 30 degrees: the fixed cone's half-angle 60.
        WorkedCase{"disc_about_its_centre", {1, 0, std::nullopt, 30, std::nullopt}, 0, 1, 30},
        // Tilt 60 on a fixed cone of 50: the axis at 120 from the downward vertical, the
        // half-angle 70, H = cot 70.
        WorkedCase{"tilt_on_a_fixed_cone",
                   {1, std::nullopt, 50, 60, std::nullopt},
                   1 / std::tan(Rad(70)),
                   1,
                   40},
        // Tilt 30 on a fixed cone of 20: the axis at -30, a half-angle of -50 round it.
        WorkedCase{"tilt_round_a_fixed_cone",
                   {1, std::nullopt, 20, 30, std::nullopt},
                   1 / std::tan(Rad(50)),
                   -1,
                   70},
        // A cone of r = 3, H = 4 (L = 5) touching along a circle of 4.8: the apex 1.4 high.
        WorkedCase{"contact_circle_and_height",
                   {3, 4, std::nullopt, std::nullopt, 4.8L},
                   4,
                   3,
                   std::atan2(1.4, 4.8) * 180 / kPi},
        // On a plane through the apex (gamma 90), contact circle 4: L = 4, H = sqrt(7).
        WorkedCase{"contact_circle_on_a_plane",
                   {3, std::nullopt, 90, std::nullopt, 4},
                   std::sqrt(7.0),
                   3,
                   0}),
    [](const testing::TestParamInfo<WorkedCase>& info) { return info.param.name; });

TEST(SolveBody, RefusesBodiesThatCannotTouch) {
  EXPECT_EQ(SolveBody({1, 1, std::nullopt, 150, std::nullopt}).Fit, BodyFit::CannotTouch);
  EXPECT_EQ(SolveBody({1, std::nullopt, 80, 100, std::nullopt}).Fit, BodyFit::CannotTouch);
  EXPECT_EQ(SolveBody({3, 4, std::nullopt, std::nullopt, 5.5L}).Fit, BodyFit::OutOfReach);
  EXPECT_EQ(SolveBody({5, std::nullopt, 90, std::nullopt, 4}).Fit, BodyFit::OutOfReach);
}

// Over a grid of coins, tilts and circles the terms hold, leaning in or out, the centre on
// either side of the vertical, the apex above or below the table.
TEST(SolveBody, CoinsOverAGrid) {
  for (const long double r : {0.01L, 1.0L, 7.0L}) {
    for (const long double tau : {1.0L, 30.0L, 60.0L, 89.0L, 90.0L, 120.0L, 179.0L}) {
      for (const long double rc : {0.001L, 0.5L, 1.0L, 6.0L, 1000.0L}) {
        SCOPED_TRACE(testing::Message()
                     << "r " << static_cast<double>(r) << ", tau " << static_cast<double>(tau)
                     << ", Rc " << static_cast<double>(rc));
        const BodyTerms terms{r, std::nullopt, std::nullopt, tau, rc};
        ExpectTermsHold(terms, SolveBody(terms));
      }
    }
  }
}

}  // namespace
}  // namespace melovir::variant
