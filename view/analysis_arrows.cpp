#include "view/analysis_arrows.h"

#include <cmath>

#include "model/body_kinematics.h"

namespace view {
namespace {

using melovir::Vector3;

// Below this share of its scale a vector is rounding noise of the model (which computes to
// about 1e-16 relative): an instant of contact gives |v| of that order, not 0.
constexpr double kZeroShare = 1e-9;
// Head of an arrow: a cone of this length (shorter for short arrows) and radius.
constexpr double kHeadLength = 0.045;
constexpr double kHeadShare = 0.3;
constexpr double kHeadRadiusShare = 0.35;
constexpr int kHeadFacets = 12;
// The axis line reaches this many generatrix lengths to each side of the apex.
constexpr double kAxisReach = 1.2;
// Dashes of the axis line: 6 pixels on, 6 off.
constexpr GLint kAxisStippleFactor = 3;
constexpr GLushort kAxisStipplePattern = 0x0F0F;

// Scene lengths per unit of one quantity.
struct Scale {
  double perUnit = 0;    // scene units per unit of the quantity; 0 when nothing is drawn
  double zeroBelow = 0;  // magnitudes up to this are zero
};

Scale ScaleFor(double largest, double generatrix) {
  if (!(largest > 0) || !std::isfinite(largest)) return {};
  return {generatrix / largest, kZeroShare * largest};
}

void Vertex(const Vector3& p) {
  glVertex3f(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z));
}

// A unit vector square to d (a unit vector).
Vector3 Across(const Vector3& d) {
  const Vector3 helper = std::abs(d.Z) < 0.9 ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
  const Vector3 c = Cross(d, helper);
  return (1 / Norm(c)) * c;
}

// The arrow of the vector q (its own units) from the scene point start: a shaft in the
// current line width and a cone head.
void DrawArrow(const Vector3& start, const Vector3& q, const Scale& scale,
               const GLfloat (&color)[3], GLfloat width) {
  const double magnitude = Norm(q);
  if (scale.perUnit == 0 || !std::isfinite(magnitude) || magnitude <= scale.zeroBelow) return;
  const double length = magnitude * scale.perUnit;
  const Vector3 d = (1 / magnitude) * q;
  const Vector3 tip = start + length * d;
  const double headLength = std::min(kHeadLength, kHeadShare * length);
  const Vector3 headBase = tip - headLength * d;
  glColor3fv(color);
  glLineWidth(width);
  glBegin(GL_LINES);
  Vertex(start);
  Vertex(headBase);
  glEnd();

  const Vector3 u = Across(d);
  const Vector3 w = Cross(d, u);
  const double radius = kHeadRadiusShare * headLength;
  glBegin(GL_TRIANGLE_FAN);
  Vertex(tip);
  for (int k = 0; k <= kHeadFacets; ++k) {
    const double angle = 2 * melovir::Pi * k / kHeadFacets;
    Vertex(headBase + radius * (std::cos(angle) * u + std::sin(angle) * w));
  }
  glEnd();
}

// The instantaneous axis: a dashed line through the apex along omega.
void DrawAxisLine(const Vector3& apex, const Vector3& omega, double generatrix, int pixelScale) {
  const double magnitude = Norm(omega);
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return;
  const Vector3 reach = (kAxisReach * generatrix / magnitude) * omega;
  glColor3fv(kInstantAxisColor);
  glLineWidth(kInstantAxisLineWidth * static_cast<GLfloat>(pixelScale));
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(kAxisStippleFactor * pixelScale, kAxisStipplePattern);
  glBegin(GL_LINES);
  Vertex(apex - reach);
  Vertex(apex + reach);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
}

}  // namespace

void DrawAnalysisArrows(const melovir::MotionModel& m, const TAnalysisArrows& arrows,
                        int pixelScale) {
  if (!arrows.Any()) return;
  const melovir::BodyKinematics body = melovir::CalcBodyKinematics(m);
  const double toScene = 1 / static_cast<double>(m.DrawScale);
  const double generatrix = m.SlantLength * toScene;
  const Vector3 apex = toScene * body.Apex;
  const Vector3 point = {m.PosX * toScene, m.PosY * toScene, m.PosZ * toScene};

  const auto width = static_cast<GLfloat>(pixelScale);
  const GLfloat shaft = kArrowLineWidth * width;
  const GLfloat part = kPartArrowLineWidth * width;

  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
  // Over the cones, in full colour: no depth test, no smoothing, no back-face culling.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_CULL_FACE);

  if (arrows.InstantAxis) {
    const Scale angular = ScaleFor(arrows.Scales.AngularSpeed, generatrix);
    DrawAxisLine(apex, body.AngularVelocity, generatrix, pixelScale);
    DrawArrow(apex, body.TransportAngularVelocity, angular, kAngularPartsColor, part);
    DrawArrow(apex, body.RelativeAngularVelocity, angular, kAngularPartsColor, part);
    DrawArrow(apex, body.AngularVelocity, angular, kAngularVelocityColor, shaft);
    DrawArrow(apex, body.AngularAcceleration,
              ScaleFor(arrows.Scales.AngularAcceleration, generatrix), kAngularAccelerationColor,
              shaft);
  }
  if (arrows.PointVectors) {
    const Scale acceleration = ScaleFor(arrows.Scales.Acceleration, generatrix);
    if (arrows.AccelerationParts) {
      DrawArrow(point, body.RotationalAcceleration, acceleration, kRotationalPartColor, part);
      DrawArrow(point, body.AxipetalAcceleration, acceleration, kAxipetalPartColor, part);
    }
    DrawArrow(point, {m.AccX, m.AccY, m.AccZ}, acceleration, kAccelerationColor, shaft);
    DrawArrow(point, {m.VelX, m.VelY, m.VelZ}, ScaleFor(arrows.Scales.Speed, generatrix),
              kVelocityColor, shaft);
  }

  glPopAttrib();
}

}  // namespace view
