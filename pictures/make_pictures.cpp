// SPDX-License-Identifier: GPL-3.0-or-later
// make-pictures: draws the program's pictures into a folder: the axis legend of the main
// window, the task illustration and its reduced copy, and the 16-colour program icon (PNG
// and Windows .ico, with its other sizes made from the 32x32 picture). The scene is computed
// with the motion model itself.
//
//   make-pictures <folder>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

#include "model/motion_model.h"
#include "pictures/icon_file.h"
#include "pictures/scene_raster.h"
#include "view/scene_description.h"

namespace {

using melovir::Vector3;

using view::ColorOf;

constexpr int kSlices = 96;

// How strongly a surface's colour follows its turn to the light.
struct Lighting {
  double ambient;
  double diffuse;
};
constexpr Lighting kSoftLight{0.72, 0.38};

// A flat colour lit from the upper left, so the round surfaces read as round.
QColor Shade(QColor color, Vector3 viewNormal, Lighting lighting) {
  const Vector3 light = pictures::Normalized({-0.45, 0.55, -0.7});
  const double lit =
      lighting.ambient +
      lighting.diffuse * std::abs(melovir::Dot(pictures::Normalized(viewNormal), light));
  const auto channel = [lit](float c) { return static_cast<float>(std::min(1.0, c * lit)); };
  return QColor::fromRgbF(channel(color.redF()), channel(color.greenF()), channel(color.blueF()));
}

// A cone of the given base radius and height in its own frame (base centre at the origin,
// apex on +z), placed in the world by pose; with a base disc when closed.
void AddCone(pictures::Scene& scene, const pictures::Camera& camera, double radius, double height,
             QColor color, Lighting lighting, const std::function<Vector3(Vector3)>& pose,
             bool closed) {
  const Vector3 apex = pose({0, 0, height});
  const Vector3 centre = pose({0, 0, 0});
  const auto rim = [&](int i) {
    const double angle = 2 * std::numbers::pi * i / kSlices;
    return pose({radius * std::cos(angle), radius * std::sin(angle), 0});
  };
  const auto viewNormal = [&](Vector3 a, Vector3 b, Vector3 c) {
    return melovir::Cross(camera.View(b) - camera.View(a), camera.View(c) - camera.View(a));
  };
  for (int i = 0; i < kSlices; ++i) {
    const Vector3 a = rim(i), b = rim(i + 1);
    scene.triangles.push_back({a, b, apex, Shade(color, viewNormal(a, b, apex), lighting)});
    if (closed) {
      scene.triangles.push_back(
          {a, b, centre, Shade(color.darker(108), viewNormal(a, b, centre), lighting)});
    }
  }
}

void AddBothCones(pictures::Scene& scene, const pictures::Camera& camera,
                  const melovir::MotionModel& m, Lighting lighting) {
  AddCone(
      scene, camera, m.DrawFixedRadius, m.DrawFixedHeight, ColorOf(view::kFixedConeColor), lighting,
      [](Vector3 v) { return v; }, false);
  const view::TMovingConePlacement placement = view::MovingConePlacement(m);
  AddCone(
      scene, camera, m.DrawBaseRadius, m.DrawConeHeight, ColorOf(view::kMovingConeColor), lighting,
      [&placement](Vector3 v) { return placement.Place(v); }, true);
}

Vector3 Point(const std::array<float, 3>& p) { return {p[0], p[1], p[2]}; }

// The three axes with the program's arrowheads; returns the length of an axis.
double AddAxes(pictures::Scene& scene, const melovir::MotionModel& m, double width) {
  for (const view::TAxisStroke& stroke : view::AxisStrokes(m)) {
    scene.lines.push_back({Point(stroke.From), Point(stroke.To), width, ColorOf(*stroke.Color)});
  }
  return view::AxisLength(m);
}

// The red line from the moving cone's apex to the tracked point.
void AddApexLine(pictures::Scene& scene, const melovir::MotionModel& m, double width) {
  const view::TMovingConePlacement placement = view::MovingConePlacement(m);
  const auto line = view::ApexLine(m);
  scene.lines.push_back({placement.Place(Point(line[0])), placement.Place(Point(line[1])), width,
                         ColorOf(view::kTrajectoryColor)});
}

// The recorded path as a red line with a dot at every step.
void AddTrajectory(pictures::Scene& scene, const melovir::MotionModel& m, double width,
                   double dotRadius) {
  const auto entry = [&m](int k) {
    const melovir::TPoint3 p = melovir::TrajectoryEntry(m, k);
    return Vector3{p.X, p.Y, p.Z};
  };
  for (int k = 1; k + 1 < m.TrajCount(); ++k) {
    scene.lines.push_back({entry(k), entry(k + 1), width, ColorOf(view::kTrajectoryColor)});
  }
  for (int k = 0; k < m.TrajCount(); ++k) {
    scene.dots.push_back({entry(k), dotRadius, ColorOf(view::kTrajectoryColor)});
  }
}

// The default model, run until the moving cone has gone 1.8 times round the fixed one.
melovir::MotionModel RunDefaultModel() {
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  melovir::CreateTrajectory(m);
  while (m.Psi < 3.6 * std::numbers::pi) melovir::StepMotion(m);
  return m;
}

// Axis names: x and y just beyond their arrowheads, z to the right of its arrowhead.
void DrawAxisNames(QImage& picture, const pictures::Projection& projection, double axis,
                   int pixels) {
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(pixels);
  font.setItalic(true);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const double beyond = 1.12 * axis;
  const auto name = [&painter](QPointF at, const char* text) {
    painter.drawText(QRectF(at.x() - 10, at.y() - 10, 20, 20), Qt::AlignCenter,
                     QString::fromLatin1(text));
  };
  name(projection.ToPicturePoint({beyond, 0, 0}), "x");
  name(projection.ToPicturePoint({0, beyond, 0}), "y");
  name(projection.ToPicturePoint({0, 0, axis}) + QPointF(11, 3), "z");
}

// Sizes of the task illustration; the reduced copy is drawn afresh with thinner strokes
// and no axis names, so that it stays crisp.
struct IllustrationStyle {
  int width, height;
  double margin;
  double axisWidth, lineWidth, dotRadius;  // output pixels
  int namePixels;                          // height of the axis names; 0 for none
};
constexpr IllustrationStyle kIllustration{260, 300, 20, 2.2, 1.1, 1.5, 14};
constexpr IllustrationStyle kReducedIllustration{100, 115, 6, 1.4, 0.8, 0.8, 0};

QImage MakeIllustration(const IllustrationStyle& style) {
  const melovir::MotionModel m = RunDefaultModel();
  const pictures::Camera camera{200, -62};
  pictures::Scene scene;
  const double axis = AddAxes(scene, m, style.axisWidth);
  AddTrajectory(scene, m, style.lineWidth, style.dotRadius);
  AddApexLine(scene, m, style.lineWidth);
  AddBothCones(scene, camera, m, kSoftLight);
  const pictures::Projection projection(camera, scene, style.width, style.height, style.margin);
  QImage picture = pictures::Rasterize(scene, projection, style.width, style.height, Qt::white, 4);
  if (style.namePixels > 0) DrawAxisNames(picture, projection, axis, style.namePixels);
  return picture;
}

// Three thin arrows pointing right, one above the other, each followed by its axis name.
QImage MakeLegend() {
  QImage legend(157, 40, QImage::Format_ARGB32);
  legend.fill(view::kLegendBackground);
  QPainter painter(&legend);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  painter.setFont(font);
  const struct {
    QColor color;
    const char* name;
  } rows[] = {{ColorOf(view::kAxisXColor), "ось X"},
              {ColorOf(view::kAxisYColor), "ось Y"},
              {ColorOf(view::kAxisZColor), "ось Z"}};
  for (int row = 0; row < 3; ++row) {
    const double y = 7.5 + 12 * row;
    painter.setPen(QPen(rows[row].color, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawLine(QPointF(6, y), QPointF(50, y));
    QPainterPath head;
    head.moveTo(44, y - 3.5);
    head.lineTo(51, y);
    head.lineTo(44, y + 3.5);
    painter.drawPath(head);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(60, y - 6, 95, 12), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromUtf8(rows[row].name));
  }
  return legend;
}

// Opaque pixels at the edge of the figure turn black, as the outline of a classic icon.
void OutlineSilhouette(QImage& icon) {
  const QImage source = icon;
  const auto transparent = [&source](int x, int y) {
    return !source.rect().contains(x, y) || qAlpha(source.pixel(x, y)) == 0;
  };
  for (int y = 0; y < source.height(); ++y) {
    for (int x = 0; x < source.width(); ++x) {
      if (transparent(x, y)) continue;
      if (transparent(x - 1, y) || transparent(x + 1, y) || transparent(x, y - 1) ||
          transparent(x, y + 1)) {
        icon.setPixel(x, y, qRgb(0, 0, 0));
      }
    }
  }
}

// The two cones and the red line to the tracked point, steeper than the defaults so that
// they fill the square, on a transparent ground; reduced to the 16 VGA colours and outlined.
QImage MakeIcon() {
  constexpr int size = 32;
  constexpr Lighting kStrongLight{0.4, 1.0};
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  melovir::SetSlope(m, 70);
  melovir::SetHalfAngle(m, 15);
  m.FiDeg = 90;
  m.PsiDeg = 160;
  const pictures::Camera camera{0, -78};
  pictures::Scene scene;
  AddBothCones(scene, camera, m, kStrongLight);
  AddApexLine(scene, m, 1.0);
  const pictures::Projection projection(camera, scene, size, size, 0.5);
  QImage icon = pictures::ReduceToVgaPalette(
      pictures::Rasterize(scene, projection, size, size, Qt::transparent, 8));
  OutlineSilhouette(icon);
  return icon;
}

bool Save(const QImage& picture, const QString& path) {
  if (picture.save(path, "PNG")) return true;
  std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(path));
  return false;
}

bool SaveBytes(const QByteArray& bytes, const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
  std::fprintf(stderr, "make-pictures: cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-pictures <folder>\n");
    return 2;
  }
  // Text needs a GUI application, but never a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');

  const QImage icon = MakeIcon();
  bool written =
      Save(MakeLegend(), folder + QStringLiteral("legend.png")) &&
      Save(MakeIllustration(kIllustration), folder + QStringLiteral("illustration.png")) &&
      Save(MakeIllustration(kReducedIllustration),
           folder + QStringLiteral("illustration_small.png")) &&
      Save(icon, folder + QStringLiteral("melovir_icon.png"));
  // The .ico holds every size, smallest first.
  QList<QImage> sizes = {icon};
  for (int size : pictures::kExtraIconSizes) {
    QImage sized = pictures::IconAtSize(icon, size);
    if (size % icon.width() != 0) OutlineSilhouette(sized);
    written = written && Save(sized, folder + QStringLiteral("melovir_icon_%1.png").arg(size));
    sizes.append(sized);
  }
  std::sort(sizes.begin(), sizes.end(),
            [](const QImage& l, const QImage& r) { return l.width() < r.width(); });
  written =
      written && SaveBytes(pictures::IcoFile16(sizes), folder + QStringLiteral("melovir.ico"));
  return written ? 0 : 1;
}
