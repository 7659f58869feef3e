#include "view/analysis_arrows.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <vector>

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
// Arrows are shortened together, down to this share at most, to keep every tip this many
// pixels inside the viewport; and an arrow of a nonzero vector is at least this long.
constexpr double kLeastFit = 0.25;
constexpr double kTipRoom = 6;  // view pixels
constexpr double kLeastPixels = 20;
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

// One arrow to draw: where it starts and its vector in scene units, as its scale makes it.
struct Arrow {
  Vector3 start;
  Vector3 span;
  const GLfloat* color;
  GLfloat width;
};

// The arrow of the vector q (its own units) from the scene point start, if it has a length.
void AddArrow(std::vector<Arrow>& arrows, const Vector3& start, const Vector3& q,
              const Scale& scale, const GLfloat (&color)[3], GLfloat width) {
  const double magnitude = Norm(q);
  if (scale.perUnit == 0 || !std::isfinite(magnitude) || magnitude <= scale.zeroBelow) return;
  arrows.push_back({start, scale.perUnit * q, color, width});
}

// Scene points to window pixels through the current matrices and viewport.
class Projector {
 public:
  Projector() {
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView_);
    glGetDoublev(GL_PROJECTION_MATRIX, projection_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
    // The camera's right-hand direction in the scene: the first row of the turn.
    right_ = Vector3{modelView_[0], modelView_[4], modelView_[8]};
  }

  // The window point of p; false behind the eye.
  bool Project(const Vector3& p, double& x, double& y) const {
    double z = 0;
    return gluProject(p.X, p.Y, p.Z, modelView_, projection_, viewport_, &x, &y, &z) == GL_TRUE &&
           z > 0 && z < 1;
  }

  // Whether p lies in the viewport, room pixels clear of its edges.
  bool Inside(const Vector3& p, double room) const {
    double x = 0, y = 0;
    return Project(p, x, y) && x >= viewport_[0] + room &&
           x <= viewport_[0] + viewport_[2] - room && y >= viewport_[1] + room &&
           y <= viewport_[1] + viewport_[3] - room;
  }

  // Pixels per scene unit across the line of sight at p; 0 where it cannot be told.
  double PixelsPerUnit(const Vector3& p) const {
    const double rightLength = Norm(right_);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!(rightLength > 0) || !Project(p, x0, y0) ||
        !Project(p + (1 / rightLength) * right_, x1, y1))
      return 0;
    return std::hypot(x1 - x0, y1 - y0);
  }

 private:
  GLdouble modelView_[16] = {};
  GLdouble projection_[16] = {};
  GLint viewport_[4] = {};
  Vector3 right_;
};

// The largest share of its span, up to 1, that keeps the arrow's tip inside the viewport;
// 1 for an arrow that starts outside it.
double FitOf(const Arrow& arrow, const Projector& view) {
  if (!view.Inside(arrow.start, kTipRoom)) return 1;
  if (view.Inside(arrow.start + arrow.span, kTipRoom)) return 1;
  double inside = 0, outside = 1;
  for (int k = 0; k < 24; ++k) {
    const double middle = (inside + outside) / 2;
    (view.Inside(arrow.start + middle * arrow.span, kTipRoom) ? inside : outside) = middle;
  }
  return inside;
}

// All arrows shortened together so that each tip stays in the view (by at most kLeastFit),
// then each one lengthened to at least kLeastPixels of the screen (pixelScale of the view's
// pixels to one of the screen's).
void FitToView(std::vector<Arrow>& arrows, const Projector& view, int pixelScale) {
  const double leastPixels = kLeastPixels * pixelScale;
  double fit = 1;
  for (const Arrow& arrow : arrows) fit = std::min(fit, FitOf(arrow, view));
  fit = std::max(fit, kLeastFit);
  for (Arrow& arrow : arrows) {
    arrow.span = fit * arrow.span;
    const double pixels = Norm(arrow.span) * view.PixelsPerUnit(arrow.start);
    if (pixels > 0 && pixels < leastPixels) arrow.span = (leastPixels / pixels) * arrow.span;
  }
}

// An arrow: a shaft in its line width and a cone head.
void DrawArrow(const Arrow& arrow) {
  const double length = Norm(arrow.span);
  const Vector3 d = (1 / length) * arrow.span;
  const Vector3 tip = arrow.start + arrow.span;
  const double headLength = std::min(kHeadLength, kHeadShare * length);
  const Vector3 headBase = tip - headLength * d;
  glColor3fv(arrow.color);
  glLineWidth(arrow.width);
  glBegin(GL_LINES);
  Vertex(arrow.start);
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

  std::vector<Arrow> shown;
  if (arrows.InstantAxis) {
    const Scale angular = ScaleFor(arrows.Scales.AngularSpeed, generatrix);
    AddArrow(shown, apex, body.TransportAngularVelocity, angular, kAngularPartsColor, part);
    AddArrow(shown, apex, body.RelativeAngularVelocity, angular, kAngularPartsColor, part);
    AddArrow(shown, apex, body.AngularVelocity, angular, kAngularVelocityColor, shaft);
    AddArrow(shown, apex, body.AngularAcceleration,
             ScaleFor(arrows.Scales.AngularAcceleration, generatrix), kAngularAccelerationColor,
             shaft);
  }
  if (arrows.PointVectors) {
    const Scale acceleration = ScaleFor(arrows.Scales.Acceleration, generatrix);
    if (arrows.AccelerationParts) {
      AddArrow(shown, point, body.RotationalAcceleration, acceleration, kRotationalPartColor, part);
      AddArrow(shown, point, body.AxipetalAcceleration, acceleration, kAxipetalPartColor, part);
    }
    AddArrow(shown, point, {m.AccX, m.AccY, m.AccZ}, acceleration, kAccelerationColor, shaft);
    AddArrow(shown, point, {m.VelX, m.VelY, m.VelZ}, ScaleFor(arrows.Scales.Speed, generatrix),
             kVelocityColor, shaft);
  }
  FitToView(shown, Projector(), pixelScale);

  if (arrows.InstantAxis) DrawAxisLine(apex, body.AngularVelocity, generatrix, pixelScale);
  for (const Arrow& arrow : shown) DrawArrow(arrow);

  glPopAttrib();
}

}  // namespace view
