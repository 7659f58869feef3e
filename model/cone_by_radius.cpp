// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/cone_by_radius.h"

#include <cmath>

#include "model/elementary_functions.h"

namespace melovir {

// Sets a cone's angles and lengths from its height and radius, and places the tracked point from
// that same radius. ConeHeight, Slope and DrawScale must be set first. A later CalcGeometry would
// replace these lengths with ones derived from HalfAngle.
void SetConeByRadius(MotionModel& m, double radius) {
  const Extended height = m.ConeHeight, r = radius;
  const Extended slant = std::sqrt(r * r + height * height);
  // R = 3 and H = 4 give slant 5, sine 0.6 and cosine 0.8. R and H must not both be zero, as the
  // slant divides here.
  const Extended sinAlpha = r / slant, cosAlpha = height / slant;
  const auto [sinSlope, cosSlope] = SinCos(m.Slope);
  // theta = 90 degrees - (beta - alpha): sin theta = cos(beta - alpha), cos theta =
  // sin(beta - alpha).
  m.SinHalfAngle = sinAlpha;
  m.SinAxisAngle = cosSlope * cosAlpha + sinSlope * sinAlpha;
  m.CosAxisAngle = sinSlope * cosAlpha - cosSlope * sinAlpha;
  // Needs no division by the height, so H = 0 with positive R gives pi/2.
  m.HalfAngle = static_cast<double>(std::atan2(r, height));
  m.AxisAngle = static_cast<double>(std::atan2(m.SinAxisAngle, m.CosAxisAngle));

  m.BaseRadius = static_cast<float>(r);
  m.SlantLength = static_cast<float>(slant);
  m.FixedRadius = static_cast<float>(cosSlope * slant);
  m.FixedHeight = static_cast<float>(sinSlope * slant);
  const Extended scale = m.DrawScale;
  m.DrawBaseRadius = static_cast<float>(m.BaseRadius / scale);
  m.DrawFixedHeight = static_cast<float>(m.FixedHeight / scale);
  m.DrawFixedRadius = static_cast<float>(m.FixedRadius / scale);
}

void PlaceContactPointByRadius(MotionModel& m, double radius) {
  // Must come first, since it resets PointX to 0.
  PlaceBaseCenter(m);
  m.PointX = radius;
}

void PlaceSurfacePointByRadius(MotionModel& m, double radius, Extended percent) {
  // With H = 30, R = 10 and 50 percent, depth is 15, PointX 5 and PointZ 15.
  const Extended depth = percent * m.ConeHeight / 100;
  m.PointDepth = static_cast<double>(depth);
  m.PointX = static_cast<double>(percent * radius / 100);
  m.PointY = 0;
  m.PointZ = static_cast<double>(m.ConeHeight - depth);
}

}  // namespace melovir
