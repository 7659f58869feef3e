// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/body_kinematics.h"

#include <cmath>
#include <limits>

#include "model/cone_pose.h"

namespace melovir {

namespace {

using Vec = BasicVector3<Extended>;

// Derives the rolling cone's angular velocity and acceleration from one set of run values and
// splits the tracked point's acceleration into parts. The pose gives the apex and axis, while
// position, velocity and acceleration come ready from the run values, so these must belong to the
// same instant and parameters. Intermediates stay in Extended and are narrowed here when stored.
Vector3 Stored(const Vec& p) {
  return {static_cast<double>(p.X), static_cast<double>(p.Y), static_cast<double>(p.Z)};
}

constexpr Extended kNaN = std::numeric_limits<Extended>::quiet_NaN();

}  // namespace

BodyKinematics CalcBodyKinematics(const MotionParameters& m, const RunValues& v) {
  const ConePose pose = PoseOf(m, v);
  const Vec apex{0, 0, pose.ApexHeight};
  const Vec radius = Vec{v.PosX, v.PosY, v.PosZ} - apex;
  const Vec vertical{0, 0, 1};
  const Vec axis = pose.Axis();

  const Extended fiDot = v.FiDot, psiDot = v.PsiDot;
  const Vec transport = psiDot * vertical;
  const Vec relative = fiDot * axis;
  const Vec omega = transport + relative;
  const Vec axialEpsilon = Extended{v.PsiDDot} * vertical + Extended{v.FiDDot} * axis;
  // Horizontal and square to the axis: at psi = 0 the axis is (sin theta, 0, cos theta) and the
  // cross product is (0, sin theta, 0).
  const Vec turningEpsilon = (psiDot * fiDot) * Cross(vertical, axis);
  const Vec epsilon = axialEpsilon + turningEpsilon;
  const Vec rotational = Cross(epsilon, radius);
  // The nesting order sets the sign: omega (0, 0, 2) and radius (3, 0, 0) give (0, 6, 0), then
  // (-12, 0, 0), towards the axis.
  const Vec axipetal = Cross(omega, Cross(omega, radius));

  const Vec velocity{v.VelX, v.VelY, v.VelZ};
  const Vec acceleration{v.AccX, v.AccY, v.AccZ};
  const Extended speed = Norm(velocity);
  const Extended velocityCrossAcceleration = Norm(Cross(velocity, acceleration));
  const Extended angularSpeed = Norm(omega);

  BodyKinematics k;
  k.Apex = Stored(apex);
  k.Radius = Stored(radius);
  k.ConeAxis = Stored(axis);
  k.TransportAngularVelocity = Stored(transport);
  k.RelativeAngularVelocity = Stored(relative);
  k.AngularVelocity = Stored(omega);
  k.AngularSpeed = static_cast<double>(angularSpeed);
  k.AngularAcceleration = Stored(epsilon);
  k.AngularAccelerationModule = static_cast<double>(Norm(epsilon));
  k.AxialAngularAcceleration = Stored(axialEpsilon);
  k.AxialAngularAccelerationModule = static_cast<double>(Norm(axialEpsilon));
  k.TurningAngularAcceleration = Stored(turningEpsilon);
  k.TurningAngularAccelerationModule = static_cast<double>(Norm(turningEpsilon));
  k.RotationalAcceleration = Stored(rotational);
  k.RotationalAccelerationModule = static_cast<double>(Norm(rotational));
  k.AxipetalAcceleration = Stored(axipetal);
  k.AxipetalAccelerationModule = static_cast<double>(Norm(axipetal));
  // The axis is a unit vector, so this bounds |omega x r|. With no turning it is 0, and a zero
  // speed still counts as rest.
  const Extended speedScale = (std::abs(fiDot) + std::abs(psiDot)) * Norm(radius);
  const bool moving = !ZeroToRounding(speed, speedScale);
  k.TangentialAcceleration =
      static_cast<double>(moving ? Dot(velocity, acceleration) / speed : kNaN);
  k.NormalAcceleration = static_cast<double>(moving ? velocityCrossAcceleration / speed : kNaN);
  // Speed 2 with |v x a| = 4 gives 8 / 4 = 2.
  k.CurvatureRadius = static_cast<double>(!moving ? kNaN
                                          : velocityCrossAcceleration > 0
                                              ? speed * speed * speed / velocityCrossAcceleration
                                              : std::numeric_limits<Extended>::infinity());
  // The part of radius along omega drops out: (3, 0, 4) with omega (0, 0, 2) gives 6 / 2 = 3.
  k.AxisDistance =
      static_cast<double>(angularSpeed > 0 ? Norm(Cross(radius, omega)) / angularSpeed : kNaN);
  return k;
}

}  // namespace melovir
