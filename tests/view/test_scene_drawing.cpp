// SPDX-License-Identifier: GPL-3.0-or-later
// The scene of the 3D view, read back from the frame buffer and through GL feedback: white
// background, axes, trajectory, the two cone colours, the moving cone's apex held on the
// fixed cone's apex, and the GL state a frame leaves for the next.
#include <GL/glu.h>

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <vector>

#include "model/motion_model.h"
#include "model/run_analysis.h"
#include "shown_view.h"
#include "view/offscreen_buffer.h"
#include "view/path_layer.h"
#include "view/scene_drawing.h"
#include "view/scene_view.h"

namespace {

constexpr int kViewSize = 400;
// A slice long enough for any backdrop of these tests: redrawn in one go.
constexpr std::chrono::hours kOneGo{1};

using Vec3 = std::array<double, 3>;

bool SameColor(const QColor& c, const QColor& wanted, int tolerance = 2) {
  return std::abs(c.red() - wanted.red()) <= tolerance &&
         std::abs(c.green() - wanted.green()) <= tolerance &&
         std::abs(c.blue() - wanted.blue()) <= tolerance;
}

using view::ColorOf;

int CountColor(const QImage& image, const QColor& wanted) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += SameColor(image.pixelColor(x, y), wanted);
  }
  return count;
}

// Whether any pixel within radius of (x, y) in GL window coordinates has the colour.
bool ColorNear(const QImage& image, Vec3 window, const QColor& wanted, int radius = 1) {
  const int cx = qRound(window[0]);
  const int cy = image.height() - 1 - qRound(window[1]);
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if (image.valid(x, y) && SameColor(image.pixelColor(x, y), wanted)) return true;
    }
  }
  return false;
}

// The scene's camera, computed apart from the drawing: eye translation, tilt, spin.
Vec3 Project(const view::TSceneFrame& values, Vec3 scene) {
  glPushMatrix();
  glRotatef(values.FTiltX, 1, 0, 0);
  glRotatef(values.FSpinZ, 0, 0, 1);
  glRotatef(-values.FTurnY, 0, 0, 1);
  GLdouble modelView[16];
  GLdouble projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glPopMatrix();
  Vec3 window{};
  gluProject(scene[0], scene[1], scene[2], modelView, projection, viewport, &window[0], &window[1],
             &window[2]);
  return window;
}

// The vertices of the first line primitive in a feedback buffer of GL_3D entries.
std::array<Vec3, 2> FirstLine(const std::vector<GLfloat>& feedback, GLint used) {
  for (GLint k = 0; k + 6 < used; ++k) {
    const GLfloat token = feedback[static_cast<std::size_t>(k)];
    if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      const auto at = [&](int i) { return double(feedback[static_cast<std::size_t>(k + 1 + i)]); };
      return {{{at(0), at(1), at(2)}, {at(3), at(4), at(5)}}};
    }
  }
  return {};
}

double Distance2D(Vec3 a, Vec3 b) { return std::hypot(a[0] - b[0], a[1] - b[1]); }

// Whether image has the colour within one pixel of (x, y) (the 3 by 3 square).
bool WithinAPixel(const QImage& image, int x, int y, QRgb wanted) {
  for (int v = y - 1; v <= y + 1; ++v) {
    for (int u = x - 1; u <= x + 1; ++u) {
      if (image.valid(u, v) && image.pixel(u, v) == wanted) return true;
    }
  }
  return false;
}

// Pixels of a whose colour b has nowhere within one pixel of them.
int FartherThanAPixel(const QImage& a, const QImage& b) {
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += !WithinAPixel(b, x, y, a.pixel(x, y));
  }
  return count;
}

}  // namespace

class TestSceneDrawing : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void backgroundAndAxes();
  void coneColours();
  void trajectoryInRed_data();
  void trajectoryInRed();
  void movingApexOnFixedApex_data();
  void movingApexOnFixedApex();
  void axisLength_data();
  void axisLength();
  void stateLeftForNextFrame_data();
  void stateLeftForNextFrame();
  void enlargedFrameScalesWidths_data();
  void enlargedFrameScalesWidths();
  void longPathAsDrawnWhole_data();
  void longPathAsDrawnWhole();
  void layeredFramesAsDrawnWhole_data();
  void layeredFramesAsDrawnWhole();
  void previewAddsNoPixels_data();
  void previewAddsNoPixels();
  void previewSendsEveryStrideth_data();
  void previewSendsEveryStrideth();
  void slicedRedrawAsDrawnInOneGo_data();
  void slicedRedrawAsDrawnInOneGo();
  void changeDuringSlicedRedraw_data();
  void changeDuringSlicedRedraw();

 private:
  // Draws one frame and reads it back before presenting it.
  QImage frame(std::int64_t wholePathEntries = view::kWholePathEntries,
               view::TLongPath longPath = view::TLongPath::Reduced);
  // The main window's view of the scene (its field, the whole view as the viewport) with a
  // run of the given entries stepped by timeStep, after a first frame, which turns the depth
  // test on as for every frame after it.
  void showRun(int entries, double timeStep);
  // The same with the data row's entries, timeStep, points and lines drawn or not.
  void showRowsRun();
  // The frame as the view's kept backdrop draws it, as the window shows it.
  QImage layeredFrame();
  // The same of another layer, and what that layer did (the picture counts only when Drawn).
  QImage layeredFrame(view::TPathLayer& layer, view::TPathLayer::TOutcome* outcome);
  // Slices of the layer's redraw until it is finished or given up; how many were made.
  int finishRedraw(view::TPathLayer& layer);
  // The frame with the whole path, drawn offscreen as the kept backdrop is.
  QImage wholeOffscreenFrame();
  // The picture of a draw into the view's back buffer, presented after.
  template <typename Draw>
  QImage drawn(Draw draw);
  // Records the vertices sent by draw, in window coordinates, without drawing.
  template <typename Draw>
  std::vector<GLfloat> feedback(Draw draw, GLint* used);

  std::unique_ptr<view::TSceneView> view_;
  view::TPathLayer layer_{kOneGo};
  GLUquadric* quadric_ = nullptr;
  melovir::MotionModel model_;
  view::TSceneFrame values_;
};

void TestSceneDrawing::init() {
  ShowView(view_, kViewSize, 10);
  if (QTest::currentTestFailed()) return;
  quadric_ = gluNewQuadric();
  model_ = melovir::MotionModel{};
  melovir::SetDefaults(model_);
  melovir::CreateTrajectory(model_);
  values_ = view::TSceneFrame{};
}

void TestSceneDrawing::cleanup() {
  gluDeleteQuadric(quadric_);
  quadric_ = nullptr;
  if (view_ && view_->MakeCurrent()) layer_.Release();
  view_.reset();
  for (const QWindow* window : QGuiApplication::topLevelWindows()) QVERIFY(!window->isVisible());
}

QImage TestSceneDrawing::frame(std::int64_t wholePathEntries, view::TLongPath longPath) {
  return drawn([&] { view::DrawScene(model_, values_, quadric_, 1, wholePathEntries, longPath); });
}

void TestSceneDrawing::showRun(int entries, double timeStep) {
  values_.FViewWidth = values_.ClientHeight = kViewSize;
  values_.FovY = 10;
  model_.TimeStep = timeStep;
  model_.Duration = 1e9;
  while (model_.TrajCount() < entries) melovir::StepMotion(model_);
  frame();
}

void TestSceneDrawing::showRowsRun() {
  QFETCH(int, entries);
  QFETCH(double, timeStep);
  QFETCH(bool, points);
  QFETCH(bool, lines);
  values_.DrawPoints = points;
  values_.DrawLines = lines;
  showRun(entries, timeStep);
}

QImage TestSceneDrawing::layeredFrame() {
  view::TPathLayer::TOutcome outcome{};
  const QImage image = layeredFrame(layer_, &outcome);
  [&] { QCOMPARE(outcome, view::TPathLayer::TOutcome::Drawn); }();
  return image;
}

QImage TestSceneDrawing::layeredFrame(view::TPathLayer& layer,
                                      view::TPathLayer::TOutcome* outcome) {
  const QSize size = view_->size() * view_->devicePixelRatio();
  return drawn([&] {
           *outcome = layer.DrawFrame(model_, values_, quadric_, view_->devicePixelRatio(), size);
         })
      .convertToFormat(QImage::Format_RGB32);
}

int TestSceneDrawing::finishRedraw(view::TPathLayer& layer) {
  view_->MakeCurrent();
  int slices = 0;
  while (layer.Redrawing()) {
    ++slices;
    if (layer.Continue(model_, values_, view_->devicePixelRatio())) break;
  }
  return slices;
}

QImage TestSceneDrawing::wholeOffscreenFrame() {
  const QSize size = view_->size() * view_->devicePixelRatio();
  return drawn([&] {
           view::TOffscreenBuffer target(size);
           QVERIFY(target.IsValid());
           target.Bind();
           view::SetView(values_, view_->devicePixelRatio());
           view::DrawScene(model_, values_, quadric_, 1, std::numeric_limits<std::int64_t>::max());
           target.CopyTo(nullptr, GL_COLOR_BUFFER_BIT);
         })
      .convertToFormat(QImage::Format_RGB32);
}

template <typename Draw>
QImage TestSceneDrawing::drawn(Draw draw) {
  if (!view_->BeginFrame()) return {};
  draw();
  const QSize size = view_->size() * view_->devicePixelRatio();
  QImage image(size, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  view_->EndFrame();
  return image.mirrored();
}

template <typename Draw>
std::vector<GLfloat> TestSceneDrawing::feedback(Draw draw, GLint* used) {
  std::vector<GLfloat> buffer(200000);
  view_->MakeCurrent();
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  *used = glRenderMode(GL_RENDER);
  return buffer;
}

// White behind everything; the blue z axis shows above the common apex, where no cone is.
void TestSceneDrawing::backgroundAndAxes() {
  frame();
  const QImage image = frame();  // the second frame is depth-tested throughout
  QVERIFY(SameColor(image.pixelColor(1, 1), Qt::white));
  QVERIFY(SameColor(image.pixelColor(image.width() - 2, image.height() - 2), Qt::white));
  const double apex = model_.DrawFixedHeight;
  const double axisEnd = 1.3 * apex;
  QVERIFY(ColorNear(image, Project(values_, {0, 0, (apex + axisEnd) / 2}), Qt::blue));
  QVERIFY(ColorNear(image, Project(values_, {0.85 * axisEnd, 0, 0}), Qt::yellow));
}

// Each cone in its one flat colour, the fixed one dark, the moving one light.
void TestSceneDrawing::coneColours() {
  frame();
  const QImage atStart = frame();
  // Inside the fixed cone on the side facing the eye (the moving cone starts on the far
  // side): the pixel shows the fixed cone's near surface.
  const double spin = values_.FSpinZ * M_PI / 180;
  const double r = 0.5 * model_.DrawFixedRadius;
  QVERIFY(ColorNear(
      atStart,
      Project(values_, {-r * std::sin(spin), -r * std::cos(spin), 0.25 * model_.DrawFixedHeight}),
      ColorOf(view::kFixedConeColor)));
  QCOMPARE(ColorOf(view::kFixedConeColor).name(), QStringLiteral("#306e8c"));

  for (int k = 0; k < 30; ++k) melovir::StepMotion(model_);
  const QImage image = frame();
  QVERIFY(CountColor(image, ColorOf(view::kFixedConeColor)) > 2000);
  QVERIFY(CountColor(image, ColorOf(view::kMovingConeColor)) > 1000);
}

void TestSceneDrawing::trajectoryInRed_data() {
  QTest::addColumn<bool>("points");
  QTest::addColumn<bool>("lines");
  QTest::newRow("points-and-lines") << true << true;
  QTest::newRow("points-only") << true << false;
  QTest::newRow("lines-only") << false << true;
}

// After some steps the path adds red pixels over the frame without it; a frame right after
// the start has only entry 0 as a point and no polyline.
void TestSceneDrawing::trajectoryInRed() {
  QFETCH(bool, points);
  QFETCH(bool, lines);
  values_.DrawPoints = false;
  values_.DrawLines = false;
  const int atStartWithout = CountColor(frame(), Qt::red);
  values_.DrawPoints = points;
  values_.DrawLines = lines;
  const int atStart = CountColor(frame(), Qt::red);
  QVERIFY(atStart - atStartWithout < 40);

  for (int k = 0; k < 80; ++k) melovir::StepMotion(model_);
  const int with = CountColor(frame(), Qt::red);
  values_.DrawPoints = false;
  values_.DrawLines = false;
  const int without = CountColor(frame(), Qt::red);
  QVERIFY2(with > without + 100, qPrintable(QStringLiteral("%1 %2").arg(with).arg(without)));
}

void TestSceneDrawing::movingApexOnFixedApex_data() {
  QTest::addColumn<int>("steps");
  QTest::addColumn<double>("halfAngle");
  QTest::addColumn<double>("slope");
  QTest::addColumn<float>("spinZ");

  QTest::newRow("start") << 0 << 20.0 << 50.0 << 220.f;
  QTest::newRow("after-one-step") << 1 << 20.0 << 50.0 << 220.f;
  QTest::newRow("after-300-steps") << 300 << 20.0 << 50.0 << 220.f;
  QTest::newRow("wide-moving-cone-low-slope") << 40 << 35.0 << 25.0 << 220.f;
  QTest::newRow("narrow-cone-steep-slope-turned-view") << 70 << 5.0 << 80.0 << 17.f;
}

// Whatever the spin and precession, the moving cone's apex is drawn on the fixed cone's
// apex and the red apex line ends on the newest trajectory entry.
void TestSceneDrawing::movingApexOnFixedApex() {
  QFETCH(int, steps);
  QFETCH(double, halfAngle);
  QFETCH(double, slope);
  QFETCH(float, spinZ);

  melovir::SetHalfAngle(model_, halfAngle);
  melovir::SetSlope(model_, slope);
  for (int k = 0; k < steps; ++k) melovir::StepMotion(model_);
  if (steps == 0) melovir::StepMotion(model_);  // the apex line then ends on entry 1
  values_.FSpinZ = spinZ;
  view::SetProjection(40, 1.0);  // wide enough that no line is clipped

  GLint used = 0;
  const std::vector<GLfloat> buffer = feedback(
      [&] {
        glPushMatrix();
        glRotatef(values_.FTiltX, 1, 0, 0);
        glRotatef(values_.FSpinZ, 0, 0, 1);
        view::DrawMovingCone(model_, quadric_);
        glPopMatrix();
      },
      &used);
  const auto [apex, tracked] = FirstLine(buffer, used);
  const Vec3 fixedApex = Project(values_, {0, 0, model_.DrawFixedHeight});
  QVERIFY2(Distance2D(apex, fixedApex) < 0.01,
           qPrintable(QStringLiteral("%1 %2").arg(apex[0]).arg(fixedApex[0])));
  const melovir::TPoint3 newest = melovir::CurrentPosition(model_);
  const Vec3 onTrajectory = Project(values_, {newest.X, newest.Y, newest.Z});
  QVERIFY(Distance2D(tracked, onTrajectory) < 0.05);
}

void TestSceneDrawing::axisLength_data() {
  QTest::addColumn<float>("fixedRadius");
  QTest::addColumn<float>("fixedHeight");
  QTest::addColumn<bool>("takesRadius");

  QTest::newRow("higher-than-wide-takes-height") << 20.f << 30.f << false;
  QTest::newRow("wider-than-high-takes-radius") << 30.f << 20.f << true;
  QTest::newRow("equal-takes-height") << 25.f << 25.f << false;
}

// The x axis, the first line of a frame, runs from the origin to 1.3 times the fixed cone's
// scene radius or height, whichever the model values show larger (the height when equal).
void TestSceneDrawing::axisLength() {
  QFETCH(float, fixedRadius);
  QFETCH(float, fixedHeight);
  QFETCH(bool, takesRadius);

  // Scene values apart from the model values, so the line's end tells the branch taken.
  model_.FixedRadius = fixedRadius;
  model_.FixedHeight = fixedHeight;
  model_.DrawFixedRadius = 0.2f;
  model_.DrawFixedHeight = 0.4f;
  GLint used = 0;
  const std::vector<GLfloat> buffer =
      feedback([&] { view::DrawScene(model_, values_, quadric_); }, &used);
  const auto [origin, end] = FirstLine(buffer, used);
  const double length = 1.3 * (takesRadius ? 0.2 : 0.4);
  QVERIFY(Distance2D(origin, Project(values_, {0, 0, 0})) < 0.01);
  QVERIFY(Distance2D(end, Project(values_, {length, 0, 0})) < 0.01);
}

void TestSceneDrawing::stateLeftForNextFrame_data() {
  QTest::addColumn<bool>("points");
  QTest::addColumn<bool>("lines");
  QTest::addColumn<float>("lineWidth");

  QTest::newRow("both-ticked") << true << true << 1.f;
  QTest::newRow("lines-unticked-keeps-width-5") << true << false << 5.f;
  QTest::newRow("points-unticked") << false << true << 1.f;
}

// The depth test comes on with the first moving cone and smoothing with the first points
// and lines, and stay on; the line width is left as the frame last set it; the model-view
// matrix is as it was.
void TestSceneDrawing::stateLeftForNextFrame() {
  QFETCH(bool, points);
  QFETCH(bool, lines);
  QFETCH(float, lineWidth);

  view_->MakeCurrent();
  QVERIFY(!glIsEnabled(GL_DEPTH_TEST));
  GLdouble before[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, before);
  values_.DrawPoints = points;
  values_.DrawLines = lines;
  frame();
  view_->MakeCurrent();
  QVERIFY(glIsEnabled(GL_DEPTH_TEST));
  QCOMPARE(bool(glIsEnabled(GL_POINT_SMOOTH)), points);
  QCOMPARE(bool(glIsEnabled(GL_LINE_SMOOTH)), lines);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  QCOMPARE(width, lineWidth);
  GLdouble after[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, after);
  for (int k = 0; k < 16; ++k) QCOMPARE(after[k], before[k]);

  values_.DrawPoints = false;
  values_.DrawLines = false;
  frame();
  QCOMPARE(bool(glIsEnabled(GL_POINT_SMOOTH)), points);
  QCOMPARE(bool(glIsEnabled(GL_LINE_SMOOTH)), lines);
}

void TestSceneDrawing::enlargedFrameScalesWidths_data() {
  QTest::addColumn<int>("pixelScale");
  QTest::newRow("twice") << 2;
  QTest::newRow("four-times") << 4;
}

// A frame drawn k times as large in each direction is the screen's frame enlarged: every
// line and point, arrows and their parts included, covers about k^2 times the pixels (widths
// kept in pixels would give about k times).
void TestSceneDrawing::enlargedFrameScalesWidths() {
  QFETCH(int, pixelScale);
  for (int k = 0; k < 300; ++k) melovir::StepMotion(model_);
  values_.FViewWidth = values_.ClientHeight = kViewSize;
  values_.FovY = 10;
  values_.Arrows.PointVectors = values_.Arrows.AccelerationParts = true;
  values_.Arrows.InstantAxis = true;
  values_.Arrows.Scales = melovir::SampleRunScales(model_);
  values_.Arrows.Kinematics = melovir::CalcBodyKinematics(model_);
  frame();  // the depth test on, as for every frame after the first
  const QImage screen = view_->FrameImage(model_, values_, 1);
  const QImage enlarged = view_->FrameImage(model_, values_, pixelScale);
  QCOMPARE(enlarged.size(), screen.size() * pixelScale);

  const std::pair<const char*, QColor> lines[] = {
      {"x axis", Qt::yellow},
      {"y axis, path and apex line", Qt::red},
      {"z axis", Qt::blue},
      {"v", ColorOf(view::kVelocityColor)},
      {"a", ColorOf(view::kAccelerationColor)},
      {"epsilon x r", ColorOf(view::kRotationalPartColor)},
      {"omega x (omega x r)", ColorOf(view::kAxipetalPartColor)},
      {"instantaneous axis", ColorOf(view::kInstantAxisColor)},
      {"omega", ColorOf(view::kAngularVelocityColor)},
      {"psi' e_z", ColorOf(view::kTransportPartColor)},
      {"fi' k", ColorOf(view::kRelativePartColor)},
      {"epsilon", ColorOf(view::kAngularAccelerationColor)},
  };
  const double area = pixelScale * pixelScale;
  for (const auto& [name, color] : lines) {
    const int onScreen = CountColor(screen, color);
    const double ratio = CountColor(enlarged, color) / static_cast<double>(onScreen);
    QVERIFY2(
        onScreen > 0 && ratio > 0.7 * area && ratio < 1.3 * area,
        qPrintable(QStringLiteral("%1: %2 pixels, %3 times").arg(name).arg(onScreen).arg(ratio)));
  }
}

void TestSceneDrawing::longPathAsDrawnWhole_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<double>("timeStep");
  QTest::addColumn<bool>("points");
  QTest::addColumn<bool>("lines");
  QTest::addColumn<bool>("offscreenWithinAPixel");
  QTest::addColumn<float>("spinStep");  // degrees between the views compared

  QTest::newRow("10^4-whole") << 10000 << 0.02 << true << true << true << 45.f;
  QTest::newRow("dense-steps") << 20000 << 0.001 << true << true << true << 3.f;
  QTest::newRow("long-chords") << 30000 << 0.02 << true << true << true << 15.f;
  QTest::newRow("dense-lines-only") << 20000 << 0.001 << false << true << true << 9.f;
  QTest::newRow("long-chords-lines-only") << 30000 << 0.02 << false << true << true << 30.f;
  QTest::newRow("dense-points-only") << 20000 << 0.001 << true << false << false << 9.f;
}

// Over a sweep of the scene's turn from 180 to 270 degrees, a long path drawn in part shows what
// the whole path shows, pixel for pixel in the same framebuffer: in the window, and as the kept
// backdrop offscreen. The offscreen frame is within a pixel of the window's whole drawing (every
// pixel of either has its colour within one pixel in the other), save where the rasteriser
// settles the edge of a point apart in a framebuffer of its own, which the points alone show.
void TestSceneDrawing::longPathAsDrawnWhole() {
  QFETCH(bool, offscreenWithinAPixel);
  QFETCH(float, spinStep);
  showRowsRun();
  for (float spinZ = 180; spinZ < 270; spinZ += spinStep) {
    values_.FSpinZ = spinZ;
    const QString angle = QStringLiteral("FSpinZ %1").arg(spinZ);
    // As the window shows them: the coverage that smoothing writes into alpha plays no part.
    const QImage whole =
        frame(std::numeric_limits<std::int64_t>::max()).convertToFormat(QImage::Format_RGB32);
    QVERIFY(CountColor(whole, Qt::red) > 1000);
    QVERIFY2(frame().convertToFormat(QImage::Format_RGB32) == whole, qPrintable(angle));
    const QImage layered = layeredFrame();
    QVERIFY2(layered == wholeOffscreenFrame(), qPrintable(angle));
    if (offscreenWithinAPixel) {
      QVERIFY2(FartherThanAPixel(layered, whole) == 0, qPrintable(angle));
      QVERIFY2(FartherThanAPixel(whole, layered) == 0, qPrintable(angle));
    }
  }
}

void TestSceneDrawing::layeredFramesAsDrawnWhole_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<double>("timeStep");
  QTest::addColumn<QString>("change");
  QTest::addColumn<int>("ticks");

  QTest::newRow("run") << 1 << 0.02 << "" << 60;
  QTest::newRow("turned") << 200 << 0.02 << "turn" << 10;
  QTest::newRow("tilted") << 200 << 0.02 << "tilt" << 10;
  QTest::newRow("turned-against") << 200 << 0.02 << "turn-against" << 10;
  QTest::newRow("lines-unticked") << 200 << 0.02 << "lines" << 10;
  QTest::newRow("points-unticked") << 200 << 0.02 << "points" << 10;
  QTest::newRow("resized") << 200 << 0.02 << "resize" << 10;
  QTest::newRow("truncated-and-regrown") << 200 << 0.02 << "truncate" << 10;
  QTest::newRow("cleared") << 200 << 0.02 << "clear" << 10;
  QTest::newRow("enlarged-picture-between") << 200 << 0.02 << "picture" << 10;
  QTest::newRow("long-dense-run") << 40000 << 0.001 << "" << 10;
  QTest::newRow("long-run-turned") << 20000 << 0.001 << "turn" << 5;
  QTest::newRow("long-way-on-at-once") << 200 << 0.001 << "jump" << 5;
}

// Frames drawn over the kept backdrop, tick after tick and after whatever changes what it
// holds, show what drawing everything anew shows: up to 10^4 entries pixel for pixel what
// the whole drawing gives offscreen (the window's rasteriser may settle a tie of depths or
// an edge a pixel apart from an offscreen buffer's, which is why the window draws such paths
// itself); beyond, within a pixel of the window's whole drawing.
void TestSceneDrawing::layeredFramesAsDrawnWhole() {
  QFETCH(int, entries);
  QFETCH(double, timeStep);
  QFETCH(QString, change);
  QFETCH(int, ticks);
  showRun(entries, timeStep);
  layeredFrame();
  const std::map<QString, std::function<void()>> changes = {
      {"turn", [&] { values_.FSpinZ += 5; }},
      {"tilt", [&] { values_.FTiltX += 5; }},
      {"turn-against", [&] { values_.FTurnY += 5; }},
      {"lines", [&] { values_.DrawLines = false; }},
      {"points", [&] { values_.DrawPoints = false; }},
      {"resize",
       [&] {
         view_->resize(kViewSize - 40, kViewSize);
         values_.FViewWidth = kViewSize - 40;
       }},
      {"truncate",
       [&] {
         melovir::TruncateTrajectory(model_, entries / 2);
         model_.TimeStep = 0.03;
       }},
      {"clear", [&] { melovir::RestartRun(model_); }},
      {"picture", [&] { QVERIFY(!view_->FrameImage(model_, values_, 3).isNull()); }},
      {"jump",
       [&] {
         while (model_.TrajCount() < 3 * view::kWholePathEntries) melovir::StepMotion(model_);
       }},
  };
  if (!change.isEmpty()) changes.at(change)();
  for (int k = 0; k < ticks; ++k) {
    melovir::StepMotion(model_);
    const QImage layered = layeredFrame();
    const QImage whole =
        frame(std::numeric_limits<std::int64_t>::max()).convertToFormat(QImage::Format_RGB32);
    QVERIFY(CountColor(whole, Qt::red) > 0);
    if (model_.TrajCount() <= view::kWholePathEntries) {
      QCOMPARE(layered,
               view_->FrameImage(model_, values_, 1).convertToFormat(QImage::Format_RGB32));
    } else {
      QCOMPARE(FartherThanAPixel(layered, whole), 0);
      QCOMPARE(FartherThanAPixel(whole, layered), 0);
    }
  }
}

void TestSceneDrawing::previewAddsNoPixels_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<double>("timeStep");
  QTest::addColumn<bool>("points");
  QTest::addColumn<bool>("lines");
  QTest::addColumn<float>("spinZ");

  QTest::newRow("dense-steps") << 30000 << 0.001 << true << true << 220.f;
  QTest::newRow("dense-steps-turned") << 30000 << 0.001 << true << true << 250.f;
  QTest::newRow("long-chords-mid-stride") << 25001 << 0.02 << true << true << 220.f;
  QTest::newRow("long-chords-lines-only") << 30000 << 0.02 << false << true << 200.f;
  QTest::newRow("dense-points-only") << 30000 << 0.001 << true << false << 235.f;
  QTest::newRow("just-over-whole") << 10001 << 0.02 << true << true << 220.f;
}

// A long path's preview covers only pixels of the path that the whole path covers: each of
// its red pixels is red in the whole drawing in the window, where both are drawn, and within
// a pixel of red in the exact frame the kept backdrop shows.
void TestSceneDrawing::previewAddsNoPixels() {
  QFETCH(float, spinZ);
  values_.FSpinZ = spinZ;
  showRowsRun();
  const QImage preview = frame(view::kWholePathEntries, view::TLongPath::Preview)
                             .convertToFormat(QImage::Format_RGB32);
  const QImage whole =
      frame(std::numeric_limits<std::int64_t>::max()).convertToFormat(QImage::Format_RGB32);
  const QImage exact = layeredFrame();
  const QRgb red = qRgb(255, 0, 0);
  int compared = 0;
  int notInWhole = 0;
  int farFromExact = 0;
  for (int y = 0; y < preview.height(); ++y) {
    for (int x = 0; x < preview.width(); ++x) {
      if (preview.pixel(x, y) != red) continue;
      ++compared;
      notInWhole += whole.pixel(x, y) != red;
      farFromExact += !WithinAPixel(exact, x, y, red);
    }
  }
  QVERIFY(compared > 1000);
  QCOMPARE(notInWhole, 0);
  QCOMPARE(farFromExact, 0);
}

void TestSceneDrawing::previewSendsEveryStrideth_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<int>("stride");
  QTest::addColumn<int>("points");
  QTest::addColumn<int>("segments");

  // Entries 0, s, 2s, ... as points; the segments ending at s, 2s, ... (from entry 2 on).
  QTest::newRow("just-over-whole-every-2nd") << 10001 << 2 << 5001 << 5000;
  QTest::newRow("mid-stride-every-3rd") << 25001 << 3 << 8334 << 8333;
  QTest::newRow("whole-multiple-every-3rd") << 30000 << 3 << 10000 << 9999;
  QTest::newRow("one-over-every-4th") << 30001 << 4 << 7501 << 7500;
}

// The preview sends every ceil(N / 10^4)-th entry as a point and every such segment of the
// polyline with its two entries as they are, after the nine strokes of the axes.
void TestSceneDrawing::previewSendsEveryStrideth() {
  QFETCH(int, entries);
  QFETCH(int, stride);
  QFETCH(int, points);
  QFETCH(int, segments);
  model_.Duration = 1e9;
  while (model_.TrajCount() < entries) melovir::StepMotion(model_);
  view::SetProjection(40, 1.0);  // wide enough that nothing is clipped

  GLint used = 0;
  const std::vector<GLfloat> buffer = feedback(
      [&] {
        view::DrawBackdrop(model_, values_, 1, view::kWholePathEntries, view::TLongPath::Preview);
      },
      &used);
  std::vector<Vec3> sentPoints;
  std::vector<std::array<Vec3, 2>> sentLines;
  for (GLint k = 0; k < used;) {
    const auto at = [&](GLint i) { return double(buffer[static_cast<std::size_t>(i)]); };
    const GLfloat token = buffer[static_cast<std::size_t>(k)];
    if (token == GL_POINT_TOKEN) {
      sentPoints.push_back({at(k + 1), at(k + 2), at(k + 3)});
      k += 4;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      sentLines.push_back({{{at(k + 1), at(k + 2), at(k + 3)}, {at(k + 4), at(k + 5), at(k + 6)}}});
      k += 7;
    } else {
      QFAIL("a primitive other than points and lines");
    }
  }
  constexpr int kAxisStrokes = 9;
  QCOMPARE(int(sentPoints.size()), points);
  QCOMPARE(int(sentLines.size()), kAxisStrokes + segments);
  const auto entry = [&](int k) {
    const melovir::TPoint3& p = model_.Trajectory.Entries[static_cast<std::size_t>(k)];
    return Project(values_, {p.X, p.Y, p.Z});
  };
  for (int j = 0; j < points; ++j) {
    QVERIFY2(Distance2D(sentPoints[static_cast<std::size_t>(j)], entry(j * stride)) < 0.01,
             qPrintable(QString::number(j)));
  }
  for (int j = 0; j < segments; ++j) {
    const auto& [from, to] = sentLines[static_cast<std::size_t>(kAxisStrokes + j)];
    const int end = (j + 1) * stride;
    QVERIFY2(Distance2D(from, entry(end - 1)) < 0.01 && Distance2D(to, entry(end)) < 0.01,
             qPrintable(QString::number(j)));
  }
}

void TestSceneDrawing::slicedRedrawAsDrawnInOneGo_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<double>("timeStep");
  QTest::addColumn<bool>("points");
  QTest::addColumn<bool>("lines");

  QTest::newRow("dense-steps") << 20000 << 0.001 << true << true;
  QTest::newRow("long-chords") << 30000 << 0.02 << true << true;
  QTest::newRow("dense-lines-only") << 20000 << 0.001 << false << true;
  QTest::newRow("dense-points-only") << 20000 << 0.001 << true << false;
}

// A backdrop redrawn a slice at a time (each slice as short as it can be: one look at the
// clock's worth of entries) shows, once finished, the frame that the backdrop drawn in one go
// shows, pixel for pixel; until then the layer draws nothing.
void TestSceneDrawing::slicedRedrawAsDrawnInOneGo() {
  showRowsRun();
  view::TPathLayer sliced{std::chrono::milliseconds(0)};
  view::TPathLayer::TOutcome outcome{};
  layeredFrame(sliced, &outcome);
  QCOMPARE(outcome, view::TPathLayer::TOutcome::Redrawing);
  layeredFrame(sliced, &outcome);
  QCOMPARE(outcome, view::TPathLayer::TOutcome::Redrawing);
  QVERIFY(finishRedraw(sliced) > 10);
  QVERIFY(!sliced.Redrawing());
  const QImage slicedFrame = layeredFrame(sliced, &outcome);
  QCOMPARE(outcome, view::TPathLayer::TOutcome::Drawn);
  const QImage oneGo = layeredFrame();
  QVERIFY(CountColor(oneGo, Qt::red) > 1000);
  QCOMPARE(slicedFrame, oneGo);
  sliced.Release();
}

void TestSceneDrawing::changeDuringSlicedRedraw_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("givenUp");

  QTest::newRow("ticks-at-every-slice") << "tick" << false;
  QTest::newRow("turned") << "turn" << true;
  QTest::newRow("stepped-back") << "step-back" << true;
  QTest::newRow("lines-unticked") << "lines" << true;
}

// What comes while a backdrop is redrawn in slices: ticks, which add entries, leave the redraw
// going, and the frame it finally shows has them all, as the whole path drawn offscreen shows
// it; a change of the view or a step back gives the redraw up, and the one begun anew shows
// the new frame, as the whole path drawn offscreen shows it.
void TestSceneDrawing::changeDuringSlicedRedraw() {
  QFETCH(QString, change);
  QFETCH(bool, givenUp);
  showRun(20000, 0.001);
  view::TPathLayer sliced{std::chrono::milliseconds(0)};
  view::TPathLayer::TOutcome outcome{};
  layeredFrame(sliced, &outcome);
  QCOMPARE(outcome, view::TPathLayer::TOutcome::Redrawing);
  for (int k = 0; k < 5; ++k) QVERIFY(!sliced.Continue(model_, values_, view_->devicePixelRatio()));
  const int before = model_.TrajCount();
  int ticks = 0;
  if (change == "tick") {
    // A tick draws its frame, which the layer leaves to its owner while it redraws.
    while (sliced.Redrawing()) {
      melovir::StepMotion(model_);
      ++ticks;
      layeredFrame(sliced, &outcome);
      QCOMPARE(outcome, view::TPathLayer::TOutcome::Redrawing);
      view_->MakeCurrent();
      sliced.Continue(model_, values_, view_->devicePixelRatio());
    }
    QVERIFY(ticks > 10);
  } else {
    if (change == "turn") values_.FSpinZ += 5;
    if (change == "step-back") melovir::TruncateTrajectory(model_, before - 1);
    if (change == "lines") values_.DrawLines = false;
    view_->MakeCurrent();
    QVERIFY(!sliced.Continue(model_, values_, view_->devicePixelRatio()));
    QCOMPARE(sliced.Redrawing(), !givenUp);
    layeredFrame(sliced, &outcome);
    QCOMPARE(outcome, view::TPathLayer::TOutcome::Redrawing);
  }
  finishRedraw(sliced);
  const QImage shown = layeredFrame(sliced, &outcome);
  QCOMPARE(outcome, view::TPathLayer::TOutcome::Drawn);
  QCOMPARE(model_.TrajCount(), before + ticks - (change == "step-back" ? 1 : 0));
  QVERIFY(CountColor(shown, Qt::red) > 1000);
  QCOMPARE(shown, wholeOffscreenFrame());
  sliced.Release();
}

QTEST_MAIN(TestSceneDrawing)
#include "test_scene_drawing.moc"
