// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "model/motion_model.h"
#include "tests/model/motion_grid.h"

namespace melovir {
namespace {

// Tests the motion of a cone rolling on a fixed cone with the same apex: the geometry derived from
// the parameters, the movement of one marked point, and the trajectory of its positions.
// Defaults() sets the parameters before it creates the trajectory, because the capacity is
// Duration / TimeStep. StepMotion and EvaluateMotionAt write the run values into the model and
// append one entry, scaled down by DrawScale, while MotionAt computes the same without touching
// the model. Expected results are printed numbers compared through ExpectNear, exact values, or
// positions rebuilt from rotation matrices.
MotionModel Defaults() {
  MotionModel m;
  SetDefaults(m);
  CreateTrajectory(m);
  return m;
}

// actual agrees with expected, a value printed to the given number of significant digits.
void ExpectNear(double actual, double expected, int digits = 7) {
  // One unit in the last printed digit: for 10.91911 with 7 digits the exponent is 1 - 6, so the
  // unit is 1e-5 and the tolerance 0.51e-5, half a unit plus a little slack. An expected 0 gives
  // log10 = -infinity and a unit of 0, so the match must then be exact.
  const double unit = std::pow(10.0, std::floor(std::log10(std::abs(expected))) - (digits - 1));
  EXPECT_NEAR(actual, expected, 0.51 * unit) << "expected " << expected;
}

// The lengths follow from height 30, half-angle 20 and slope 50 degrees: base radius 30 tan 20,
// slant 30 / cos 20 = 31.925, fixed radius 31.925 cos 50 and fixed height 31.925 sin 50. The Draw
// values are these divided by DrawScale, 30 / 60 = 0.5 for the height.
TEST(SetDefaults, GeometryAndPoint) {
  const MotionModel m = Defaults();
  EXPECT_EQ(m.AxisAngleDeg, 60.0f);
  EXPECT_EQ(m.DrawScale, 60.0f);
  ExpectNear(m.BaseRadius, 10.91911);
  ExpectNear(m.SlantLength, 31.92533);
  ExpectNear(m.FixedRadius, 20.52121);
  ExpectNear(m.FixedHeight, 24.45622);
  EXPECT_EQ(m.DrawConeHeight, 0.5f);
  ExpectNear(m.DrawBaseRadius, 0.181985, 6);
  ExpectNear(m.DrawFixedRadius, 0.342020, 6);
  ExpectNear(m.DrawFixedHeight, 0.407604, 6);
  EXPECT_EQ(m.PointDepth, 30);
  // This is 30 tan 20 in double precision. PlaceContactPoint gives 10.919107437 instead, and the
  // 1e-9 tolerance is tight enough to tell the two apart.
  EXPECT_NEAR(m.PointX, 10.919107028, 1e-9);
  EXPECT_EQ(m.PointY, 0);
  EXPECT_EQ(m.PointZ, 0);
  EXPECT_DOUBLE_EQ(m.HalfAngle, 20 * M_PI / 180);
  EXPECT_DOUBLE_EQ(m.Slope, 50 * M_PI / 180);
  EXPECT_DOUBLE_EQ(m.AxisAngle, 60 * M_PI / 180);
}

// SetDefaults zeroes the time and the two angles in degrees, but Fi and the entries stay from the
// last step. A caller that wants an empty path has to clear or create the trajectory as well.
TEST(SetDefaults, ResetsParametersAndTimeButNotTheTrajectory) {
  MotionModel m = Defaults();
  m.CoefA = 7;
  m.Duration = 99;
  m.TimeStep = 0.5;
  SetConeHeight(m, 60, 40);
  for (int i = 0; i < 10; ++i) StepMotion(m);
  const std::int64_t length = m.Trajectory.Length;
  const TPoint3 newest = CurrentPosition(m);
  const double fi = m.Fi;

  SetDefaults(m);
  EXPECT_EQ(m.ConeHeight, 30.0f);
  EXPECT_EQ(m.CoefA, 1);
  EXPECT_EQ(m.Duration, 10.8);
  EXPECT_EQ(m.TimeStep, 0.02);
  EXPECT_EQ(m.CurTime, 0);
  EXPECT_EQ(m.FiDeg, 0.0f);
  EXPECT_EQ(m.PsiDeg, 0);
  EXPECT_EQ(m.Fi, fi);
  // The entry made by CreateTrajectory plus the ten steps.
  EXPECT_EQ(m.TrajCount(), 11);
  EXPECT_EQ(m.Trajectory.Length, length);
  EXPECT_EQ(CurrentPosition(m), newest);
}

// The point takes the stored radius, already rounded to single precision, so it lies exactly on
// the rim that the model holds, about 4e-7 away from the default point.
TEST(PointRules, ContactPointUsesTheSinglePrecisionRadius) {
  MotionModel m = Defaults();
  PlaceContactPoint(m);
  EXPECT_EQ(m.PointX, static_cast<double>(m.BaseRadius));
  EXPECT_NEAR(m.PointX, 10.919107437, 1e-9);
  EXPECT_EQ(m.PointDepth, 30);
  EXPECT_EQ(m.PointZ, 0);
}

// The percentage runs along the cone's height from apex to base: depth = 30 * percent / 100, x =
// depth * tan 20 and z = 30 - depth. Nothing is clamped, so 200 percent gives depth 60 and z =
// -30, and a negative percentage continues beyond the apex with a negative x.
TEST(PointRules, SurfacePointByPercent) {
  struct Case {
    const char* name;
    double percent, depth, x, z;
  };
  const std::array cases = {
      Case{"base rim", 100, 30, 10.91911, 0},
      Case{"apex", 0, 0, 0, 30},
      Case{"half way", 50, 15, 5.459554, 15},
      Case{"beyond the base", 200, 60, 21.83821, -30},
      Case{"beyond the apex", -100, -30, -10.91911, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionModel m = Defaults();
    PlaceSurfacePoint(m, c.percent);
    EXPECT_EQ(m.PointDepth, c.depth);
    ExpectNear(m.PointX, c.x);
    EXPECT_EQ(m.PointY, 0);
    EXPECT_EQ(m.PointZ, c.z);
  }
}

// The last argument of SetConeHeight is the percentage at which the point is placed again, here
// the base rim. Doubling the height doubles every length, but DrawScale stays at 60, so
// DrawConeHeight becomes 60 / 60 = 1.
TEST(ParameterRules, HeightPlacesThePointByPercentKeepingTheScale) {
  MotionModel m = Defaults();
  SetConeHeight(m, 60, 100);
  EXPECT_EQ(m.PointDepth, 60);
  ExpectNear(m.PointX, 21.83821);
  EXPECT_EQ(m.PointZ, 0);
  ExpectNear(m.BaseRadius, 21.83821);
  ExpectNear(m.FixedRadius, 41.04242);
  ExpectNear(m.FixedHeight, 48.91245);
  EXPECT_EQ(m.DrawScale, 60.0f);
  EXPECT_EQ(m.DrawConeHeight, 1.0f);
}

// SetHalfAngle keeps the point's depth but puts it on the new surface, even if it was on the axis
// before: x = 30 tan 30 = 17.32051. The axis angle becomes 90 + 30 - 50 = 70.
TEST(ParameterRules, HalfAngleMovesTheBaseCentreOntoTheSurface) {
  MotionModel m = Defaults();
  PlaceBaseCenter(m);
  SetHalfAngle(m, 30);
  EXPECT_EQ(m.PointDepth, 30);
  ExpectNear(m.PointX, 17.32051);
  EXPECT_EQ(m.AxisAngleDeg, 70.0f);
}

// The slope shapes only the fixed cone, so the point's place in the moving cone is untouched.
// Going from 50 to 40 degrees swaps the fixed radius and height, since cos 40 = sin 50.
TEST(ParameterRules, SlopeKeepsThePoint) {
  MotionModel m = Defaults();
  const double depth = m.PointDepth, x = m.PointX, z = m.PointZ;
  SetSlope(m, 40);
  EXPECT_EQ(m.AxisAngleDeg, 70.0f);
  ExpectNear(m.FixedRadius, 24.45622);
  ExpectNear(m.FixedHeight, 20.52121);
  EXPECT_EQ(m.PointDepth, depth);
  EXPECT_EQ(m.PointX, x);
  EXPECT_EQ(m.PointZ, z);
}

// The angle rules compute 90 + alpha - beta, in that order: for these angles the order
// 90 - beta + alpha would round to the next float32 up, 0x1.216774p+7.
TEST(ParameterRules, AxisAngleAddsTheHalfAngleFirst) {
  constexpr float kExpected = 0x1.216772p+7f;  // 144.702042
  MotionModel m = Defaults();
  SetSlope(m, 7.2e-18L);
  SetHalfAngle(m, 54.70205L);
  EXPECT_EQ(m.AxisAngleDeg, kExpected);
  // Starting again from the defaults lets the second half apply the setters in the opposite order;
  // the axis angle must not depend on which angle was set last.
  m = Defaults();
  SetHalfAngle(m, 54.70205L);
  SetSlope(m, 7.2e-18L);
  EXPECT_EQ(m.AxisAngleDeg, kExpected);
}

TEST(ParameterRules, ContactGeneratrixMeetsThePlaneAtTheFixedRim) {
  for (double height : {1.0, 30.0, 250.0}) {
    for (double alpha : {5.0, 20.0, 44.0}) {
      for (double beta : {10.0, 50.0, 80.0}) {
        MotionModel m = Defaults();
        SetConeHeight(m, height, 100);
        SetHalfAngle(m, alpha);
        SetSlope(m, beta);
        const double theta = m.AxisAngle;
        const double r = m.BaseRadius, h = m.ConeHeight;
        // The tolerance grows with the cone, because the rounding error of the single-precision
        // radius grows with it too.
        const double scale = m.FixedRadius + m.FixedHeight;
        EXPECT_NEAR(std::cos(theta) * r - std::sin(theta) * h, -m.FixedRadius, 1e-6 * scale);
        EXPECT_NEAR(m.FixedHeight - std::sin(theta) * r - std::cos(theta) * h, 0, 1e-6 * scale);
      }
    }
  }
}

// The parameters compared whole follow every parameter of the run, duration and step
// included, the derived geometry and the point, and none of the run's state: a step leaves
// them equal. A NaN equals nothing, so parameters holding one are never taken as unchanged.
TEST(MotionParameters, ComparedWholeFollowEveryParameter) {
  const MotionModel defaults = Defaults();
  MotionModel stepped = defaults;
  StepMotion(stepped);
  // The cast to the base type picks the comparison of parameters alone, leaving out the time, the
  // run values and the trajectory that the step has changed.
  EXPECT_EQ(static_cast<const MotionParameters&>(stepped), defaults);
  // Each change is applied alone to a fresh copy of the defaults, so a parameter missing from the
  // comparison fails its own case.
  const std::function<void(MotionModel&)> changes[] = {
      [](MotionModel& m) { m.Duration = 20; },
      [](MotionModel& m) { m.TimeStep = 0.1; },
      [](MotionModel& m) { m.CoefA = 2; },
      [](MotionModel& m) { m.CoefB = 0; },
      [](MotionModel& m) { m.PowerN = 1; },
      [](MotionModel& m) { SetConeHeight(m, 40, 100); },
      [](MotionModel& m) { StoreConeHeight(m, 40); },
      [](MotionModel& m) { SetHalfAngle(m, 30); },
      [](MotionModel& m) { SetSlope(m, 40); },
      [](MotionModel& m) { PlaceBaseCenter(m); },
      [](MotionModel& m) { m.CoefA = std::numeric_limits<double>::quiet_NaN(); },
  };
  for (const auto& change : changes) {
    MotionModel changed = defaults;
    change(changed);
    EXPECT_NE(static_cast<const MotionParameters&>(changed), defaults);
  }
  MotionModel nan = defaults;
  nan.CoefA = std::numeric_limits<double>::quiet_NaN();
  // An object is compared with itself here, so a shortcut by address or by raw bytes would wrongly
  // report the parameters as equal.
  EXPECT_NE(static_cast<const MotionParameters&>(nan), nan);
}

// With fi = t + 3 t^2 at t = 0.02, fi = 0.02 + 0.0012 = 0.0212, its rate is 1 + 0.12 = 1.12 and
// its second derivative 6. Each psi value is the matching fi value times sin 20 / cos 50 =
// 0.532089.
TEST(StepMotion, FirstStepWithDefaults) {
  MotionModel m = Defaults();
  StepMotion(m);
  EXPECT_EQ(m.CurTime, 0.02);
  EXPECT_DOUBLE_EQ(m.Fi, 0.0212);
  EXPECT_DOUBLE_EQ(m.FiDot, 1.12);
  EXPECT_DOUBLE_EQ(m.FiDDot, 6);
  ExpectNear(m.Psi, 0.01128028);
  ExpectNear(m.PsiDot, 0.5959396);
  ExpectNear(m.PsiDDot, 3.192533);
  ASSERT_EQ(m.TrajCount(), 2);
  const TPoint3 entry = CurrentPosition(m);
  ExpectNear(entry.X, -0.3420624);
  ExpectNear(entry.Y, -6.832537e-7);
  ExpectNear(entry.Z, 3.542153e-5);
  // Entries are in drawing units, so they are multiplied by DrawScale to get lengths; velocities
  // and accelerations are not scaled.
  ExpectNear(entry.X * m.DrawScale, -20.52374);
  ExpectNear(m.VelX, -0.2675064);
  ExpectNear(m.VelY, -0.006497099);
  ExpectNear(m.VelZ, 0.2245118);
  ExpectNear(m.VelModule, 0.3492956);
  ExpectNear(m.AccX, -15.55742);
  ExpectNear(m.AccY, -0.7212240);
  ExpectNear(m.AccZ, 13.06196);
  ExpectNear(m.AccModule, 20.32655);
}

// The time is a sum of rounded steps: after 540 of them it is just below 10.8, so the stop test
// lets one more step through. The path then holds 542 entries, the first one included, though
// Length is 540, so appending must work beyond the capacity.
TEST(StepMotion, DefaultRunTakes541Steps) {
  MotionModel m = Defaults();
  int steps = 0;
  while (m.CurTime < m.Duration) {
    StepMotion(m);
    ++steps;
    if (steps == 540) {
      EXPECT_EQ(m.CurTime, 10.799999999999859);
    }
  }
  EXPECT_EQ(steps, 541);
  EXPECT_EQ(m.CurTime, 10.819999999999858);
  EXPECT_EQ(m.TrajCount(), 542);
  EXPECT_EQ(m.Trajectory.Length, 540);
  EXPECT_EQ(m.Trajectory.Entries.size(), 542u);
}

// A point on the cone's axis is not moved by the spin fi, only by the turn psi about the vertical.
// It circles at radius 30 sin 60 and height 24.456 - 30 cos 60 = 9.456, and its vertical velocity
// and acceleration must be exactly 0.
TEST(StepMotion, BaseCentreRunsOnAHorizontalCircle) {
  MotionModel m = Defaults();
  PlaceBaseCenter(m);
  const double radius = 30 * std::sin(m.AxisAngle);
  ExpectNear(radius, 25.98076);
  for (int i = 0; i < 50; ++i) {
    StepMotion(m);
    const TPoint3 p = CurrentPosition(m);
    EXPECT_NEAR(std::hypot(p.X, p.Y) * m.DrawScale, radius, 1e-5);
    ExpectNear(p.Z * m.DrawScale, 9.456224);
    EXPECT_EQ(m.VelZ, 0);
    EXPECT_EQ(m.AccZ, 0);
    EXPECT_NEAR(m.VelModule, radius * std::abs(m.PsiDot), 1e-12 * m.VelModule);
    // The tangential part radius * PsiDDot and the centripetal part radius * PsiDot^2 are
    // perpendicular, hence the hypot. At the first step this is 25.98076 * hypot(3.192533,
    // 0.355144) = 83.456.
    EXPECT_NEAR(m.AccModule, radius * std::hypot(m.PsiDDot, m.PsiDot * m.PsiDot),
                1e-12 * m.AccModule);
    if (i == 0) {
      ExpectNear(m.VelModule, 15.48296);
      ExpectNear(m.AccModule, 83.45608);
    }
  }
}

// At depth 0 the point lies on both axes of rotation, so the comparisons are exact: no rounding
// may creep in from the rotations.
TEST(StepMotion, ApexStaysAtTheCommonApex) {
  MotionModel m = Defaults();
  PlaceSurfacePoint(m, 0);
  for (int i = 0; i < 20; ++i) {
    StepMotion(m);
    EXPECT_EQ(CurrentPosition(m), (TPoint3{0, 0, m.DrawFixedHeight}));
    EXPECT_EQ(m.VelModule, 0);
    EXPECT_EQ(m.AccModule, 0);
  }
}

TEST(StepMotion, PowerLaw) {
  struct Case {
    const char* name;
    double n, fiDDotAtFirstStep;
  };
  // The second derivative is B n (n - 1) t^(n - 2). For n = 1.5 at t = 0.02 it is 3 * 0.75 /
  // sqrt(0.02) = 15.9099, and for n = 1 it vanishes.
  for (const Case& c : {Case{"linear", 1, 0}, Case{"n 1.5", 1.5, 15.90990}}) {
    SCOPED_TRACE(c.name);
    MotionModel m = Defaults();
    m.PowerN = c.n;
    StepMotion(m);
    EXPECT_NEAR(m.FiDDot, c.fiDDotAtFirstStep, 5e-6);
    // The loop runs for the linear case alone, where the rate stays at A + B = 1 + 3 = 4.
    for (int i = 0; c.n == 1 && i < 30; ++i, StepMotion(m)) {
      EXPECT_EQ(m.FiDDot, 0);
      EXPECT_DOUBLE_EQ(m.FiDot, 4);
    }
  }
}

// A step of 0 evaluates the motion at t = 0, where the power of t has no finite value in the run's
// own formula. The result is kept as it comes, and the entry is still appended.
TEST(StepMotion, ZeroStepGivesNonFiniteValuesWithoutFailing) {
  MotionModel m = Defaults();
  m.TimeStep = 0;
  StepMotion(m);
  EXPECT_EQ(m.CurTime, 0);
  EXPECT_FALSE(std::isfinite(m.FiDDot));
  EXPECT_EQ(m.TrajCount(), 2);
}

// The world position of the cone-frame point (x, y, -d) at time t, built from rotation
// matrices independently of the model's step-by-step formulas.
struct World {
  long double x, y, z;
};
// The formulas are written out again here from the parameters, without the model's run values, so
// a mistake in the step cannot cancel itself out in the comparison.
World IndependentPosition(const MotionModel& m, long double t, long double x, long double y,
                          long double d) {
  const long double fi = m.CoefA * t + m.CoefB * std::pow(t, (long double)m.PowerN);
  // Rolling without slipping makes the arcs on both rims equal: slant * sin(HalfAngle) * fi =
  // slant * cos(Slope) * psi. The slant length drops out.
  const long double psi = fi * std::sin((long double)m.HalfAngle) / std::cos((long double)m.Slope);
  const long double theta = m.AxisAngle;
  using M3 = std::array<std::array<long double, 3>, 3>;
  auto rz = [](long double g) {
    return M3{{{std::cos(g), -std::sin(g), 0}, {std::sin(g), std::cos(g), 0}, {0, 0, 1}}};
  };
  const M3 ry = {
      {{std::cos(theta), 0, std::sin(theta)}, {0, 1, 0}, {-std::sin(theta), 0, std::cos(theta)}}};
  auto apply = [](const M3& r, std::array<long double, 3> v) {
    std::array<long double, 3> out{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) out[i] += r[i][j] * v[j];
    return out;
  };
  // The order matters: the spin about the cone's own axis comes first, then the tilt by theta. The
  // lift to the common apex has to follow the tilt, or it would be tilted too, and the turn by psi
  // about the vertical comes last.
  auto v = apply(ry, apply(rz(fi), {x, y, -d}));
  v[2] += m.FixedHeight;
  v = apply(rz(psi), v);
  return {v[0], v[1], v[2]};
}

// The model's velocity and acceleration are checked against central differences of the independent
// position, (p(t+h) - p(t-h)) / 2h and (p(t+h) - 2p(t) + p(t-h)) / h^2, with no derivative formula
// involved.
TEST(CalcPointMotion, MatchesDifferencesOfThePosition) {
  for (const GridCase& c : MotionGrid()) {
    SCOPED_TRACE(c.name);
    const MotionModel& m = c.model;
    const double t = m.CurTime;

    // The second difference divides rounding errors by h^2 = 1e-10. At coordinates near 50 a
    // double is good to about 7e-15, which would become 7e-5; the 64-bit significand of an x87
    // long double brings this down to some 1e-8, below the tolerance.
    const long double h = 1e-5L;
    auto at = [&](long double time) {
      return IndependentPosition(m, time, m.PointX, m.PointY, m.PointDepth);
    };
    const World p = at(t), ahead = at(t + h), behind = at(t - h);
    const TPoint3 entry = CurrentPosition(m);
    const double size = 30 + m.FixedHeight;
    EXPECT_NEAR(entry.X * m.DrawScale, p.x, 1e-6 * size);
    EXPECT_NEAR(entry.Y * m.DrawScale, p.y, 1e-6 * size);
    EXPECT_NEAR(entry.Z * m.DrawScale, p.z, 1e-6 * size);
    // PosX, PosY and PosZ carry the unscaled position in full precision, hence 1e-14 here against
    // 1e-6 for the entry.
    EXPECT_NEAR(m.PosX, p.x, 1e-14 * size);
    EXPECT_NEAR(m.PosY, p.y, 1e-14 * size);
    EXPECT_NEAR(m.PosZ, p.z, 1e-14 * size);

    // The added 1 keeps the tolerance from shrinking to nothing when the point is almost at rest.
    const double speedScale = 1 + m.VelModule, accScale = 1 + m.AccModule;
    EXPECT_NEAR(m.VelX, (ahead.x - behind.x) / (2 * h), 1e-6 * speedScale);
    EXPECT_NEAR(m.VelY, (ahead.y - behind.y) / (2 * h), 1e-6 * speedScale);
    EXPECT_NEAR(m.VelZ, (ahead.z - behind.z) / (2 * h), 1e-6 * speedScale);
    EXPECT_NEAR(m.AccX, (ahead.x - 2 * p.x + behind.x) / (h * h), 1e-6 * accScale);
    EXPECT_NEAR(m.AccY, (ahead.y - 2 * p.y + behind.y) / (h * h), 1e-6 * accScale);
    EXPECT_NEAR(m.AccZ, (ahead.z - 2 * p.z + behind.z) / (h * h), 1e-6 * accScale);
    EXPECT_NEAR(m.VelModule, std::hypot(m.VelX, m.VelY, m.VelZ), 1e-12 * speedScale);
    EXPECT_NEAR(m.AccModule, std::hypot(m.AccX, m.AccY, m.AccZ), 1e-12 * accScale);
  }
}

// The step takes the sines and cosines of the angles from the geometry: every rule that
// changes an angle must leave them matching the angles now in force.
TEST(StepMotion, FollowsEveryChangeOfAnAngle) {
  struct Case {
    const char* name;
    std::function<void(MotionModel&)> change;
  };
  const std::array cases = {
      Case{"half-angle", [](MotionModel& m) { SetHalfAngle(m, 35); }},
      Case{"slope", [](MotionModel& m) { SetSlope(m, 70); }},
      Case{"defaults after both",
           [](MotionModel& m) {
             SetHalfAngle(m, 35);
             SetSlope(m, 70);
             SetDefaults(m);
           }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionModel m = Defaults();
    // Stepping before the change makes the model use the old angles once, so a sine or cosine kept
    // from that step would show up afterwards.
    StepMotion(m);
    c.change(m);
    EvaluateMotionAt(m, 0.7);
    const long double psi =
        std::sin((long double)m.HalfAngle) * m.Fi / std::cos((long double)m.Slope);
    // The tolerance is only a few units of double rounding, so psi must come from the angles as
    // they are now.
    EXPECT_NEAR(m.Psi, psi, 1e-15 * std::abs(psi));
    const World p = IndependentPosition(m, 0.7, m.PointX, m.PointY, m.PointDepth);
    const TPoint3 entry = CurrentPosition(m);
    EXPECT_NEAR(entry.X * m.DrawScale, p.x, 1e-5);
    EXPECT_NEAR(entry.Y * m.DrawScale, p.y, 1e-5);
    EXPECT_NEAR(entry.Z * m.DrawScale, p.z, 1e-5);
  }
}

TEST(CalcPointMotion, ContactGeneratrixIsTheInstantaneousAxis) {
  // At fi = 2*pi the base-rim contact point is back on the plane at the fixed rim.
  MotionModel m = Defaults();
  PlaceContactPoint(m);
  // The positive root of 3 t^2 + t - 2 pi = 0, that is, the time at which fi completes one turn
  // with the default coefficients.
  const double t = (-1 + std::sqrt(1 + 24 * M_PI)) / 6;
  EXPECT_NEAR(t, 1.290101, 1e-6);
  EvaluateMotionAt(m, t);
  const TPoint3 p = CurrentPosition(m);
  EXPECT_NEAR(p.Z * m.DrawScale, 0, 1e-4);
  EXPECT_NEAR(std::hypot(p.X, p.Y) * m.DrawScale, m.FixedRadius, 1e-4);
  EXPECT_NEAR(m.VelModule, 0, 1e-4);
  // The point touches the fixed cone here: its velocity vanishes for an instant, but its
  // acceleration does not.
  EXPECT_NEAR(m.AccModule, 1123.9, 0.05);

  // Any point of the contact generatrix, at any time, has zero velocity; at t = 400 the
  // spin angle is near 2^19 radians, the largest the model reduces itself, at t = 500
  // beyond it.
  for (double time : {0.2, 0.9, 3.3, 400.0, 500.0}) {
    EvaluateMotionAt(m, time);
    for (double d : {5.0, 17.0, 30.0, 45.0}) {
      const double r = d * std::tan(m.HalfAngle);
      // Turning the point back by fi cancels the spin, so in space it lies on the contact line at
      // depth d. EvaluateMotionAt has to run first, because the point is built from m.Fi and the
      // calculation uses the rates stored for that time. Depth 45 is beyond the base, where the
      // extended line is at rest as well.
      CalcPointMotion(m, r * std::cos(m.Fi), -r * std::sin(m.Fi), d);
      // A zero velocity is the difference of large terms that grow with PsiDot, so the tolerance
      // grows with it.
      EXPECT_NEAR(m.VelModule, 0, 1e-9 * (1 + std::abs(m.PsiDot) * 60));
      EXPECT_GT(m.AccModule, 0);
    }
  }
}

// The capacity is Duration / TimeStep rounded to the nearest integer, halves to even: 2.5 gives 2
// and 3.5 gives 4. Quotients too large for int64, infinity included, stop at its maximum, and NaN
// gives 0. A negative quotient is passed on as it is, for ResizeTrajectory to refuse.
TEST(Trajectory, CapacityRule) {
  struct Case {
    const char* name;
    double duration, step;
    std::int64_t length;
  };
  const std::array cases = {
      Case{"defaults", 10.8, 0.02, 540},
      Case{"half rounds down to even", 2.5, 1, 2},
      Case{"half rounds up to even", 3.5, 1, 4},
      Case{"zero duration", 0, 0.02, 0},
      Case{"negative quotient", 10, -1, -10},
      Case{"huge", 1e9, 0.02, 50'000'000'000},
      Case{"beyond int64", 1e300, 1e-10, std::numeric_limits<std::int64_t>::max()},
      Case{"zero step", 10.8, 0, std::numeric_limits<std::int64_t>::max()},
      Case{"undefined quotient", 0, 0, 0},
      Case{"not a number", std::nan(""), 0.02, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionModel m = Defaults();
    m.Duration = c.duration;
    m.TimeStep = c.step;
    EXPECT_EQ(TrajectoryCapacity(m), c.length);
  }
}

TEST(Trajectory, CreateAndClear) {
  MotionModel m = Defaults();
  EXPECT_EQ(m.Trajectory.Length, 540);
  EXPECT_EQ(m.TrajCount(), 1);
  // The first entry is the starting position on the fixed rim, -20.52121 / 60.
  ExpectNear(TrajectoryEntry(m, 0).X, -0.3420201);
  EXPECT_EQ(TrajectoryEntry(m, 0).Y, 0.0f);
  // Entry 539 is within the capacity but has not been appended yet, so it reads as a zero point.
  EXPECT_EQ(TrajectoryEntry(m, 539), TPoint3{});
  for (int i = 0; i < 5; ++i) StepMotion(m);
  ClearTrajectory(m);
  // Clearing leaves one entry, but a zero point rather than the starting position that
  // CreateTrajectory puts there.
  EXPECT_EQ(m.TrajCount(), 1);
  EXPECT_EQ(m.Trajectory.Length, 540);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(TrajectoryEntry(m, k), TPoint3{});
}

// Truncated to the path of an earlier step, the trajectory is the one that step left, and
// stepping on from that step's time appends the same entries again.
TEST(Trajectory, TruncateGoesBackToAnEarlierStep) {
  MotionModel m = Defaults();
  std::vector<double> times;
  for (int i = 0; i < 6; ++i) {
    StepMotion(m);
    times.push_back(m.CurTime);
  }
  const std::vector<TPoint3> full = m.Trajectory.Entries;
  struct Case {
    std::int64_t count, kept;
  };
  // The count is limited to the range from 1 to the entries in use: 9 becomes 7, while 0 and -5
  // become 1.
  for (const Case c : {Case{4, 4}, Case{7, 7}, Case{9, 7}, Case{1, 1}, Case{0, 1}, Case{-5, 1}}) {
    SCOPED_TRACE(c.count);
    MotionModel cut = m;
    TruncateTrajectory(cut, c.count);
    EXPECT_EQ(cut.TrajCount(), c.kept);
    EXPECT_EQ(cut.Trajectory.Length, m.Trajectory.Length);
    EXPECT_TRUE(std::equal(cut.Trajectory.Entries.begin(), cut.Trajectory.Entries.end(),
                           full.begin(), full.begin() + c.kept));
    // Entry 0 precedes the first step, so the last of k kept entries belongs to step k - 1, whose
    // time is times[k - 2]. With 4 kept, that is times[2]. TruncateTrajectory does not set the
    // time back, so the caller has to do it before stepping on.
    if (c.kept > 1) cut.CurTime = times[static_cast<std::size_t>(c.kept - 2)];
    if (c.kept == 1) cut.CurTime = 0;
    while (cut.TrajCount() < m.TrajCount()) StepMotion(cut);
    EXPECT_EQ(cut.Trajectory.Entries, full);
  }
}

// Appending and resizing keep what a reader saw of the entries; every other change of them
// is counted, so that a reader who kept a prefix knows it must look again.
TEST(Trajectory, RewritesCountEveryChangeButAppending) {
  MotionModel m = Defaults();
  CreateTrajectory(m);
  // The counter is read after CreateTrajectory, which itself counts as a rewrite.
  const std::uint64_t start = m.Trajectory.Rewrites;
  for (int i = 0; i < 5; ++i) StepMotion(m);
  m.Duration = 20;
  ASSERT_EQ(ResizeTrajectory(m), ResizeResult::Ok);
  EXPECT_EQ(m.Trajectory.Rewrites, start);

  const std::pair<const char*, void (*)(MotionModel&)> changes[] = {
      {"truncate", [](MotionModel& c) { TruncateTrajectory(c, 3); }},
      {"clear", ClearTrajectory},
      {"release", ReleaseTrajectory},
      {"create", CreateTrajectory},
      {"restart", RestartRun},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    MotionModel changed = m;
    change(changed);
    EXPECT_GT(changed.Trajectory.Rewrites, start);
  }
}

// Length is the nominal capacity, and Entries holds just the points in use. Resizing changes the
// first, 20 / 0.02 = 1000 and 0.2 / 0.02 = 10, and must leave the second alone, even when 31
// points no longer fit.
TEST(Trajectory, ResizeKeepsTheEntriesInUse) {
  MotionModel m = Defaults();
  for (int i = 0; i < 30; ++i) StepMotion(m);
  const std::vector<TPoint3> before = m.Trajectory.Entries;

  m.Duration = 20;  // grow: everything kept, new entries zero
  ASSERT_EQ(ResizeTrajectory(m), ResizeResult::Ok);
  EXPECT_EQ(m.Trajectory.Length, 1000);
  EXPECT_EQ(m.Trajectory.Entries, before);
  EXPECT_EQ(TrajectoryEntry(m, 999), TPoint3{});

  m.Duration = 0.2;  // shrink below TrajCount(): the entries in use stay
  ASSERT_EQ(ResizeTrajectory(m), ResizeResult::Ok);
  EXPECT_EQ(m.Trajectory.Length, 10);
  EXPECT_EQ(m.TrajCount(), 31);
  EXPECT_EQ(m.Trajectory.Entries, before);

  m.Duration = 0;  // nothing left of the capacity: the run still appends safely
  ASSERT_EQ(ResizeTrajectory(m), ResizeResult::Ok);
  EXPECT_EQ(m.Trajectory.Length, 0);
  StepMotion(m);
  EXPECT_EQ(m.TrajCount(), 32);
  EXPECT_EQ(TrajectoryEntry(m, 31), CurrentPosition(m));
  EXPECT_TRUE(std::equal(before.begin(), before.end(), m.Trajectory.Entries.begin()));
}

// 10.8 / -0.02 = -540 is refused before anything is changed, so the earlier length and path stay
// usable.
TEST(Trajectory, NegativeCapacityIsRefusedAndLeavesTheBuffer) {
  MotionModel m = Defaults();
  for (int i = 0; i < 3; ++i) StepMotion(m);
  const TrajectoryBuffer before = m.Trajectory;
  m.TimeStep = -0.02;
  EXPECT_EQ(ResizeTrajectory(m), ResizeResult::NegativeLength);
  EXPECT_EQ(m.Trajectory.Length, before.Length);
  EXPECT_EQ(m.Trajectory.Entries, before.Entries);
  EXPECT_EQ(m.TrajCount(), 4);
}

// A duration of 1e9 asks for 5e10 entries, and a step of 0 for the int64 maximum. The vector's own
// capacity shows what was really reserved, which must stay within 2^20 entries, and the run must
// still be able to append.
TEST(Trajectory, HugeOrUndefinedCapacityAllocatesNothingBig) {
  for (double step : {0.02, 0.0, std::nan("")}) {
    MotionModel m = Defaults();
    m.Duration = 1e9;
    m.TimeStep = step;
    ASSERT_EQ(ResizeTrajectory(m), ResizeResult::Ok);
    EXPECT_LE(m.Trajectory.Entries.capacity(), std::size_t{1} << 20);
    StepMotion(m);
    EXPECT_EQ(m.TrajCount(), 2);
  }
}

// The run values as numbers, for comparing two states.
std::array<double, 20> Numbers(const RunValues& v) {
  return {v.CurTime, v.Fi,        v.FiDot, v.FiDDot, double{v.FiDeg}, v.Psi,      v.PsiDot,
          v.PsiDDot, v.PsiDeg,    v.PosX,  v.PosY,   v.PosZ,          v.VelX,     v.VelY,
          v.VelZ,    v.VelModule, v.AccX,  v.AccY,   v.AccZ,          v.AccModule};
}

// Each value equal, or NaN in both.
void ExpectSameValues(const RunValues& actual, const RunValues& expected) {
  const auto p = Numbers(actual), q = Numbers(expected);
  for (std::size_t i = 0; i < p.size(); ++i) {
    EXPECT_TRUE(p[i] == q[i] || (std::isnan(p[i]) && std::isnan(q[i])))
        << "value " << i << ": " << p[i] << " != " << q[i];
  }
}

// The pure evaluation is what a step records: the same run values and entry over the grid
// and at the degenerate times, and the model it reads stays as it was.
TEST(MotionAt, IsWhatTheStepRecordsAndChangesNothing) {
  struct Case {
    std::string name;
    MotionModel model;
    double t;
  };
  std::vector<Case> cases;
  for (const GridCase& c : MotionGrid()) cases.push_back({c.name, c.model, c.model.CurTime + 0.25});
  for (double t : {0.0, -1.0, std::nan(""), 1e300}) {
    cases.push_back({"defaults at " + std::to_string(t), Defaults(), t});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MotionModel before = c.model;
    const MotionState state = MotionAt(c.model, c.t);
    ExpectSameValues(c.model, before);
    EXPECT_EQ(c.model.TrajCount(), before.TrajCount());
    EXPECT_EQ(c.model.Trajectory.Entries, before.Trajectory.Entries);

    MotionModel recorded = c.model;
    // EvaluateMotionAt works on a copy, since it overwrites the run values and appends an entry.
    EvaluateMotionAt(recorded, c.t);
    ExpectSameValues(state.Values, recorded);
    ASSERT_EQ(recorded.TrajCount(), before.TrajCount() + 1);
    const TPoint3 entry = CurrentPosition(recorded);
    // The bytes are compared because the degenerate times can give NaN coordinates, which == would
    // call different even when both sides agree.
    EXPECT_EQ(std::memcmp(&entry, &state.Entry, sizeof entry), 0);
  }
}

// At t = 0 the limits from t > 0, where they exist; elsewhere the same values as SpinAt.
TEST(SpinLimitAt, TakesThePowersOfTAtTheStartAsTheirLimits) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double a, b, n;
    double fi, fiDot, fiDDot;  // at t = 0
  };
  // The expected values are the limits of A t + B t^n and its derivatives. For n = 0.5 and B = -3,
  // fi' behaves like -1.5 / sqrt(t) and fi'' like 0.75 / t^1.5, hence -infinity and +infinity.
  // With B = 0 the term has to vanish even where the power is infinite, as 0 * infinity would give
  // NaN.
  for (const Case& c :
       {Case{"defaults: t + 3 t^2", 1, 3, 2, 0, 1, 6}, Case{"n = 1: t^0 = 1", 1, 3, 1, 0, 4, 0},
        Case{"uniform spin, B = 0", 2.5, 0, 2, 0, 2.5, 0},
        Case{"uniform spin, B = 0, n = 0.5", 2.5, 0, 0.5, 0, 2.5, 0},
        Case{"n = 3", 1, -2, 3, 0, 1, 0},
        Case{"n = 1.5: fi'' has no finite limit", 1, 3, 1.5, 0, 1, kInf},
        Case{"n = 0.5, B < 0: fi' and fi'' have none", 1, -3, 0.5, 0, -kInf, kInf},
        Case{"n = 0: fi = B", 1, 3, 0, 3, 1, 0}}) {
    SCOPED_TRACE(c.name);
    MotionModel m = Defaults();
    m.CoefA = c.a;
    m.CoefB = c.b;
    m.PowerN = c.n;
    const RunValues spin = SpinLimitAt(m, 0);
    EXPECT_EQ(spin.Fi, c.fi);
    EXPECT_EQ(spin.FiDot, c.fiDot);
    EXPECT_EQ(spin.FiDDot, c.fiDDot);
    const double ratio = std::sin(m.HalfAngle) / std::cos(m.Slope);
    if (std::isfinite(c.fiDot)) {
      EXPECT_NEAR(spin.PsiDot, c.fiDot * ratio, 1e-15 * std::abs(c.fiDot));
    } else {
      // An infinite rate cannot be compared by a difference; the positive ratio leaves the
      // infinity and its sign as they are.
      EXPECT_EQ(spin.PsiDot, c.fiDot);
    }
    // Away from 0 nothing changes; at 0 the run's own evaluation keeps ln 0 = -infinity.
    for (double t : {1e-300, 0.02, 3.5, -1.0}) {
      const std::array<double, 3> limit{SpinLimitAt(m, t).Fi, SpinLimitAt(m, t).FiDot,
                                        SpinLimitAt(m, t).FiDDot};
      const std::array<double, 3> run{SpinAt(m, t).Fi, SpinAt(m, t).FiDot, SpinAt(m, t).FiDDot};
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(limit[i] == run[i] || (std::isnan(limit[i]) && std::isnan(run[i])));
      }
    }
  }
  MotionModel m = Defaults();
  EXPECT_TRUE(std::isnan(SpinAt(m, 0).FiDDot));  // 0 * ln 0 in the exponent
}

// The stop test and the restart that the window's tick and buttons use.
TEST(Run, FinishesAtTheDurationAndRestartsAtTimeZero) {
  MotionModel m = Defaults();
  EXPECT_FALSE(RunFinished(m));
  EXPECT_FALSE(RunFinishedAt(m, std::nextafter(m.Duration, 0.0)));
  EXPECT_TRUE(RunFinishedAt(m, m.Duration));
  EXPECT_FALSE(RunFinishedAt(m, std::nan("")));
  int steps = 0;
  for (; !RunFinished(m); ++steps) StepMotion(m);
  EXPECT_EQ(steps, 541);

  const MotionModel before = m;
  RestartRun(m);
  EXPECT_EQ(m.CurTime, 0);
  EXPECT_EQ(m.FiDeg, 0);
  EXPECT_EQ(m.TrajCount(), 1);
  // As after ClearTrajectory, the one entry left is a zero point.
  EXPECT_EQ(TrajectoryEntry(m, 0), TPoint3{});
  EXPECT_EQ(m.Trajectory.Length, before.Trajectory.Length);
  // The other run values keep the last step's results.
  RunValues kept = before;
  // RestartRun resets just the time and FiDeg among the run values, so Fi, the velocities and the
  // rest show the last step until the next one.
  kept.CurTime = 0;
  kept.FiDeg = 0;
  ExpectSameValues(m, kept);
  EXPECT_FALSE(RunFinished(m));
}

// A second release has to find the buffer already empty and leave the same state. The count
// remains 1 even with Length 0, and entry 0 can still be read as a zero point.
TEST(Trajectory, ReleaseIsIdempotent) {
  MotionModel m = Defaults();
  StepMotion(m);
  ReleaseTrajectory(m);
  ReleaseTrajectory(m);
  EXPECT_EQ(m.TrajCount(), 1);
  EXPECT_EQ(m.Trajectory.Length, 0);
  EXPECT_EQ(TrajectoryEntry(m, 0), TPoint3{});
}

}  // namespace
}  // namespace melovir
