// SPDX-License-Identifier: GPL-3.0-or-later
// A moving cone given by its height H and its base radius R, as melovir-table takes a
// problem's cone. The window's rules derive every length from the half-angle stored in float
// degrees, so a nearly flat cone comes back with another radius and a disc (H = 0, a
// half-angle of 90 degrees) with none at all; these rules keep R at double width instead.
#pragma once

#include "model/motion_model.h"

namespace melovir {

// The cone of the stored ConeHeight H with base radius R, on the stored slope: the radians
// of the half-angle, atan2(R, H), and of the axis angle, 90 degrees - beta + alpha, and the
// geometry (BaseRadius R, SlantLength sqrt(R^2 + H^2)) taken from R and H themselves. The
// float degrees HalfAngleDeg and AxisAngleDeg stay as the window's fields set them. R is
// signed: a negative R is a cone of negative half-angle. The point is left where it is.
void SetConeByRadius(MotionModel& m, double radius);

// The point rules on such a cone, with R at double width: the contact point is (R, 0) at
// depth H, and the surface point at a percentage p of the way from the apex to the base
// circle is at depth p H / 100 and offset p R / 100 (PlaceSurfacePoint's point where H > 0,
// a point of a disc's radius where H = 0).
void PlaceContactPointByRadius(MotionModel& m, double radius);
void PlaceSurfacePointByRadius(MotionModel& m, double radius, Extended percent);

}  // namespace melovir
