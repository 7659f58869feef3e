#include "view/analysis_arrows.h"

#include <GL/glu.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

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
constexpr double kTipRoom = 6;  // screen pixels
constexpr double kLeastPixels = 20;
// Each arrow's dark outline is this wide on each side; screen pixels.
constexpr double kOutlinePixels = 1.5;
// What lies behind a cone: shafts dashed 4 pixels on, 4 off, heads and the axis line in every
// other pixel (exact colours, no blending, so every frame buffer shows the same).
constexpr GLint kHiddenStippleFactor = 1;
constexpr GLushort kHiddenStipplePattern = 0x0F0F;
// The arrows' depth is taken this share of the depth range nearer than it is.
constexpr double kDepthBias = 2e-4;
// Labels at the tips: text this many pixels high with a dark outline this wide, this far
// right of and above the tip; screen pixels.
constexpr double kLabelPixels = 14;
constexpr double kLabelOutline = 1.5;
constexpr double kLabelGap = 4;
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
  const char* label;  // UTF-8, as the tip shows it
};

// The arrow of the vector q (its own units) from the scene point start, if it has a length.
void AddArrow(std::vector<Arrow>& arrows, const Vector3& start, const Vector3& q,
              const Scale& scale, const GLfloat (&color)[3], GLfloat width, const char* label) {
  const double magnitude = Norm(q);
  if (scale.perUnit == 0 || !std::isfinite(magnitude) || magnitude <= scale.zeroBelow) return;
  arrows.push_back({start, scale.perUnit * q, color, width, label});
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

  // The viewport in window pixels, y up.
  QRectF Area() const { return QRectF(viewport_[0], viewport_[1], viewport_[2], viewport_[3]); }

  // The direction from the scene towards the eye: the third row of the turn.
  Vector3 ToEye() const {
    const Vector3 back{modelView_[2], modelView_[6], modelView_[10]};
    const double n = Norm(back);
    return n > 0 ? (1 / n) * back : Vector3{0, 0, 1};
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

// The largest share of its span, up to 1, that keeps the arrow's tip inside the viewport,
// room pixels clear of its edges; 1 for an arrow that starts outside that.
double FitOf(const Arrow& arrow, const Projector& view, double room) {
  if (!view.Inside(arrow.start, room)) return 1;
  if (view.Inside(arrow.start + arrow.span, room)) return 1;
  double inside = 0, outside = 1;
  for (int k = 0; k < 24; ++k) {
    const double middle = (inside + outside) / 2;
    (view.Inside(arrow.start + middle * arrow.span, room) ? inside : outside) = middle;
  }
  return inside;
}

// All arrows shortened together so that each tip stays in the view (by at most kLeastFit),
// then each one lengthened to at least kLeastPixels of the screen (pixelScale of the view's
// pixels to one of the screen's).
void FitToView(std::vector<Arrow>& arrows, const Projector& view, int pixelScale) {
  const double leastPixels = kLeastPixels * pixelScale;
  double fit = 1;
  for (const Arrow& arrow : arrows) fit = std::min(fit, FitOf(arrow, view, kTipRoom * pixelScale));
  fit = std::max(fit, kLeastFit);
  for (Arrow& arrow : arrows) {
    arrow.span = fit * arrow.span;
    const double pixels = Norm(arrow.span) * view.PixelsPerUnit(arrow.start);
    if (pixels > 0 && pixels < leastPixels) arrow.span = (leastPixels / pixels) * arrow.span;
  }
}

// How an arrow is drawn in one pass: the outline or the colour over it, in full or stippled.
struct Pass {
  bool outline;
  bool hidden;    // what lies behind a cone: dashed shafts, heads in every other pixel
  double pixels;  // outline width on each side; pixels
  Vector3 toEye;  // the direction towards the eye, for shading the heads
};

void Color(const GLfloat* rgb, double shade) {
  glColor3f(static_cast<float>(rgb[0] * shade), static_cast<float>(rgb[1] * shade),
            static_cast<float>(rgb[2] * shade));
}

// Every other pixel, as a checkerboard: 32 rows of 32 bits.
const GLubyte* Checkerboard() {
  static const auto pattern = [] {
    std::array<GLubyte, 128> rows{};
    for (std::size_t k = 0; k < rows.size(); ++k) rows[k] = (k / 4) % 2 == 0 ? 0xAA : 0x55;
    return rows;
  }();
  return pattern.data();
}

// A cone head from tip back to base of the given radius: facets shaded by how squarely they
// face the eye, closed by its base, so that it reads as a cone from any side.
void DrawHead(const Vector3& tip, const Vector3& base, const Vector3& d, double radius,
              const GLfloat* rgb, const Pass& pass) {
  const Vector3 u = Across(d);
  const Vector3 w = Cross(d, u);
  const double slope = radius / Norm(tip - base);
  for (int k = 0; k < kHeadFacets; ++k) {
    const double middle = 2 * melovir::Pi * (k + 0.5) / kHeadFacets;
    const Vector3 side = std::cos(middle) * u + std::sin(middle) * w;
    const Vector3 normal = (1 / std::sqrt(1 + slope * slope)) * (side + slope * d);
    const double facing = std::abs(Dot(normal, pass.toEye));
    Color(rgb, pass.outline ? 1 : 0.55 + 0.45 * facing);
    glBegin(GL_TRIANGLES);
    Vertex(tip);
    for (const int edge : {k, k + 1}) {
      const double angle = 2 * melovir::Pi * edge / kHeadFacets;
      Vertex(base + radius * (std::cos(angle) * u + std::sin(angle) * w));
    }
    glEnd();
  }
  Color(rgb, pass.outline ? 1 : 0.45);
  glBegin(GL_TRIANGLE_FAN);
  for (int k = 0; k < kHeadFacets; ++k) {
    const double angle = 2 * melovir::Pi * k / kHeadFacets;
    Vertex(base + radius * (std::cos(angle) * u + std::sin(angle) * w));
  }
  glEnd();
}

// An arrow: a shaft in its line width and a cone head; as the pass says, its dark outline
// (wider, and a head larger by the outline's width) or its colour.
void DrawArrow(const Arrow& arrow, const Pass& pass, double pixelsPerUnit) {
  const double length = Norm(arrow.span);
  const Vector3 d = (1 / length) * arrow.span;
  const Vector3 tip = arrow.start + arrow.span;
  const double headLength = std::min(kHeadLength, kHeadShare * length);
  const Vector3 headBase = tip - headLength * d;
  const GLfloat* rgb = pass.outline ? kArrowOutlineColor : arrow.color;
  const double grow = pass.outline && pixelsPerUnit > 0 ? pass.pixels / pixelsPerUnit : 0;
  Color(rgb, 1);
  glLineWidth(arrow.width + (pass.outline ? static_cast<GLfloat>(2 * pass.pixels) : 0));
  glBegin(GL_LINES);
  Vertex(arrow.start);
  Vertex(headBase);
  glEnd();
  DrawHead(tip + 2 * grow * d, headBase - grow * d, d, kHeadRadiusShare * headLength + grow, rgb,
           pass);
}

// A label as the tip shows it: bold, dark inside a white outline, rows from the bottom up as
// glDrawPixels reads them. Made once for each text and size.
const QImage& LabelImage(const char* text, double scale) {
  static std::map<std::pair<std::string, int>, QImage> made;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(kLabelPixels * scale)));
  QImage& image = made[{text, pixelSize}];
  if (!image.isNull()) return image;
  QFont font = QGuiApplication::font();
  font.setPixelSize(pixelSize);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, QString::fromUtf8(text));
  const double outline = kLabelOutline * scale;
  const QRectF bounds = path.boundingRect().adjusted(-outline, -outline, outline, outline);
  image = QImage(bounds.size().toSize() + QSize(2, 2), QImage::Format_RGBA8888);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(QPointF(1, 1) - bounds.topLeft());
  painter.strokePath(path,
                     QPen(Qt::white, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(
      path, QColor::fromRgbF(kArrowOutlineColor[0], kArrowOutlineColor[1], kArrowOutlineColor[2]));
  painter.end();
  image = image.mirrored();
  return image;
}

// The arrow's label just beyond its tip, on the side the arrow points to, moved inside the
// viewport where it would cross its edge; none where the tip is out of the view.
void DrawLabel(const Arrow& arrow, const Projector& view, double scale) {
  const QImage& image = LabelImage(arrow.label, scale);
  const Vector3 tip = arrow.start + arrow.span;
  double tipX = 0, tipY = 0, startX = 0, startY = 0;
  if (!view.Project(tip, tipX, tipY) || !view.Project(arrow.start, startX, startY)) return;
  glRasterPos3d(tip.X, tip.Y, tip.Z);
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  if (!valid) return;
  const double gap = kLabelGap * scale;
  const double along = std::hypot(tipX - startX, tipY - startY);
  const double dx = along > 0 ? (tipX - startX) / along : 0,
               dy = along > 0 ? (tipY - startY) / along : 1;
  // The label's lower left corner, its centre gap pixels beyond the tip.
  double x = tipX + dx * (gap + image.width() / 2.0) - image.width() / 2.0;
  double y = tipY + dy * (gap + image.height() / 2.0) - image.height() / 2.0;
  const QRectF area = view.Area();
  x = std::clamp(x, area.left(), std::max(area.left(), area.right() - image.width()));
  y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - image.height()));
  glBitmap(0, 0, 0, 0, static_cast<GLfloat>(std::floor(x) - std::floor(tipX)),
           static_cast<GLfloat>(std::floor(y) - std::floor(tipY)), nullptr);
  glDrawPixels(image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
}

// The instantaneous axis: a dashed line through the apex along omega.
void DrawAxisLine(const Vector3& apex, const Vector3& omega, double generatrix, int pixelScale) {
  const double magnitude = Norm(omega);
  if (!(magnitude > 0) || !std::isfinite(magnitude)) return;
  const Vector3 reach = (kAxisReach * generatrix / magnitude) * omega;
  Color(kInstantAxisColor, 1);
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
  const melovir::BodyKinematics& body = arrows.Kinematics;
  const double toScene = 1 / static_cast<double>(m.DrawScale);
  const double generatrix = m.SlantLength * toScene;
  const Vector3 apex = toScene * body.Apex;
  const Vector3 point = {m.PosX * toScene, m.PosY * toScene, m.PosZ * toScene};

  const auto width = static_cast<GLfloat>(pixelScale);
  const GLfloat shaft = kArrowLineWidth * width;
  const GLfloat part = kPartArrowLineWidth * width;

  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
               GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_POLYGON_STIPPLE_BIT);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_CULL_FACE);

  // The thick arrows first, their thin parts over them, so that both show where they lie
  // along one line.
  std::vector<Arrow> shown;
  if (arrows.InstantAxis) {
    const Scale angular = ScaleFor(arrows.Scales.AngularSpeed, generatrix);
    AddArrow(shown, apex, body.AngularVelocity, angular, kAngularVelocityColor, shaft, "ω");
    AddArrow(shown, apex, body.AngularAcceleration,
             ScaleFor(arrows.Scales.AngularAcceleration, generatrix), kAngularAccelerationColor,
             shaft, "ε");
    AddArrow(shown, apex, body.TransportAngularVelocity, angular, kTransportPartColor, part,
             "ψ′·e_z");
    AddArrow(shown, apex, body.RelativeAngularVelocity, angular, kRelativePartColor, part, "φ′·k");
  }
  if (arrows.PointVectors) {
    const Scale acceleration = ScaleFor(arrows.Scales.Acceleration, generatrix);
    AddArrow(shown, point, {m.AccX, m.AccY, m.AccZ}, acceleration, kAccelerationColor, shaft, "a");
    AddArrow(shown, point, {m.VelX, m.VelY, m.VelZ}, ScaleFor(arrows.Scales.Speed, generatrix),
             kVelocityColor, shaft, "v");
    if (arrows.AccelerationParts) {
      AddArrow(shown, point, body.RotationalAcceleration, acceleration, kRotationalPartColor, part,
               "ε×r");
      AddArrow(shown, point, body.AxipetalAcceleration, acceleration, kAxipetalPartColor, part,
               "ω×(ω×r)");
    }
  }
  const Projector view;
  FitToView(shown, view, pixelScale);

  // What lies behind a cone stippled, the rest in full: tested against the scene's depth (a
  // little nearer, so that what starts on a surface counts as in front), never writing it.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDepthRange(0, 1 - kDepthBias);
  glPolygonStipple(Checkerboard());
  const double outline = kOutlinePixels * pixelScale;
  for (const bool hidden : {true, false}) {
    glDepthFunc(hidden ? GL_GREATER : GL_LEQUAL);
    if (arrows.InstantAxis) {
      DrawAxisLine(apex, body.AngularVelocity, generatrix, pixelScale);
    }
    if (hidden) {
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(kHiddenStippleFactor * pixelScale, kHiddenStipplePattern);
      glEnable(GL_POLYGON_STIPPLE);
    }
    for (const bool dark : {true, false}) {
      for (const Arrow& arrow : shown) {
        DrawArrow(arrow, {dark, hidden, outline, view.ToEye()}, view.PixelsPerUnit(arrow.start));
      }
    }
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
  }
  glDisable(GL_DEPTH_TEST);
  // Labels blend their soft edges over the picture.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const Arrow& arrow : shown) DrawLabel(arrow, view, arrows.LabelScale * pixelScale);

  glPopAttrib();
}

}  // namespace view
