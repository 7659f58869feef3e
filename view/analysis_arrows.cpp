// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <vector>

#include "view/label_placement.h"

namespace view {
namespace {

using melovir::Vector3;

// Head of an arrow: a cone of this length (shorter for short arrows) and radius, its facets
// shaded from this share of its colour (edge on) to the whole colour (facing the eye).
constexpr double kHeadLength = 0.045;
constexpr double kHeadShare = 0.3;
constexpr double kHeadRadiusShare = 0.35;
constexpr int kHeadFacets = 12;
constexpr double kLeastShade = 0.8;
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
// Labels at the tips: text this many pixels high with a dark outline this wide, at least
// this far from the tip and from each other; screen pixels.
constexpr double kLabelPixels = 14;
constexpr double kLabelOutline = 1.5;
constexpr double kLabelGap = 4;
// The axis line reaches this many generatrix lengths to each side of the apex.
constexpr double kAxisReach = 1.2;
// Dashes of the axis line: 6 pixels on, 6 off.
constexpr GLint kAxisStippleFactor = 3;
constexpr GLushort kAxisStipplePattern = 0x0F0F;

void Vertex(const Vector3& p) {
  glVertex3f(static_cast<float>(p.X), static_cast<float>(p.Y), static_cast<float>(p.Z));
}

// A unit vector square to d (a unit vector).
Vector3 Across(const Vector3& d) {
  const Vector3 helper = std::abs(d.Z) < 0.9 ? Vector3{0, 0, 1} : Vector3{1, 0, 0};
  const Vector3 c = Cross(d, helper);
  return (1 / Norm(c)) * c;
}

// The length of an arrow's head (shorter for short arrows) and the middle of its base.
double HeadLengthOf(const TPlacedArrow& arrow) {
  return std::min(kHeadLength, kHeadShare * Norm(arrow.Span));
}
Vector3 HeadBaseOf(const TPlacedArrow& arrow) {
  return arrow.Start + (1 - HeadLengthOf(arrow) / Norm(arrow.Span)) * arrow.Span;
}

// What of the viewport the view window shows, in the viewport's pixels, scale device pixels
// to a logical one.
class ShownArea {
 public:
  ShownArea(const TWindowProjection& view, const TAnalysisArrows& choice, double scale)
      : view_(view),
        scale_(scale),
        tileOrigin_(choice.TileOrigin),
        area_(0, 0, view.Width(), view.Height()) {
    if (!choice.ViewSize.isEmpty()) area_ &= InViewport(QRect(QPoint(0, 0), choice.ViewSize));
  }
  const TWindowProjection& View() const { return view_; }
  const QRect& Area() const { return area_; }

  // A rectangle of the view window (logical pixels from its lower-left corner, y up) in the
  // viewport's pixels; in a tile, of the window whose picture the tile is part of.
  QRect InViewport(const QRect& window) const {
    const auto pixels = [this](int logical) {
      return static_cast<int>(std::lround(logical * scale_));
    };
    return {pixels(window.x()) - view_.Left() - tileOrigin_.x(),
            pixels(window.y()) - view_.Bottom() - tileOrigin_.y(), pixels(window.width()),
            pixels(window.height())};
  }

  // Whether p shows, room pixels clear of the area's edges.
  bool Inside(const Vector3& p, double room) const {
    const TWindowPoint at = view_(p);
    return at.Ahead && at.Z > 0 && at.Z < 1 && at.X >= area_.left() + room &&
           at.X <= area_.left() + area_.width() - room && at.Y >= area_.top() + room &&
           at.Y <= area_.top() + area_.height() - room;
  }

 private:
  const TWindowProjection& view_;
  double scale_;
  QPoint tileOrigin_;
  QRect area_;
};

// The largest share of its span, up to 1, that keeps the arrow's tip in the shown area, room
// pixels clear of its edges; 1 for an arrow that starts outside that.
double FitOf(const TPlacedArrow& arrow, const ShownArea& shown, double room) {
  if (!shown.Inside(arrow.Start, room)) return 1;
  if (shown.Inside(arrow.Start + arrow.Span, room)) return 1;
  double inside = 0, outside = 1;
  for (int k = 0; k < 24; ++k) {
    const double middle = (inside + outside) / 2;
    (shown.Inside(arrow.Start + middle * arrow.Span, room) ? inside : outside) = middle;
  }
  return inside;
}

// All arrows shortened together so that each tip stays in the view (by at most kLeastFit),
// then each one lengthened to at least kLeastPixels of the screen (pixelScale of the view's
// pixels to one of the screen's).
void FitToView(std::vector<TPlacedArrow>& arrows, const ShownArea& shown, int pixelScale) {
  const double leastPixels = kLeastPixels * pixelScale;
  double fit = 1;
  for (const TPlacedArrow& arrow : arrows) {
    fit = std::min(fit, FitOf(arrow, shown, kTipRoom * pixelScale));
  }
  fit = std::max(fit, kLeastFit);
  for (TPlacedArrow& arrow : arrows) {
    arrow.Span = fit * arrow.Span;
    const double pixels = Norm(arrow.Span) * shown.View().PixelsPerUnit(arrow.Start);
    if (pixels > 0 && pixels < leastPixels) arrow.Span = (leastPixels / pixels) * arrow.Span;
  }
}

// Each arrow's label beyond its tip, where the tip shows: inside the shown area, clear of
// what covers it.
void PlaceArrowLabels(std::vector<TPlacedArrow>& arrows, const ShownArea& shown,
                      const QRect& covered, double labelScale) {
  const TWindowProjection& view = shown.View();
  std::vector<TLabelWish> wishes;
  std::vector<TPlacedArrow*> labelled;
  for (TPlacedArrow& arrow : arrows) {
    const TWindowPoint tip = view(arrow.Start + arrow.Span);
    const TWindowPoint start = view(arrow.Start);
    if (!shown.Inside(arrow.Start + arrow.Span, 0) || !start.Ahead) continue;
    const QPointF along(tip.X - start.X, tip.Y - start.Y);
    const double length = std::hypot(along.x(), along.y());
    const TWindowPoint headBase = view(HeadBaseOf(arrow));
    const double head = std::hypot(tip.X - headBase.X, tip.Y - headBase.Y);
    wishes.push_back({QPointF(tip.X, tip.Y), length > 0 ? along / length : QPointF(0, 1),
                      LabelImage(arrow.Kind, labelScale).size(), head,
                      kHeadRadiusShare * HeadLengthOf(arrow) * view.PixelsPerUnit(arrow.Start)});
    labelled.push_back(&arrow);
  }
  std::vector<QRect> covers;
  if (!covered.isEmpty()) covers.push_back(shown.InViewport(covered));
  const std::vector<QRect> places = PlaceLabels(
      wishes, shown.Area(), covers, static_cast<int>(std::lround(kLabelGap * labelScale)));
  for (std::size_t k = 0; k < places.size(); ++k) labelled[k]->Label = places[k];
}

// How an arrow is drawn in one pass: the outline or the colour over it, in full or stippled.
struct Pass {
  bool outline;
  double pixels;  // outline width on each side; pixels
  Vector3 toEye;  // the direction towards the eye, for shading the heads
};

void Color(const TColor& rgb, double shade) {
  glColor3f(static_cast<float>(rgb[0] * shade), static_cast<float>(rgb[1] * shade),
            static_cast<float>(rgb[2] * shade));
}

// A face's share of its colour: the whole where it faces the eye, from the front or from
// behind, kLeastShade edge on.
double ShadeOf(const Vector3& normal, const Pass& pass) {
  return pass.outline ? 1 : kLeastShade + (1 - kLeastShade) * std::abs(Dot(normal, pass.toEye));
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
              const TColor& rgb, const Pass& pass) {
  const Vector3 u = Across(d);
  const Vector3 w = Cross(d, u);
  const double slope = radius / Norm(tip - base);
  for (int k = 0; k < kHeadFacets; ++k) {
    const double middle = 2 * melovir::Pi * (k + 0.5) / kHeadFacets;
    const Vector3 side = std::cos(middle) * u + std::sin(middle) * w;
    Color(rgb, ShadeOf((1 / std::sqrt(1 + slope * slope)) * (side + slope * d), pass));
    glBegin(GL_TRIANGLES);
    Vertex(tip);
    for (const int edge : {k, k + 1}) {
      const double angle = 2 * melovir::Pi * edge / kHeadFacets;
      Vertex(base + radius * (std::cos(angle) * u + std::sin(angle) * w));
    }
    glEnd();
  }
  Color(rgb, ShadeOf(d, pass));
  glBegin(GL_TRIANGLE_FAN);
  for (int k = 0; k < kHeadFacets; ++k) {
    const double angle = 2 * melovir::Pi * k / kHeadFacets;
    Vertex(base + radius * (std::cos(angle) * u + std::sin(angle) * w));
  }
  glEnd();
}

GLfloat LineWidthOf(const TArrowKindInfo& info) {
  if (info.Line) return kInstantAxisLineWidth;
  return info.Part ? kPartArrowLineWidth : kArrowLineWidth;
}

// A line in the kind's width, or wider by the outline on each side in the outline's colour.
void BeginLine(const TArrowKindInfo& info, const Pass& pass, int pixelScale) {
  Color(pass.outline ? kArrowOutlineColor : *info.Color, 1);
  glLineWidth(LineWidthOf(info) * static_cast<GLfloat>(pixelScale) +
              (pass.outline ? static_cast<GLfloat>(2 * pass.pixels) : 0));
  glBegin(GL_LINES);
}

// An arrow: a shaft in its line width and a cone head; as the pass says, its dark outline
// (wider, and a head larger by the outline's width) or its colour.
void DrawArrow(const TPlacedArrow& arrow, const Pass& pass, double pixelsPerUnit, int pixelScale) {
  const TArrowKindInfo& info = InfoOf(arrow.Kind);
  const Vector3 d = (1 / Norm(arrow.Span)) * arrow.Span;
  const Vector3 tip = arrow.Start + arrow.Span;
  const double headLength = HeadLengthOf(arrow);
  const Vector3 headBase = tip - headLength * d;
  const double grow = pass.outline && pixelsPerUnit > 0 ? pass.pixels / pixelsPerUnit : 0;
  BeginLine(info, pass, pixelScale);
  Vertex(arrow.Start);
  Vertex(headBase);
  glEnd();
  DrawHead(tip + 2 * grow * d, headBase - grow * d, d, kHeadRadiusShare * headLength + grow,
           pass.outline ? kArrowOutlineColor : *info.Color, pass);
}

// The instantaneous axis: a dashed line through the apex along omega, outlined as the
// arrows are.
void DrawAxisLine(const Vector3& apex, const Vector3& omega, double generatrix, const Pass& pass,
                  int pixelScale) {
  const Vector3 reach = (kAxisReach * generatrix / Norm(omega)) * omega;
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(kAxisStippleFactor * pixelScale, kAxisStipplePattern);
  BeginLine(InfoOf(TArrowKind::InstantAxis), pass, pixelScale);
  Vertex(apex - reach);
  Vertex(apex + reach);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
}

// The label's image at its place: the raster position put on the viewport's lower-left
// corner through unit matrices, then moved by the place.
void DrawLabel(const TPlacedArrow& arrow, double scale) {
  if (arrow.Label.isEmpty()) return;
  const QImage& image = LabelImage(arrow.Kind, scale);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos2d(-1, -1);
  glBitmap(0, 0, 0, 0, static_cast<GLfloat>(arrow.Label.x()), static_cast<GLfloat>(arrow.Label.y()),
           nullptr);
  glDrawPixels(image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.constBits());
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace

const QImage& LabelImage(TArrowKind kind, double scale) {
  static std::map<std::pair<TArrowKind, int>, QImage> made;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(kLabelPixels * scale)));
  QImage& image = made[{kind, pixelSize}];
  if (!image.isNull()) return image;
  QFont font = QGuiApplication::font();
  font.setPixelSize(pixelSize);
  font.setBold(true);
  QPainterPath path;
  path.addText(0, 0, font, QString::fromUtf8(InfoOf(kind).Label));
  const double outline = kLabelOutline * scale;
  const QRectF bounds = path.boundingRect().adjusted(-outline, -outline, outline, outline);
  image = QImage(bounds.size().toSize() + QSize(2, 2), QImage::Format_RGBA8888);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(QPointF(1, 1) - bounds.topLeft());
  painter.strokePath(path,
                     QPen(Qt::white, 2 * outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.fillPath(path, ColorOf(kArrowOutlineColor));
  painter.end();
  image = image.mirrored();
  return image;
}

std::vector<TPlacedArrow> LayOutArrows(const melovir::MotionModel& m, const TAnalysisArrows& arrows,
                                       const TWindowProjection& view, int pixelScale) {
  const melovir::BodyKinematics& body = arrows.Kinematics;
  const double generatrix = m.SlantLength / static_cast<double>(m.DrawScale);
  std::vector<TPlacedArrow> placed;
  for (const bool parts : {false, true}) {
    for (const TArrowKind kind : ShownKinds(arrows)) {
      const TArrowKindInfo& info = InfoOf(kind);
      const double largest = arrows.Scales.*info.Scale;
      if (info.Line || info.Part != parts || !(largest > 0) || !std::isfinite(largest) ||
          IsZero(kind, m, body)) {
        continue;
      }
      placed.push_back(
          {kind, StartOf(kind, m, body), (generatrix / largest) * VectorOf(kind, m, body), {}});
    }
  }
  const double scale = arrows.LabelScale * pixelScale;
  const ShownArea shown(view, arrows, scale);
  FitToView(placed, shown, pixelScale);
  PlaceArrowLabels(placed, shown, arrows.Covered, scale);
  return placed;
}

void DrawAnalysisArrows(const melovir::MotionModel& m, const TAnalysisArrows& arrows,
                        int pixelScale) {
  if (!arrows.Any()) return;
  const TWindowProjection view;
  const melovir::BodyKinematics& body = arrows.Kinematics;
  const std::vector<TPlacedArrow> shown = LayOutArrows(m, arrows, view, pixelScale);
  const bool axisLine = arrows.InstantAxis && !IsZero(TArrowKind::InstantAxis, m, body);

  glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT |
               GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT | GL_POLYGON_STIPPLE_BIT);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_CULL_FACE);

  // What lies behind a cone stippled, the rest in full: tested against the scene's depth (a
  // little nearer, so that what starts on a surface counts as in front), never writing it.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDepthRange(0, 1 - kDepthBias);
  glPolygonStipple(Checkerboard());
  const double outline = kOutlinePixels * pixelScale;
  const double generatrix = m.SlantLength / static_cast<double>(m.DrawScale);
  for (const bool hidden : {true, false}) {
    glDepthFunc(hidden ? GL_GREATER : GL_LEQUAL);
    for (const bool dark : {true, false}) {
      const Pass pass{dark, outline, view.ToEye()};
      if (axisLine) {
        DrawAxisLine(StartOf(TArrowKind::InstantAxis, m, body), body.AngularVelocity, generatrix,
                     pass, pixelScale);
      }
    }
    if (hidden) {
      glEnable(GL_LINE_STIPPLE);
      glLineStipple(kHiddenStippleFactor * pixelScale, kHiddenStipplePattern);
      glEnable(GL_POLYGON_STIPPLE);
    }
    for (const bool dark : {true, false}) {
      for (const TPlacedArrow& arrow : shown) {
        DrawArrow(arrow, {dark, outline, view.ToEye()}, view.PixelsPerUnit(arrow.Start),
                  pixelScale);
      }
    }
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_STIPPLE);
  }
  glDisable(GL_DEPTH_TEST);
  // Labels blend their soft edges over the picture.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  for (const TPlacedArrow& arrow : shown) DrawLabel(arrow, arrows.LabelScale * pixelScale);

  glPopAttrib();
}

}  // namespace view
