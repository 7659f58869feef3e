// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis arrows read back from the frame buffer: with every option off the frame is
// the plain scene, pixel for pixel, and the GL state is as without arrows; with the arrows
// on, each colour lies along the projected vector from its projected start; a vector that is
// zero to the model's rounding, NaN or unscaled draws nothing; short arrows keep 20 pixels of
// the screen in enlarged pictures; labels stand apart inside the view where they are drawn;
// a head seen from behind keeps its colour.
#include <GL/glu.h>

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "model/body_kinematics.h"
#include "model/motion_model.h"
#include "model/run_analysis.h"
#include "shown_view.h"
#include "tests/contrast.h"
#include "view/analysis_arrows.h"
#include "view/scene_drawing.h"
#include "view/scene_view.h"
#include "view/window_projection.h"

namespace {

constexpr int kViewSize = 400;
constexpr float kFovY = 10;

using Vec3 = std::array<double, 3>;

using view::ColorOf;

// The last step of the default run.
constexpr double kRunEnd = 10.819999999999858;

bool Near(const QColor& c, const QColor& wanted) {
  return std::abs(c.red() - wanted.red()) <= 2 && std::abs(c.green() - wanted.green()) <= 2 &&
         std::abs(c.blue() - wanted.blue()) <= 2;
}

int Count(const QImage& image, const QColor& wanted) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += Near(image.pixelColor(x, y), wanted);
  }
  return count;
}

// The smallest rectangle that holds every pixel of the colour.
QRect Extent(const QImage& image, const QColor& wanted) {
  QRect extent;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (Near(image.pixelColor(x, y), wanted)) extent |= QRect(x, y, 1, 1);
    }
  }
  return extent;
}

// Whether a pixel within 2 of the image point (x down from the top) has the colour.
bool Around(const QImage& image, double x, double y, const QColor& wanted) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int px = qRound(x) + dx, py = qRound(y) + dy;
      if (image.valid(px, py) && Near(image.pixelColor(px, py), wanted)) return true;
    }
  }
  return false;
}

// The scene point on the image, worked out without GL: the camera turns (spin, then the
// turn against it), tilts, puts the eye 8 units away, then the perspective of kFovY.
QPointF OnImage(const view::TSceneFrame& v, Vec3 p) {
  const double deg = M_PI / 180;
  const double spin = (v.FSpinZ - v.FTurnY) * deg, tilt = v.FTiltX * deg;
  const double x1 = p[0] * std::cos(spin) - p[1] * std::sin(spin);
  const double y1 = p[0] * std::sin(spin) + p[1] * std::cos(spin);
  const double y2 = y1 * std::cos(tilt) - p[2] * std::sin(tilt);
  const double z2 = y1 * std::sin(tilt) + p[2] * std::cos(tilt) - 8;
  const double f = 1 / std::tan(kFovY / 2 * deg);
  const double half = kViewSize / 2.0;
  return {half * (1 + f * x1 / -z2), half * (1 - f * y2 / -z2)};
}

Vec3 Along(Vec3 start, Vec3 q, double length) {
  const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
  return {start[0] + length * q[0] / n, start[1] + length * q[1] / n, start[2] + length * q[2] / n};
}

// The state at time t of the default run with the chosen point (0 contact, 1 base centre,
// 2 surface at 60 %).
melovir::MotionModel StateAt(int point, double t) {
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  if (point == 1) melovir::PlaceBaseCenter(m);
  if (point == 2) melovir::PlaceSurfacePoint(m, 60);
  melovir::CreateTrajectory(m);
  melovir::EvaluateMotionAt(m, t);
  return m;
}

}  // namespace

class TestAnalysisArrows : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void optionsOffDrawTheSceneAlone();
  void vectorLiesAlongItsProjection_data();
  void vectorLiesAlongItsProjection();
  void vectorWithoutLengthIsAbsent_data();
  void vectorWithoutLengthIsAbsent();
  void restToldFromMotion_data();
  void restToldFromMotion();
  void arrowsStayInTheView_data();
  void arrowsStayInTheView();
  void shortArrowsStayVisible_data();
  void shortArrowsStayVisible();
  void labelsApartInsideTheView_data();
  void labelsApartInsideTheView();
  void labelsDrawnWhereLaidOut();
  void headKeepsItsColourFromBehind_data();
  void headKeepsItsColourFromBehind();
  void colorsStandOut();

 private:
  QImage frame(const melovir::MotionModel& m, const view::TSceneFrame& values);
  // The arrows laid out in a viewport of the given device pixels, LabelScale ratio.
  std::vector<view::TPlacedArrow> layout(const melovir::MotionModel& m, view::TSceneFrame values,
                                         QSize pixels, double ratio);

  std::unique_ptr<view::TSceneView> view_;
  GLUquadric* quadric_ = nullptr;
};

void TestAnalysisArrows::init() {
  ShowView(view_, kViewSize, kFovY);
  // The frame is read back and projected in logical pixels.
  QCOMPARE(view_->devicePixelRatio(), 1.0);
  quadric_ = gluNewQuadric();
}

void TestAnalysisArrows::cleanup() {
  gluDeleteQuadric(quadric_);
  quadric_ = nullptr;
  view_.reset();
  for (const QWindow* window : QGuiApplication::topLevelWindows()) QVERIFY(!window->isVisible());
}

// The frame of the state m holds, its body kinematics handed to the arrows.
QImage TestAnalysisArrows::frame(const melovir::MotionModel& m, const view::TSceneFrame& values) {
  if (!view_->BeginFrame()) return {};
  view::TSceneFrame shown = values;
  shown.Arrows.Kinematics = melovir::CalcBodyKinematics(m);
  view::DrawScene(m, shown, quadric_);
  QImage image(kViewSize, kViewSize, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kViewSize, kViewSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  view_->EndFrame();
  return image.mirrored();
}

std::vector<view::TPlacedArrow> TestAnalysisArrows::layout(const melovir::MotionModel& m,
                                                           view::TSceneFrame values, QSize pixels,
                                                           double ratio) {
  values.Arrows.LabelScale = ratio;
  if (!view_->MakeCurrent()) return {};
  glViewport(0, 0, pixels.width(), pixels.height());
  view::SetProjection(kFovY, static_cast<double>(pixels.width()) / pixels.height());
  view::PushCamera(values);
  const view::TWindowProjection projection;
  glPopMatrix();
  glViewport(0, 0, kViewSize, kViewSize);
  view::SetProjection(kFovY, 1.0);
  values.Arrows.Kinematics = melovir::CalcBodyKinematics(m);
  return view::LayOutArrows(m, values.Arrows, projection);
}

// The GL state one frame leaves for the next.
struct LeftState {
  GLfloat lineWidth = 0;
  GLfloat color[4] = {};
  GLboolean depthTest = false, lineSmooth = false, lineStipple = false, cullFace = false;
  GLint modelViewDepth = 0;
  GLdouble modelView[16] = {};
};

LeftState ReadState() {
  LeftState s;
  glGetFloatv(GL_LINE_WIDTH, &s.lineWidth);
  glGetFloatv(GL_CURRENT_COLOR, s.color);
  s.depthTest = glIsEnabled(GL_DEPTH_TEST);
  s.lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
  s.lineStipple = glIsEnabled(GL_LINE_STIPPLE);
  s.cullFace = glIsEnabled(GL_CULL_FACE);
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &s.modelViewDepth);
  glGetDoublev(GL_MODELVIEW_MATRIX, s.modelView);
  return s;
}

bool operator==(const LeftState& a, const LeftState& b) {
  return a.lineWidth == b.lineWidth && std::equal(a.color, a.color + 4, b.color) &&
         a.depthTest == b.depthTest && a.lineSmooth == b.lineSmooth &&
         a.lineStipple == b.lineStipple && a.cullFace == b.cullFace &&
         a.modelViewDepth == b.modelViewDepth &&
         std::equal(a.modelView, a.modelView + 16, b.modelView);
}

// Scales and arrows chosen but switched off change no pixel; a frame after one with every
// arrow is the frame before it, and leaves the same GL state.
void TestAnalysisArrows::optionsOffDrawTheSceneAlone() {
  const melovir::MotionModel m = StateAt(0, 1.3);
  view::TSceneFrame plain;
  frame(m, plain);  // the first frame of a context is drawn before the depth test is on
  const QImage first = frame(m, plain);
  const LeftState stateWithout = ReadState();

  view::TSceneFrame off = plain;
  off.Arrows.Scales = melovir::SampleRunScales(m);
  off.Arrows.AccelerationParts = true;  // dependent on PointVectors, which is off
  QCOMPARE(frame(m, off), first);

  view::TSceneFrame all = off;
  all.Arrows.PointVectors = all.Arrows.InstantAxis = true;
  const QImage withArrows = frame(m, all);
  QVERIFY(withArrows != first);
  QVERIFY(ReadState() == stateWithout);
  QCOMPARE(frame(m, plain), first);
}

void TestAnalysisArrows::vectorLiesAlongItsProjection_data() {
  QTest::addColumn<int>("point");
  QTest::addColumn<double>("time");
  QTest::addColumn<int>("quantity");  // 0 v, 1 a, 2 omega, 3 epsilon
  QTest::newRow("v-contact-point") << 0 << 8.3 << 0;
  QTest::newRow("v-base-centre") << 1 << 4.0 << 0;
  QTest::newRow("v-surface-point") << 2 << 9.5 << 0;
  QTest::newRow("a-surface-point") << 2 << 8.8 << 1;
  QTest::newRow("a-contact-point") << 0 << 10.5 << 1;
  QTest::newRow("omega-midway") << 0 << 5.0 << 2;
  QTest::newRow("omega-late") << 1 << 9.1 << 2;
  QTest::newRow("epsilon") << 0 << 5.5 << 3;
}

// The shaft of the arrow, from just past its start to where the head begins, has the
// arrow's colour on the image, for lengths on the run's one scale.
void TestAnalysisArrows::vectorLiesAlongItsProjection() {
  QFETCH(int, point);
  QFETCH(double, time);
  QFETCH(int, quantity);
  const melovir::MotionModel m = StateAt(point, time);
  const melovir::BodyKinematics body = melovir::CalcBodyKinematics(m);
  view::TSceneFrame values;
  values.Arrows.Scales = melovir::SampleRunScales(m);
  const auto& s = values.Arrows.Scales;
  const double scene = 1.0 / m.DrawScale;
  const Vec3 apex{0, 0, m.FixedHeight * scene};
  const Vec3 tracked{m.PosX * scene, m.PosY * scene, m.PosZ * scene};
  const auto v3 = [](const melovir::Vector3& q) { return Vec3{q.X, q.Y, q.Z}; };
  struct Arrow {
    Vec3 start, q;
    double magnitude, largest;
    QColor color;
  };
  const Arrow arrows[] = {
      {tracked, {m.VelX, m.VelY, m.VelZ}, m.VelModule, s.Speed, ColorOf(view::kVelocityColor)},
      {tracked,
       {m.AccX, m.AccY, m.AccZ},
       m.AccModule,
       s.Acceleration,
       ColorOf(view::kAccelerationColor)},
      {apex, v3(body.AngularVelocity), body.AngularSpeed, s.AngularSpeed,
       ColorOf(view::kAngularVelocityColor)},
      {apex, v3(body.AngularAcceleration), body.AngularAccelerationModule, s.AngularAcceleration,
       ColorOf(view::kAngularAccelerationColor)},
  };
  const Arrow& arrow = arrows[quantity];
  // Only the arrow's own group, so that no later arrow covers it.
  values.Arrows.PointVectors = quantity < 2;
  values.Arrows.InstantAxis = quantity >= 2;
  const QImage image = frame(m, values);

  const double length = arrow.magnitude / arrow.largest * m.SlantLength * scene;
  QVERIFY2(length > 0.1, qPrintable(QString::number(length)));
  // Shares the arrows keep where all are shortened to stay in the view.
  for (const double share : {0.2, 0.3, 0.4}) {
    const QPointF at = OnImage(values, Along(arrow.start, arrow.q, share * length));
    QVERIFY2(Around(image, at.x(), at.y(), arrow.color),
             qPrintable(QStringLiteral("share %1 at %2, %3").arg(share).arg(at.x()).arg(at.y())));
  }
  // The start is where the arrow's vector starts: its point or the apex.
  const QPointF start = OnImage(values, Along(arrow.start, arrow.q, 0.1 * length));
  QVERIFY(Around(image, start.x(), start.y(), arrow.color));
}

void TestAnalysisArrows::vectorWithoutLengthIsAbsent_data() {
  QTest::addColumn<double>("time");     // of the default run's contact point
  QTest::addColumn<QString>("scales");  // "moment", "run" or "none"
  QTest::addColumn<bool>("nan");        // a coefficient of the law made NaN
  QTest::addColumn<bool>("accelerationShown");
  // At the start the contact point lies on the instantaneous axis (and a is NaN: the law's
  // t^(n-2) at 0); fi = t + 3 t^2 reaches 2 pi, and it touches the fixed cone again. Its speed
  // is rounding noise of the model.
  const double contact = (-1 + std::sqrt(1 + 24 * M_PI)) / 6;
  QTest::newRow("v-at-the-start-to-the-moment") << 0.0 << "moment" << false << false;
  QTest::newRow("v-at-the-start-to-the-run") << 0.0 << "run" << false << false;
  QTest::newRow("v-at-an-instant-of-contact-to-the-moment") << contact << "moment" << false << true;
  QTest::newRow("v-at-an-instant-of-contact-to-the-run") << contact << "run" << false << true;
  QTest::newRow("nan-coefficient") << 1.3 << "run" << true << false;
  QTest::newRow("scales-zero") << contact << "none" << false << false;
}

// No arrow and no label, on either scale, while the point rests to the model's rounding.
void TestAnalysisArrows::vectorWithoutLengthIsAbsent() {
  QFETCH(double, time);
  QFETCH(QString, scales);
  QFETCH(bool, nan);
  QFETCH(bool, accelerationShown);
  melovir::MotionModel m = StateAt(0, time);
  if (!nan) QVERIFY2(m.VelModule < 1e-12, qPrintable(QString::number(m.VelModule)));
  if (nan) {
    m.CoefA = std::nan("");
    melovir::EvaluateMotionAt(m, time);
  }
  view::TSceneFrame values;
  values.Arrows.PointVectors = values.Arrows.AccelerationParts = true;
  if (scales == u"moment") values.Arrows.Scales = melovir::MomentScales(m);
  if (scales == u"run") values.Arrows.Scales = melovir::SampleRunScales(m);
  const QImage image = frame(m, values);
  QCOMPARE(Count(image, ColorOf(view::kVelocityColor)), 0);
  QCOMPARE(Count(image, ColorOf(view::kAccelerationColor)) > 0, accelerationShown);
  for (const view::TPlacedArrow& arrow : layout(m, values, {kViewSize, kViewSize}, 1)) {
    QVERIFY(arrow.Kind != view::TArrowKind::Velocity);
  }
}

void TestAnalysisArrows::restToldFromMotion_data() {
  QTest::addColumn<double>("time");
  QTest::addColumn<bool>("wholeRun");
  QTest::addColumn<bool>("moving");
  // A millionth of a time unit off an instant of rest the contact point moves at about
  // 10^-5, eight orders above the rounding noise of rest and a ten-millionth of the run's
  // largest speed.
  const double contact = (-1 + std::sqrt(1 + 24 * M_PI)) / 6;
  for (const bool wholeRun : {false, true}) {
    const char* scale = wholeRun ? "run" : "moment";
    QTest::addRow("at-the-start-to-the-%s", scale) << 0.0 << wholeRun << false;
    QTest::addRow("just-after-the-start-to-the-%s", scale) << 1e-6 << wholeRun << true;
    QTest::addRow("at-an-instant-of-contact-to-the-%s", scale) << contact << wholeRun << false;
    QTest::addRow("just-before-contact-to-the-%s", scale) << contact - 1e-6 << wholeRun << true;
  }
}

// The velocity arrow and its label are there exactly while the point moves.
void TestAnalysisArrows::restToldFromMotion() {
  QFETCH(double, time);
  QFETCH(bool, wholeRun);
  QFETCH(bool, moving);
  const melovir::MotionModel m = StateAt(0, time);
  QVERIFY2(moving ? m.VelModule > 1e-6 : m.VelModule < 1e-12,
           qPrintable(QString::number(m.VelModule)));
  view::TSceneFrame values;
  values.Arrows.PointVectors = true;
  values.Arrows.Scales = wholeRun ? melovir::SampleRunScales(m) : melovir::MomentScales(m);
  int velocityLabels = 0;
  for (const view::TPlacedArrow& arrow : layout(m, values, {kViewSize, kViewSize}, 1)) {
    velocityLabels += arrow.Kind == view::TArrowKind::Velocity && !arrow.Label.isEmpty();
  }
  QCOMPARE(velocityLabels, moving ? 1 : 0);
}

void TestAnalysisArrows::arrowsStayInTheView_data() {
  QTest::addColumn<double>("aspect");  // the view strip's width to height
  QTest::addColumn<double>("power");   // n of the spin law
  QTest::addColumn<double>("time");
  const std::pair<const char*, double> screens[] = {
      {"1920x1080", 1505.0 / 1000}, {"1024x768", 609.0 / 700}, {"150%-of-1920x1080", 865.0 / 600}};
  for (const auto& [screen, aspect] : screens) {
    QTest::addRow("%s-run-end", screen) << aspect << 2.0 << 10.82;
    QTest::addRow("%s-midway", screen) << aspect << 2.0 << 5.0;
    QTest::addRow("%s-early", screen) << aspect << 2.0 << 1.24;
    QTest::addRow("%s-uniform-spin", screen) << aspect << 1.0 << 7.3;
  }
}

// At the default view, with every arrow on and the run's scales, no arrow reaches the edge
// of a viewport of the view strip's shape; the arrows are there.
void TestAnalysisArrows::arrowsStayInTheView() {
  QFETCH(double, aspect);
  QFETCH(double, power);
  QFETCH(double, time);
  const int width = aspect >= 1 ? kViewSize : qRound(kViewSize * aspect);
  const int height = aspect >= 1 ? qRound(kViewSize / aspect) : kViewSize;
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  m.PowerN = power;
  melovir::CreateTrajectory(m);
  melovir::EvaluateMotionAt(m, time);
  view::TSceneFrame values;
  values.Arrows.PointVectors = values.Arrows.AccelerationParts = values.Arrows.InstantAxis = true;
  values.Arrows.Scales = melovir::SampleRunScales(m);
  values.Arrows.Kinematics = melovir::CalcBodyKinematics(m);

  QVERIFY(view_->BeginFrame());
  glViewport(0, 0, width, height);
  view::SetProjection(kFovY, static_cast<double>(width) / height);
  view::DrawScene(m, values, quadric_);
  QImage image(width, height, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  view_->EndFrame();
  glViewport(0, 0, kViewSize, kViewSize);
  view::SetProjection(kFovY, 1.0);

  const GLfloat(*const colors[])[3] = {
      &view::kVelocityColor,     &view::kAccelerationColor,       &view::kRotationalPartColor,
      &view::kAxipetalPartColor, &view::kAngularVelocityColor,    &view::kTransportPartColor,
      &view::kRelativePartColor, &view::kAngularAccelerationColor};
  int drawn = 0;
  for (const auto* rgb : colors) {
    const QColor color = ColorOf(*rgb);
    drawn += Count(image, color);
    for (int x = 0; x < width; ++x) {
      for (const int y : {0, 1, height - 2, height - 1}) {
        QVERIFY2(!Near(image.pixelColor(x, y), color), qPrintable(color.name()));
      }
    }
    for (int y = 0; y < height; ++y) {
      for (const int x : {0, 1, width - 2, width - 1}) {
        QVERIFY2(!Near(image.pixelColor(x, y), color), qPrintable(color.name()));
      }
    }
  }
  QVERIFY(drawn > 100);
}

void TestAnalysisArrows::shortArrowsStayVisible_data() {
  QTest::addColumn<double>("time");
  QTest::addColumn<bool>("wholeRun");
  QTest::addColumn<int>("pixelScale");  // device pixels to one of the screen's
  // Early in the default run |a| is below 1/50 of the run's largest.
  QTest::newRow("run-scale-at-0.6") << 0.6 << true << 1;
  QTest::newRow("run-scale-at-1.24") << 1.24 << true << 1;
  QTest::newRow("moment-scale-at-0.6") << 0.6 << false << 1;
  QTest::newRow("run-scale-at-0.6-twice-as-large") << 0.6 << true << 2;
  QTest::newRow("run-scale-at-0.6-four-times-as-large") << 0.6 << true << 4;
}

// An arrow of a nonzero vector is at least 20 pixels of the screen long, whatever its scale
// makes of it, in a picture of any size: its shaft, in the arrow's own colour (the head is
// shaded), spans at least 12 of them.
void TestAnalysisArrows::shortArrowsStayVisible() {
  QFETCH(double, time);
  QFETCH(bool, wholeRun);
  QFETCH(int, pixelScale);
  const melovir::MotionModel m = StateAt(0, time);
  view::TSceneFrame values;
  values.FViewWidth = values.ClientHeight = kViewSize;
  values.FovY = kFovY;
  values.Arrows.PointVectors = true;
  values.Arrows.Scales = wholeRun ? melovir::SampleRunScales(m) : melovir::MomentScales(m);
  values.Arrows.Kinematics = melovir::CalcBodyKinematics(m);
  if (wholeRun) QVERIFY(m.AccModule < 0.02 * values.Arrows.Scales.Acceleration);
  frame(m, values);  // the depth test on, as for every frame after the first
  const QImage image =
      pixelScale == 1 ? frame(m, values) : view_->FrameImage(m, values, pixelScale);
  QCOMPARE(image.size(), QSize(kViewSize, kViewSize) * pixelScale);
  for (const auto* rgb : {&view::kVelocityColor, &view::kAccelerationColor}) {
    const QRect extent = Extent(image, ColorOf(*rgb));
    QVERIFY(!extent.isEmpty());
    const double shaft = std::hypot(extent.width(), extent.height());
    QVERIFY2(shaft >= 12 * pixelScale, qPrintable(QString::number(shaft)));
  }
}

void TestAnalysisArrows::labelsApartInsideTheView_data() {
  QTest::addColumn<QSize>("pixels");  // the view's device pixels
  QTest::addColumn<double>("ratio");  // device pixels per logical pixel
  QTest::addColumn<double>("time");
  QTest::addColumn<bool>("wholeRun");
  QTest::addColumn<bool>("edgeOn");   // seen along the plane of e_z and the cone's axis
  QTest::addColumn<double>("strip");  // the view window's width over the viewport's
  const struct {
    const char* name;
    QSize pixels;
    double ratio;
  } screens[] = {{"1920x1080", {1505, 1000}, 1},
                 {"1024x768", {609, 700}, 1},
                 {"150%-of-1920x1080", {1298, 900}, 1.5},
                 {"small-view", {400, 400}, 1}};
  for (const auto& screen : screens) {
    for (const double time : {0.0, 0.6, 1.25, 1.89, kRunEnd}) {
      for (const bool wholeRun : {false, true}) {
        QTest::addRow("%s-at-%g-to-the-%s", screen.name, time, wholeRun ? "run" : "moment")
            << screen.pixels << screen.ratio << time << wholeRun << false << 1.0;
      }
    }
    for (const double time : {0.6, 5.0}) {
      QTest::addRow("%s-at-%g-omega-and-its-parts-in-one-line", screen.name, time)
          << screen.pixels << screen.ratio << time << false << true << 1.0;
    }
    // The window made narrower after the view's width was taken: the strip clips the viewport.
    for (const double time : {1.89, kRunEnd}) {
      QTest::addRow("%s-at-%g-in-a-narrower-strip", screen.name, time)
          << screen.pixels << screen.ratio << time << false << false << 0.6;
    }
  }
}

// With every arrow on, each arrow's label is shown, wholly inside the part of the viewport
// that the view window shows and off the legend in its lower left corner, and no two labels
// share a pixel.
void TestAnalysisArrows::labelsApartInsideTheView() {
  QFETCH(QSize, pixels);
  QFETCH(double, ratio);
  QFETCH(double, time);
  QFETCH(bool, wholeRun);
  QFETCH(bool, edgeOn);
  QFETCH(double, strip);
  const melovir::MotionModel m = StateAt(0, time);
  view::TSceneFrame values;
  values.Arrows.PointVectors = values.Arrows.AccelerationParts = values.Arrows.InstantAxis = true;
  values.Arrows.Scales = wholeRun ? melovir::SampleRunScales(m) : melovir::MomentScales(m);
  const QSize window(qRound(pixels.width() * strip / ratio), qRound(pixels.height() / ratio));
  const QRect legend(8, 8, 260, 154);  // logical pixels from the lower left corner, y up
  values.Arrows.ViewSize = window;
  values.Arrows.Covered = legend;
  if (edgeOn) {
    // The eye level with the apex in the plane of the vertical and the cone's axis: omega,
    // psi' e_z and fi' k lie along one line of the picture.
    values.FTiltX = -90;
    values.FSpinZ = static_cast<float>(90 - m.PsiDeg);
  }
  const std::vector<view::TPlacedArrow> arrows = layout(m, values, pixels, ratio);
  QVERIFY(arrows.size() >= 3);
  const auto device = [ratio](int logical) { return qRound(logical * ratio); };
  const QRect view =
      QRect(QPoint(0, 0), pixels) & QRect(0, 0, device(window.width()), device(window.height()));
  const QRect covered(device(legend.x()), device(legend.y()), device(legend.width()),
                      device(legend.height()));
  int labels = 0;
  for (std::size_t k = 0; k < arrows.size(); ++k) {
    const QRect label = arrows[k].Label;
    const char* name = view::InfoOf(arrows[k].Kind).Label;
    // A narrower strip may hide an arrow's tip, and its label with it.
    if (label.isEmpty() && strip < 1) continue;
    ++labels;
    QVERIFY2(!label.isEmpty(), name);
    QVERIFY2(view.contains(label), name);
    QVERIFY2(!label.intersects(covered), name);
    for (std::size_t j = 0; j < k; ++j) {
      QVERIFY2(!label.intersects(arrows[j].Label),
               qPrintable(QStringLiteral("%1 on %2")
                              .arg(QString::fromUtf8(name),
                                   QString::fromUtf8(view::InfoOf(arrows[j].Kind).Label))));
    }
  }
  QVERIFY(labels >= 3);
}

// Each label's image is in the frame where the layout puts it: every opaque pixel of it.
void TestAnalysisArrows::labelsDrawnWhereLaidOut() {
  const melovir::MotionModel m = StateAt(0, 1.89);
  view::TSceneFrame values;
  values.Arrows.PointVectors = values.Arrows.AccelerationParts = values.Arrows.InstantAxis = true;
  values.Arrows.Scales = melovir::MomentScales(m);
  frame(m, values);
  const QImage image = frame(m, values);
  int compared = 0;
  for (const view::TPlacedArrow& arrow : layout(m, values, {kViewSize, kViewSize}, 1)) {
    const QImage& label = view::LabelImage(arrow.Kind, 1);
    QCOMPARE(label.size(), arrow.Label.size());
    for (int y = 0; y < label.height(); ++y) {
      for (int x = 0; x < label.width(); ++x) {
        const QColor drawn = label.pixelColor(x, y);
        if (drawn.alpha() != 255) continue;
        const QPoint at(arrow.Label.x() + x, kViewSize - 1 - (arrow.Label.y() + y));
        QCOMPARE(image.pixelColor(at).rgb(), drawn.rgb());
        ++compared;
      }
    }
  }
  QVERIFY(compared > 100);
}

void TestAnalysisArrows::headKeepsItsColourFromBehind_data() {
  QTest::addColumn<double>("time");
  QTest::newRow("early") << 0.6;
  QTest::newRow("midway") << 5.0;
  QTest::newRow("late") << 9.1;
}

// Seen straight from behind, an arrow shows the base of its head in the arrow's own colour,
// not a darker one.
void TestAnalysisArrows::headKeepsItsColourFromBehind() {
  QFETCH(double, time);
  const melovir::MotionModel m = StateAt(0, time);
  view::TSceneFrame values;
  values.Arrows.PointVectors = true;
  values.Arrows.Scales = melovir::MomentScales(m);
  values.Arrows.Kinematics = melovir::CalcBodyKinematics(m);
  // The eye looks along a: the camera's third row, the direction to the eye, is -a / |a|.
  const double n = m.AccModule;
  const Vec3 toEye{-m.AccX / n, -m.AccY / n, -m.AccZ / n};
  const double tilt = std::acos(toEye[2]);
  const double spin = std::atan2(toEye[0], toEye[1]);
  values.FTiltX = static_cast<float>(tilt * 180 / M_PI);
  values.FSpinZ = static_cast<float>(spin * 180 / M_PI);

  QVERIFY(view_->BeginFrame());
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  view::PushCamera(values);
  view::DrawAnalysisArrows(m, values.Arrows);
  glPopMatrix();
  QImage image(kViewSize, kViewSize, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kViewSize, kViewSize, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  view_->EndFrame();
  image = image.mirrored();

  // The head's tip, at the middle of its base as the eye sees it: the pixels around it.
  const std::vector<view::TPlacedArrow> arrows = layout(m, values, {kViewSize, kViewSize}, 1);
  const auto a = std::find_if(arrows.begin(), arrows.end(), [](const view::TPlacedArrow& arrow) {
    return arrow.Kind == view::TArrowKind::Acceleration;
  });
  QVERIFY(a != arrows.end());
  const melovir::Vector3 tip = a->Start + a->Span;
  const QPoint middle = OnImage(values, {tip.X, tip.Y, tip.Z}).toPoint();
  const QColor color = ColorOf(view::kAccelerationColor);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const QColor seen = image.pixelColor(middle + QPoint(dx, dy));
      QVERIFY2(Near(seen, color), qPrintable(seen.name() + u" for "_qs + color.name()));
    }
  }
}

double Contrast(const float (&a)[3], const float (&b)[3]) {
  return contrast::Ratio(ColorOf(a), ColorOf(b));
}

// Each arrow is readable: its outline at least 3:1 against the background and both cones, its
// colour at least 3:1 against its outline, and every two arrows' colours apart.
void TestAnalysisArrows::colorsStandOut() {
  constexpr float kWhite[3] = {1, 1, 1};
  for (const auto* behind : {&kWhite, &view::kFixedConeColor, &view::kMovingConeColor}) {
    QVERIFY2(Contrast(view::kArrowOutlineColor, *behind) >= 3,
             qPrintable(QString::number(Contrast(view::kArrowOutlineColor, *behind))));
  }
  const float(*const colors[])[3] = {
      &view::kVelocityColor,      &view::kAccelerationColor, &view::kRotationalPartColor,
      &view::kAxipetalPartColor,  &view::kInstantAxisColor,  &view::kAngularVelocityColor,
      &view::kTransportPartColor, &view::kRelativePartColor, &view::kAngularAccelerationColor};
  for (const auto* color : colors) {
    QVERIFY2(Contrast(*color, view::kArrowOutlineColor) >= 3, qPrintable(ColorOf(*color).name()));
    for (const auto* other : colors) {
      if (other == color) continue;
      const double apart = std::abs((*color)[0] - (*other)[0]) +
                           std::abs((*color)[1] - (*other)[1]) +
                           std::abs((*color)[2] - (*other)[2]);
      QVERIFY2(apart >= 0.4, qPrintable(ColorOf(*color).name() + ColorOf(*other).name()));
    }
  }
}

QTEST_MAIN(TestAnalysisArrows)
#include "test_analysis_arrows.moc"
