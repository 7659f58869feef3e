// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cone_pose.h"

#include "model/elementary_functions.h"

namespace melovir {

// Carries points of the cone frame into the world by spin, tilt and precession, in that order.
// PoseAt takes the sines and cosines once, so one pose can place many points. The tilt is read
// from the stored axis-angle sine and cosine, so the geometry must be set beforehand.
ConePose::Vec ConePose::Spin(const Vec& v) const {
  return {v.X * CosFi - v.Y * SinFi, v.X * SinFi + v.Y * CosFi, v.Z};
}

ConePose::Vec ConePose::Tilt(const Vec& v) const {
  return {v.X * CosTheta + v.Z * SinTheta, v.Y, -v.X * SinTheta + v.Z * CosTheta};
}

ConePose::Vec ConePose::Precess(const Vec& v) const {
  return {v.X * CosPsi - v.Y * SinPsi, v.X * SinPsi + v.Y * CosPsi, v.Z};
}

ConePose::Vec ConePose::Place(const Vec& v) const {
  const Vec spun = Spin(v);
  // Spin leaves Z alone, so v.Z serves for spun.Z.
  const Vec tilted{spun.X * CosTheta + v.Z * SinTheta, spun.Y,
                   ApexHeight - spun.X * SinTheta + v.Z * CosTheta};
  return Precess(tilted);
}

ConePose::Vec ConePose::Axis() const { return {SinTheta * CosPsi, SinTheta * SinPsi, CosTheta}; }

ConePose PoseAt(const MotionParameters& m, Extended fi, Extended psi) {
  const auto [sinFi, cosFi] = SinCos(fi);
  const auto [sinPsi, cosPsi] = SinCos(psi);
  // The values fill ConePose by position and must follow its member order.
  return {sinFi, cosFi, m.SinAxisAngle, m.CosAxisAngle, sinPsi, cosPsi, m.FixedHeight};
}

ConePose PoseOf(const MotionParameters& m, const RunValues& v) { return PoseAt(m, v.Fi, v.Psi); }

ConePose DrawnPose(const MotionModel& m) {
  // These angles can differ from Fi and Psi: RestartRun zeroes FiDeg but leaves Fi.
  return PoseAt(m, m.FiDeg * Pi / 180, m.PsiDeg * Pi / 180);
}

ConeFramePoint RimPointAt(const MotionParameters& m, Extended angle, Extended fi) {
  return RimPointAt(Tan(m.HalfAngle) * m.ConeHeight, m.ConeHeight, angle, fi);
}

ConeFramePoint RimPointAt(Extended radius, Extended depth, Extended angle, Extended fi) {
  // The material angle that the spin fi carries to `angle` from the contact generatrix.
  const auto [sinMaterial, cosMaterial] = SinCos(angle - fi);
  // At angle 0 with fi = 90 degrees, radius 10 gives (0, -10), which Spin turns back to (10, 0),
  // the contact side.
  return {static_cast<double>(radius * cosMaterial), static_cast<double>(radius * sinMaterial),
          static_cast<double>(depth)};
}

}  // namespace melovir
