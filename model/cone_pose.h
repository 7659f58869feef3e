// SPDX-License-Identifier: GPL-3.0-or-later
// The pose of the moving cone: the turn Rz(psi) * Ry(theta) * Rz(fi) about the common apex
// O = (0, 0, FixedHeight). A point of the apex frame (apex at the origin, the cone's axis
// along -z, so the cone-frame point at depth d is (x, y, -d)) lands at
//   O + Rz(psi) * Ry(theta) * Rz(fi) * v,
// where Rz(g) turns (u, v, w) into (u cos g - v sin g, u sin g + v cos g, w) and Ry(t)
// turns it into (u cos t + w sin t, v, -u sin t + w cos t). With theta the angle between
// the axes the apex stays on O for every fi and psi, and at psi = 0 the base lies on the -x
// side of the fixed cone. A drawing frame with its origin at the base centre (apex at
// (0, 0, H)) is the same pose with the base centre moved first: v - (0, 0, H).
#pragma once

#include "model/motion_model.h"
#include "model/vector3.h"

namespace melovir {

struct ConePose {
  using Vec = BasicVector3<Extended>;

  Extended SinFi = 0, CosFi = 1;        // spin about the cone's own axis
  Extended SinTheta = 0, CosTheta = 1;  // tilt of the axis from the vertical
  Extended SinPsi = 0, CosPsi = 1;      // precession about the vertical
  Extended ApexHeight = 0;              // O's height above the plane; length

  // Rz(fi) v, Ry(theta) v and Rz(psi) v.
  Vec Spin(const Vec& v) const;
  Vec Tilt(const Vec& v) const;
  Vec Precess(const Vec& v) const;
  // O + Rz(psi) Ry(theta) Rz(fi) v for a point v of the apex frame; the apex's height is
  // added before the last term of the tilt, as the step has always summed it.
  Vec Place(const Vec& v) const;
  // The unit vector of the cone's axis from the base to the apex, Rz(psi) Ry(theta) e_z.
  Vec Axis() const;
};

// The pose at spin fi and precession psi (radians) on the model's axis angle and apex.
ConePose PoseAt(const MotionParameters& m, Extended fi, Extended psi);
// The pose of the run values' spin and precession (Fi, Psi).
ConePose PoseOf(const MotionParameters& m, const RunValues& v);
// The pose the drawing shows: the drawing angles FiDeg and PsiDeg.
ConePose DrawnPose(const MotionModel& m);

// A point in the cone frame: its offset (X, Y) from the axis and its depth below the apex.
struct ConeFramePoint {
  double X = 0, Y = 0, Depth = 0;  // length
};

// The point of the base circle that, while the spin is fi, is `angle` (radians) from the
// point touching the fixed cone, measured about the cone's axis in the sense in which fi
// grows (the way the base turns while fi' > 0: counter-clockwise seen from the apex side).
// At angle 0 it is the contact point; at pi the point opposite it. The radius is
// tan(alpha) H, as the surface rules take it.
ConeFramePoint RimPointAt(const MotionParameters& m, Extended angle, Extended fi);
// The same on a base circle of the given radius at the given depth below the apex, for a
// cone whose radius is kept apart from its half-angle (model/cone_by_radius.h).
ConeFramePoint RimPointAt(Extended radius, Extended depth, Extended angle, Extended fi);

}  // namespace melovir
