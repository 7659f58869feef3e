// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "model/body_kinematics.h"
#include "tests/model/motion_grid.h"

namespace melovir {
namespace {

Vector3 Velocity(const MotionModel& m) { return {m.VelX, m.VelY, m.VelZ}; }
Vector3 Acceleration(const MotionModel& m) { return {m.AccX, m.AccY, m.AccZ}; }

// |actual - expected| within tolerance times scale, for every component.
void ExpectClose(const Vector3& actual, const Vector3& expected, double scale, double tolerance) {
  EXPECT_LE(Norm(actual - expected), tolerance * scale)
      << "actual (" << actual.X << ", " << actual.Y << ", " << actual.Z << ") expected ("
      << expected.X << ", " << expected.Y << ", " << expected.Z << ")";
}

// The model's grid, and with each of its base-rim points the base centre and a point
// inside the cone, off the plane of the axis.
std::vector<GridCase> Grid() {
  std::vector<GridCase> states = MotionGrid();
  const std::size_t surfacePoints = states.size();
  for (std::size_t i = 0; i < surfacePoints; ++i) {
    if (states[i].model.PointZ != 0) continue;
    for (const auto& [name, x, y, d] : {std::tuple{"base centre", 0.0, 0.0, 30.0},
                                        std::tuple{"inside, off the plane", 3.0, -4.0, 12.0}}) {
      GridCase point{states[i].name + ", " + name, states[i].model};
      CalcPointMotion(point.model, x, y, d);
      states.push_back(point);
    }
  }
  return states;
}

// v = omega x r and a = epsilon x r + omega x (omega x r), against the model's own velocity
// and acceleration, computed by differentiating the position.
TEST(BodyKinematics, RivalsFormulasGiveTheModelsVelocityAndAcceleration) {
  for (const GridCase& s : Grid()) {
    SCOPED_TRACE(s.name);
    const MotionModel& m = s.model;
    const BodyKinematics k = CalcBodyKinematics(m);
    const double r = Norm(k.Radius);
    ExpectClose(k.Apex + k.Radius, {m.PosX, m.PosY, m.PosZ}, 1 + r, 1e-15);
    ExpectClose(Cross(k.AngularVelocity, k.Radius), Velocity(m), k.AngularSpeed * r, 1e-12);
    ExpectClose(k.RotationalAcceleration, Cross(k.AngularAcceleration, k.Radius),
                k.AngularAccelerationModule * r, 1e-15);
    ExpectClose(k.AxipetalAcceleration,
                Cross(k.AngularVelocity, Cross(k.AngularVelocity, k.Radius)),
                k.AngularSpeed * k.AngularSpeed * r, 1e-15);
    ExpectClose(k.RotationalAcceleration + k.AxipetalAcceleration, Acceleration(m),
                (k.AngularAccelerationModule + k.AngularSpeed * k.AngularSpeed) * r, 1e-12);
    EXPECT_NEAR(k.RotationalAccelerationModule, Norm(k.RotationalAcceleration),
                1e-15 * (1 + k.RotationalAccelerationModule));
    EXPECT_NEAR(k.AxipetalAccelerationModule, Norm(k.AxipetalAcceleration),
                1e-15 * (1 + k.AxipetalAccelerationModule));
  }
}

// omega is the sum of the two rotations, and epsilon its time derivative (central
// differences of omega over the closed-form states around t).
TEST(BodyKinematics, AngularAccelerationIsTheDerivativeOfTheAngularVelocity) {
  for (const GridCase& s : Grid()) {
    SCOPED_TRACE(s.name);
    const BodyKinematics k = CalcBodyKinematics(s.model);
    ExpectClose(k.TransportAngularVelocity + k.RelativeAngularVelocity, k.AngularVelocity,
                k.AngularSpeed, 1e-15);
    EXPECT_EQ(k.TransportAngularVelocity.X, 0);
    EXPECT_EQ(k.TransportAngularVelocity.Y, 0);
    EXPECT_NEAR(Norm(k.ConeAxis), 1, 1e-15);
    EXPECT_NEAR(Norm(Cross(k.RelativeAngularVelocity, k.ConeAxis)), 0, 1e-15 * k.AngularSpeed);

    const double h = 1e-6;
    const auto omegaAt = [&](double t) {
      MotionModel m = s.model;
      EvaluateMotionAt(m, t);
      return CalcBodyKinematics(m).AngularVelocity;
    };
    const double t = s.model.CurTime;
    const Vector3 derivative = (0.5 / h) * (omegaAt(t + h) - omegaAt(t - h));
    ExpectClose(k.AngularAcceleration, derivative, 1 + k.AngularAccelerationModule, 1e-6);
    EXPECT_NEAR(k.AngularAccelerationModule, Norm(k.AngularAcceleration),
                1e-15 * (1 + k.AngularAccelerationModule));
  }
}

// The instantaneous axis is the contact generatrix, from the fixed cone's rim at azimuth
// psi + pi up to the apex, and |omega| = fi' sin(theta) / cos(beta).
TEST(BodyKinematics, AngularVelocityLiesAlongTheContactGeneratrix) {
  for (const GridCase& s : Grid()) {
    SCOPED_TRACE(s.name);
    const MotionModel& m = s.model;
    const BodyKinematics k = CalcBodyKinematics(m);
    const double cosBeta = std::cos(m.Slope);
    const Vector3 rimToApex{cosBeta * std::cos(m.Psi), cosBeta * std::sin(m.Psi),
                            std::sin(m.Slope)};
    const double angularSpeed = m.FiDot * std::sin(m.AxisAngle) / cosBeta;
    EXPECT_NEAR(k.AngularSpeed, std::abs(angularSpeed), 1e-14 * k.AngularSpeed);
    ExpectClose(k.AngularVelocity, angularSpeed * rimToApex, k.AngularSpeed, 1e-14);
  }
}

TEST(BodyKinematics, DistanceFromTheAxisAndThePartsOfTheAcceleration) {
  for (const GridCase& s : Grid()) {
    SCOPED_TRACE(s.name);
    const MotionModel& m = s.model;
    const BodyKinematics k = CalcBodyKinematics(m);
    const double w = k.AngularSpeed, r = Norm(k.Radius);
    EXPECT_NEAR(m.VelModule, w * k.AxisDistance, 1e-12 * w * r);
    // The axipetal part points from the point straight at the axis.
    const Vector3 axisDirection = (1 / w) * k.AngularVelocity;
    const Vector3 offAxis = k.Radius - Dot(k.Radius, axisDirection) * axisDirection;
    ExpectClose(k.AxipetalAcceleration, (-w * w) * offAxis, w * w * r, 1e-12);
    EXPECT_NEAR(k.AxipetalAccelerationModule, w * w * k.AxisDistance, 1e-12 * w * w * r);
    if (std::isnan(k.TangentialAcceleration)) {
      // Only a point on the instantaneous axis (the apex) rests.
      EXPECT_LE(k.AxisDistance, 1e-12 * r);
      continue;
    }
    const double a = m.AccModule;
    EXPECT_NEAR(std::hypot(k.TangentialAcceleration, k.NormalAcceleration), a, 1e-12 * a);
    EXPECT_GE(k.NormalAcceleration, 0);
    EXPECT_NEAR(k.TangentialAcceleration * m.VelModule, Dot(Velocity(m), Acceleration(m)),
                1e-12 * a * m.VelModule);
    // rho a_n = v^2: the normal part is the centripetal one of the osculating circle.
    EXPECT_NEAR(k.CurvatureRadius * k.NormalAcceleration, m.VelModule * m.VelModule,
                1e-12 * m.VelModule * m.VelModule);
  }
}

// The two parts of epsilon: epsilon_1 along omega, of modulus |d|omega|/dt| (central
// differences of |omega|), and epsilon_2 = omega_e x omega across it; their sum is epsilon.
TEST(BodyKinematics, AngularAccelerationSplitsIntoTheChangeAndTheTurnOfOmega) {
  for (const GridCase& s : Grid()) {
    SCOPED_TRACE(s.name);
    const BodyKinematics k = CalcBodyKinematics(s.model);
    const Vector3& axial = k.AxialAngularAcceleration;
    const Vector3& turning = k.TurningAngularAcceleration;
    const double w = k.AngularSpeed, e = k.AngularAccelerationModule;
    ExpectClose(axial + turning, k.AngularAcceleration, e, 1e-15);
    EXPECT_LE(Norm(Cross(axial, k.AngularVelocity)), 1e-14 * Norm(axial) * w);
    EXPECT_LE(std::abs(Dot(turning, k.AngularVelocity)), 1e-14 * Norm(turning) * w);
    ExpectClose(turning, Cross(k.TransportAngularVelocity, k.AngularVelocity),
                Norm(k.TransportAngularVelocity) * w, 1e-15);
    EXPECT_NEAR(k.AxialAngularAccelerationModule, Norm(axial), 1e-15 * Norm(axial));
    EXPECT_NEAR(k.TurningAngularAccelerationModule, Norm(turning), 1e-15 * Norm(turning));

    const double h = 1e-6, t = s.model.CurTime;
    const auto speedAt = [&](double time) {
      return CalcBodyKinematics(s.model, MotionAt(s.model, time).Values).AngularSpeed;
    };
    const double change = (0.5 / h) * (speedAt(t + h) - speedAt(t - h));
    EXPECT_NEAR(k.AxialAngularAccelerationModule, std::abs(change),
                1e-6 * (1 + k.AxialAngularAccelerationModule));
  }
}

// Uniform spin (n = 1): only the turning of the spin axis accelerates the body,
// epsilon = psi' fi' (e_z x k), horizontal, of magnitude psi' fi' sin(theta).
TEST(BodyKinematics, UniformSpinAcceleratesOnlyByTheTurningAxis) {
  for (const GridCase& s : Grid()) {
    const MotionModel& m = s.model;
    if (m.PowerN != 1) continue;
    SCOPED_TRACE(s.name);
    const BodyKinematics k = CalcBodyKinematics(m);
    const double sinTheta = std::sin(m.AxisAngle);
    const double magnitude = m.PsiDot * m.FiDot * sinTheta;
    EXPECT_NEAR(k.AngularAccelerationModule, std::abs(magnitude), 1e-14 * std::abs(magnitude));
    ExpectClose(
        k.AngularAcceleration,
        (m.PsiDot * m.FiDot) * Vector3{-sinTheta * std::sin(m.Psi), sinTheta * std::cos(m.Psi), 0},
        std::abs(magnitude), 1e-14);
  }
}

// The base centre runs on a horizontal circle of radius H sin(theta) about the vertical,
// at the distance H sin(alpha) from the contact generatrix.
TEST(BodyKinematics, BaseCentreCircleAndItsDistanceFromTheAxis) {
  struct Case {
    const char* name;
    double height, alpha, beta, n;
  };
  for (const Case& c :
       {Case{"defaults", 30, 20, 50, 2}, Case{"uniform spin", 30, 20, 50, 1},
        Case{"tall, narrow, steep", 80, 6, 75, 2.5}, Case{"short, wide, flat", 5, 40, 15, 1.5}}) {
    SCOPED_TRACE(c.name);
    MotionModel m;
    SetDefaults(m);
    SetConeHeight(m, c.height, 100);
    SetHalfAngle(m, c.alpha);
    SetSlope(m, c.beta);
    PlaceBaseCenter(m);
    m.PowerN = c.n;
    for (double t : {0.02, 0.5, 1.25, 4.0, 10.8}) {
      EvaluateMotionAt(m, t);
      const BodyKinematics k = CalcBodyKinematics(m);
      const double circle = m.ConeHeight * std::sin(m.AxisAngle);
      EXPECT_NEAR(k.CurvatureRadius, circle, 1e-12 * circle) << "t " << t;
      EXPECT_NEAR(k.AxisDistance, m.ConeHeight * std::sin(m.HalfAngle), 1e-12 * circle)
          << "t " << t;
    }
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The values that have no meaning are NaN, a straight path has an infinite radius.
TEST(BodyKinematics, UndefinedAndInfiniteValues) {
  // The default point is the base-rim point of the contact generatrix at fi = 0; fi first
  // comes back to 2 pi at t0 = (sqrt(1 + 24 pi) - 1) / 6.
  const double t0 = (std::sqrt(1 + 24 * M_PI) - 1) / 6;
  struct Case {
    const char* name;
    std::function<void(MotionModel&)> state;
    double tangential, normal, curvature, axisDistance;  // NaN, infinity or 0 (finite)
  };
  const auto at = [](double t) { return [t](MotionModel& m) { EvaluateMotionAt(m, t); }; };
  const std::vector<Case> cases = {
      {"moving point", at(0.5), 0, 0, 0, 0},
      {"contact point at the instant of contact", at(t0), kNaN, kNaN, kNaN, 0},
      {"contact point a rounding before contact", at(std::nextafter(t0, 0.0)), kNaN, kNaN, kNaN, 0},
      {"contact point a rounding after contact", at(std::nextafter(t0, 2.0)), kNaN, kNaN, kNaN, 0},
      {"contact point at fi = 0 exactly",
       [](MotionModel& m) {
         m.CoefB = -1;  // fi = t - t^2
         EvaluateMotionAt(m, 1);
       },
       kNaN, kNaN, kNaN, 0},
      {"contact point a millionth of a turn past contact", at(t0 + 1e-7), 0, 0, 0, 0},
      {"apex",
       [](MotionModel& m) {
         PlaceSurfacePoint(m, 0);
         EvaluateMotionAt(m, 2);
       },
       kNaN, kNaN, kNaN, 0},
      {"body at rest",
       [](MotionModel& m) {
         m.CoefA = m.CoefB = 0;
         PlaceBaseCenter(m);
         EvaluateMotionAt(m, 2);
       },
       kNaN, kNaN, kNaN, kNaN},
      {"straight motion",
       [](MotionModel& m) {
         EvaluateMotionAt(m, 0.5);
         m.AccX = 2 * m.VelX, m.AccY = 2 * m.VelY, m.AccZ = 2 * m.VelZ;
       },
       0, 0, kInfinity, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionModel m;
    SetDefaults(m);
    c.state(m);
    const BodyKinematics k = CalcBodyKinematics(m);
    const auto expect = [](double actual, double expected) {
      if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << actual;
      } else if (std::isinf(expected)) {
        EXPECT_EQ(actual, expected);
      } else {
        EXPECT_TRUE(std::isfinite(actual)) << actual;
      }
    };
    expect(k.TangentialAcceleration, c.tangential);
    expect(k.NormalAcceleration, c.normal);
    expect(k.CurvatureRadius, c.curvature);
    expect(k.AxisDistance, c.axisDistance);
    for (double value : {k.AngularSpeed, k.AngularAccelerationModule,
                         k.RotationalAccelerationModule, k.AxipetalAccelerationModule}) {
      EXPECT_TRUE(std::isfinite(value));
    }
  }
}

}  // namespace
}  // namespace melovir
