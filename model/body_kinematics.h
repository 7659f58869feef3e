// SPDX-License-Identifier: GPL-3.0-or-later
// Kinematics of the rolling body as a whole: its angular velocity and acceleration, the
// instantaneous axis, and the parts of the tracked point's acceleration.
//
// The moving cone's pose (model/cone_pose.h) is Rz(psi) * Ry(theta) * Rz(fi) about the
// common apex O = (0, 0, FixedHeight); k = Rz(psi) * (sin theta, 0, cos theta) is the cone's
// own axis, from its base to the apex, and r = P - O the tracked point seen from the apex. Then
//   omega   = psi' e_z + fi' k                          (transport + relative rotation)
//   epsilon = psi'' e_z + fi'' k + psi' fi' (e_z x k) = epsilon_1 + epsilon_2
// Rolling makes psi' / fi' constant, so epsilon_1 = psi'' e_z + fi'' k lies along omega
// (the change of |omega|) and epsilon_2 = omega_e x omega = psi' fi' (e_z x k), with
// omega_e = psi' e_z, is perpendicular to it (the turn of omega).
//   v = omega x r,  a = epsilon x r + omega x (omega x r)
// omega lies along the contact generatrix, the instantaneous axis of rotation.
#pragma once

#include "model/motion_model.h"
#include "model/vector3.h"

namespace melovir {

// The rounding of the model's values. The model's vectors are sums of terms computed from
// stored doubles, so one that should vanish comes out at about 2^-53 of the size of its
// terms, and a time typed to 17 digits lands a few roundings of fi off an instant of contact,
// up to about 2^-49. A magnitude within this share of the sizes of its terms added up is zero
// to the model's rounding: it has no direction. So is a magnitude that is not a number.
inline constexpr Extended kRoundingShare = 0x1p-46L;
inline bool ZeroToRounding(Extended magnitude, Extended termSizes) {
  return !(magnitude > kRoundingShare * termSizes);
}

// Values that have no meaning at the current state are NaN: the tangential and normal parts
// and the radius of curvature while the point is at rest, the distance from the axis while
// the body does not turn. The radius of curvature is +infinity on a straight stretch.
// At rest means a speed that is zero to the model's rounding of v = omega x r: at most
// 2^-46 (|fi'| + |psi'|) |r|, as for a point of the contact generatrix or the apex; such a
// point lies within about 2^-46 |r| of the instantaneous axis.
struct BodyKinematics {
  Vector3 Apex;      // O, the common apex, world frame; length
  Vector3 Radius;    // r = P - O, the tracked point from the apex; length
  Vector3 ConeAxis;  // k, unit vector of the moving cone's axis, base to apex

  Vector3 TransportAngularVelocity;      // psi' e_z, turn of the axis about the vertical; rad/time
  Vector3 RelativeAngularVelocity;       // fi' k, spin about the cone's own axis; rad/time
  Vector3 AngularVelocity;               // omega, their sum; rad/time
  double AngularSpeed = 0;               // |omega|; rad/time
  Vector3 AngularAcceleration;           // epsilon = d(omega)/dt; rad/time^2
  double AngularAccelerationModule = 0;  // |epsilon|; rad/time^2
  Vector3 AxialAngularAcceleration;      // epsilon_1, along omega: change of |omega|; rad/time^2
  double AxialAngularAccelerationModule = 0;    // |epsilon_1|; rad/time^2
  Vector3 TurningAngularAcceleration;           // epsilon_2 = omega_e x omega, turn of omega
  double TurningAngularAccelerationModule = 0;  // |epsilon_2|; rad/time^2

  Vector3 RotationalAcceleration;  // epsilon x r; length/time^2
  double RotationalAccelerationModule = 0;
  Vector3 AxipetalAcceleration;  // omega x (omega x r), towards the axis; length/time^2
  double AxipetalAccelerationModule = 0;

  double TangentialAcceleration = 0;  // a_tau = v . a / |v|, signed; length/time^2
  double NormalAcceleration = 0;      // a_n = |v x a| / |v|, never negative; length/time^2
  double CurvatureRadius = 0;         // rho = |v|^3 / |v x a|, of the point's path; length
  double AxisDistance = 0;            // h = |r x omega| / |omega|, from the instantaneous axis
};

// The body kinematics of the run values `v` (as MotionAt gives them) on the model's
// geometry: the spin and precession values and the point's full-precision position PosX,
// PosY, PosZ; its velocity and acceleration are VelX .. AccZ. Evaluated in extended
// precision, stored as doubles.
BodyKinematics CalcBodyKinematics(const MotionParameters& m, const RunValues& v);
// The body kinematics of the model's current state.
inline BodyKinematics CalcBodyKinematics(const MotionModel& m) { return CalcBodyKinematics(m, m); }

}  // namespace melovir
