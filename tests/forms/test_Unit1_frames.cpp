// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's 3D view, frame for frame: what a tick presents, read back from the
// screen, equals pixel for pixel the frame that the scene-drawing code draws for the same
// model in a window of its own, along the default run, filled and in outline; and the GL
// state the frames leave is the one the drawing relies on.
#include <GL/glu.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <memory>

#include "forms/Unit1.h"
#include "forms/time_control.h"
#include "settle.h"
#include "tests/test_platform.h"
#include "view/path_layer.h"
#include "view/scene_drawing.h"
#include "view/scene_view.h"

class TestUnit1Frames : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void tickFrameAsDrawnAlone_data();
  void tickFrameAsDrawnAlone();
  void stateAfterFrames();
  void dragPreviewsLongPath();
  void tickDuringExactRedraw();

 private:
  // The frame the main window shows now.
  QImage shownFrame() const;
  // The scene-drawing code's frame for the window's model and frame values, after one
  // frame before it that brings the same GL state.
  QImage frameDrawnAlone(view::TLongPath longPath = view::TLongPath::Reduced);
  // The exact frame of the window's model and frame values, its backdrop drawn in one go.
  QImage exactFrameDrawnAlone();
  // The same, as draw draws it into the window of its own.
  template <typename Draw>
  QImage drawnAlone(Draw draw);

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<view::TSceneView> alone_;
  GLUquadric* quadric_ = nullptr;
};

void TestUnit1Frames::init() {
  // The main window at the screen's right edge, the window of its own at the left edge over
  // the settings panel: both views wholly on the screen, neither covering the other.
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  form_ = std::make_unique<TForm1>();
  form_->Button1Click();  // paused: ticks come from the test alone
  form_->move(screen.right() + 1 - form_->width(), screen.top());
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));

  const QRect shownView(form_->FViewContainer->mapToGlobal(QPoint(0, 0)), form_->FView->size());
  // Without a frame of its own, which could reach over the main window's view; the main
  // window raised over it where a window manager still lets the two touch.
  alone_ = std::make_unique<view::TSceneView>();
  alone_->setFlag(Qt::FramelessWindowHint);
  alone_->setGeometry(screen.left(), shownView.top(), shownView.width(), shownView.height());
  alone_->show();
  QVERIFY(QTest::qWaitForWindowExposed(alone_.get()));
  QVERIFY(alone_->CreateContext());
  quadric_ = gluNewQuadric();
  form_->raise();
  // Wine's window manager places the windows its own way; its frames are not read back.
  if (!test_platform::UnderWine()) {
    QVERIFY(screen.contains(shownView));
    QVERIFY(screen.contains(alone_->geometry()));
    QVERIFY(!alone_->geometry().intersects(shownView));
  }
  Settle();
}

void TestUnit1Frames::cleanup() {
  if (alone_->MakeCurrent()) gluDeleteQuadric(quadric_);
  quadric_ = nullptr;
  alone_.reset();
  form_.reset();
}

QImage TestUnit1Frames::shownFrame() const {
  return form_->FView->screen()
      ->grabWindow(form_->FView->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage TestUnit1Frames::frameDrawnAlone(view::TLongPath longPath) {
  return drawnAlone([&] {
    view::DrawFrame(form_->Model, form_->Frame, quadric_, alone_->devicePixelRatio(), 1, longPath);
  });
}

QImage TestUnit1Frames::exactFrameDrawnAlone() {
  view::TPathLayer layer{std::chrono::hours(1)};
  const qreal ratio = alone_->devicePixelRatio();
  const QImage exact = drawnAlone([&] {
    QCOMPARE(layer.DrawFrame(form_->Model, form_->Frame, quadric_, ratio, alone_->size() * ratio),
             view::TPathLayer::TOutcome::Drawn);
  });
  layer.Release();
  return exact;
}

template <typename Draw>
QImage TestUnit1Frames::drawnAlone(Draw draw) {
  if (!alone_->PresentFrame(form_->Model, form_->Frame) || !alone_->BeginFrame()) return {};
  draw();
  const QSize size = alone_->size() * alone_->devicePixelRatio();
  QImage image(size, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  alone_->EndFrame();
  return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

void TestUnit1Frames::tickFrameAsDrawnAlone_data() {
  QTest::addColumn<int>("ticks");
  QTest::addColumn<bool>("outline");

  QTest::newRow("first-step") << 1 << false;
  QTest::newRow("second-step") << 2 << false;
  QTest::newRow("step-120") << 120 << false;
  QTest::newRow("last-step-541") << 541 << false;
  QTest::newRow("outline-first-step") << 1 << true;
  QTest::newRow("outline-step-300") << 300 << true;
}

// Steps of the default run as the timer makes them, each frame presented by its tick.
void TestUnit1Frames::tickFrameAsDrawnAlone() {
  QFETCH(int, ticks);
  QFETCH(bool, outline);

  if (outline) form_->FormKeyDown(Qt::Key_Return);
  for (int k = 0; k < ticks; ++k) form_->Timer1Timer();
  Settle();
  QCOMPARE(form_->Model.TrajCount(), ticks + 1);
  SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE();
  const QImage shown = shownFrame();
  QCOMPARE(shown.size(), QSize(form_->Frame.FViewWidth, form_->ClientHeight()));
  QCOMPARE(shown, frameDrawnAlone());
  QImage white(shown.size(), QImage::Format_RGB32);
  white.fill(Qt::white);
  QVERIFY(shown != white);
}

// Depth test and both smoothings on, the last line width and the point size kept, the
// eye translation current in the model-view matrix, and nothing drawn from display lists
// or vertex arrays.
void TestUnit1Frames::stateAfterFrames() {
  for (int k = 0; k < 3; ++k) form_->Timer1Timer();
  QVERIFY(form_->FView->MakeCurrent());
  QVERIFY(glIsEnabled(GL_DEPTH_TEST));
  QVERIFY(glIsEnabled(GL_POINT_SMOOTH));
  QVERIFY(glIsEnabled(GL_LINE_SMOOTH));
  QVERIFY(!glIsEnabled(GL_LIGHTING));
  QVERIFY(!glIsEnabled(GL_BLEND));
  QVERIFY(!glIsEnabled(GL_VERTEX_ARRAY));
  for (GLuint list = 1; list <= 64; ++list) QVERIFY(!glIsList(list));
  GLfloat lineWidth = 0;
  GLfloat pointSize = 0;
  glGetFloatv(GL_LINE_WIDTH, &lineWidth);
  glGetFloatv(GL_POINT_SIZE, &pointSize);
  QCOMPARE(lineWidth, 1.f);
  QCOMPARE(pointSize, 5.f);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  QCOMPARE(mode, GL_MODELVIEW);
  GLfloat modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  const GLfloat eye[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -8, 1};
  for (int k = 0; k < 16; ++k) QCOMPARE(modelView[k], eye[k]);
}

// On a path longer than the view draws whole, the frames of a drag, the tick's among them,
// show the path's preview as the scene-drawing code draws it; the release shows the exact
// frame again, the one the view presents of a view that stands still.
void TestUnit1Frames::dragPreviewsLongPath() {
  form_->Model.Duration = 1e9;
  form_->Model.TimeStep = 0.001;
  while (form_->Model.TrajCount() < 3 * view::kWholePathEntries) {
    form_->History.Step();
  }
  const int x = form_->FViewContainer->x() + form_->FView->width() / 2;
  const int y = form_->FView->height() / 2;
  form_->FormMouseDown(x, y);
  form_->FormMouseMove(x - 20, y);
  form_->Timer1Timer();
  Settle();
  SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE();
  const QImage preview = frameDrawnAlone(view::TLongPath::Preview);
  QCOMPARE(shownFrame(), preview);

  form_->FormMouseUp();
  form_->FormPaint();
  const QImage exact = exactFrameDrawnAlone();
  QVERIFY(exact != preview);
  QTRY_COMPARE(shownFrame(), exact);
}

// A step back on a long path has its exact backdrop drawn anew in slices, the path previewed
// meanwhile; a tick then steps the run and presents its frame at once, previewed too, and the
// exact frame that follows has the tick's entry.
void TestUnit1Frames::tickDuringExactRedraw() {
  form_->Model.Duration = 1e9;
  while (form_->Model.TrajCount() < 10 * view::kWholePathEntries) form_->History.Step();
  const int entries = form_->Model.TrajCount();
  form_->Time->StepBackItemClick();
  QVERIFY(form_->FView->Redrawing());
  const long long before = form_->FView->PresentedFrames();
  form_->Timer1Timer();
  QCOMPARE(form_->FView->PresentedFrames(), before + 1);
  QCOMPARE(form_->Model.TrajCount(), entries);
  QVERIFY(form_->FView->Redrawing());
  SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE();
  QCOMPARE(shownFrame(), frameDrawnAlone(view::TLongPath::Preview));
  QTRY_VERIFY_WITH_TIMEOUT(!form_->FView->Redrawing(), 60000);
  const QImage exact = exactFrameDrawnAlone();
  QVERIFY(exact != frameDrawnAlone(view::TLongPath::Preview));
  QTRY_COMPARE(shownFrame(), exact);
}

QTEST_MAIN(TestUnit1Frames)
#include "test_Unit1_frames.moc"
