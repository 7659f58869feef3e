// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's 3D view: projection and viewport, frames presented by the tick and the
// check boxes, and navigation with keys, drags in both modes and the wheel.
#include <GL/gl.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <memory>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "message_catcher.h"
#include "platform/close_up_combo_box.h"
#include "platform/locale_numbers.h"
#include "tests/test_platform.h"
#include "view/scene_drawing.h"
#include "view/scene_view.h"

namespace {

// The view values navigation changes.
struct ViewValues {
  float spinZ;
  float tiltX;
  float turnY;
  float fovY;
};

ViewValues ValuesOf(const TForm1& form) {
  return {form.Frame.FSpinZ, form.Frame.FTiltX, form.Frame.FTurnY, form.Frame.FovY};
}

// The GL viewport of the view's context, in device pixels.
QRect Viewport(TForm1& form) {
  if (!form.FView->MakeCurrent()) return {};
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  return {viewport[0], viewport[1], viewport[2], viewport[3]};
}

// The viewport of the laid-out strip: at its left edge, FViewWidth wide, full client height.
QRect StripViewport(const TForm1& form) {
  const qreal ratio = form.FView->devicePixelRatio();
  return {0, 0, qRound(form.Frame.FViewWidth * ratio), qRound(form.ClientHeight() * ratio)};
}

// cot(fovY / 2), the projection's vertical scale, as the context holds it.
double ProjectionScale(TForm1& form) {
  form.FView->MakeCurrent();
  GLdouble projection[16] = {};
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  return projection[5];
}

double ScaleForFieldOfView(double degrees) { return 1 / std::tan(degrees * M_PI / 360); }

// The frame FormPaint presents, as the window system shows it.
QImage PresentedFrame(TForm1& form) {
  form.FormPaint();
  glFinish();
  return form.FView->screen()->grabWindow(form.FView->winId()).toImage();
}

int CountColor(const QImage& image, const GLfloat (&rgb)[3]) {
  const QColor wanted = view::ColorOf(rgb);
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (std::abs(c.red() - wanted.red()) <= 2 && std::abs(c.green() - wanted.green()) <= 2 &&
          std::abs(c.blue() - wanted.blue()) <= 2) {
        ++count;
      }
    }
  }
  return count;
}

constexpr GLfloat kRed[3] = {1, 0, 0};

void SendWheel(QObject* receiver, int angleDelta) {
  QWheelEvent event(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(receiver, &event);
}

// A point inside the 3D view, in its own pixels.
QPoint ViewCentre(const TForm1& form) {
  return {form.FView->width() / 2, form.FView->height() / 2};
}

}  // namespace

class TestUnit1View : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void projectionAtStart();
  void resizeKeepsViewportWidth();
  void maximizedStripTakenOnce();
  void tickAndCheckBoxesPresentOneFrame();
  void otherChangesRequestOneRepaint();
  void checkBoxesRemoveTrajectory();

  void viewKeys_data();
  void viewKeys();
  void keysStayWithFocusedField_data();
  void keysStayWithFocusedField();
  void enterSwitchesDrawStyle();
  void escapeCloses();
  void rotationDrag_data();
  void rotationDrag();
  void moveDragShiftsViewportUntilZoom();
  void moveWithoutButtonChangesNothing();
  void wheel_data();
  void wheel();
  void wheelOverFocusedFieldZooms();
  void wheelOverPointListZoomsUnlessFocused();
  void focusedPointListTakesWheelAnywhere_data();
  void focusedPointListTakesWheelAnywhere();
  void fieldOfViewThroughZeroRecovers();
  void noContextIsToldOnceAndTheRestWorks();
  void longPathPreviewedWhileViewMoves_data();
  void longPathPreviewedWhileViewMoves();

 private:
  // Shown, paused (no tick interferes), active, with the keyboard focus given to the window
  // by a click on the view.
  void showFocused();

  std::unique_ptr<TForm1> form_;
};

void TestUnit1View::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  form_ = std::make_unique<TForm1>();
}

void TestUnit1View::cleanup() {
  form_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
  }
}

void TestUnit1View::showFocused() {
  form_->Button1->click();
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  QVERIFY(QTest::qWaitForWindowExposed(form_->FView));
  QTest::mouseClick(form_->FView, Qt::LeftButton, {}, ViewCentre(*form_));
  QCOMPARE(QApplication::focusWidget(), form_.get());
  // Keys go to the main window, not to the view's own window, which a click on it through
  // the window system would otherwise activate.
  QTest::qWait(50);
  QCOMPARE(QGuiApplication::focusWindow(), form_->windowHandle());
  QVERIFY(form_->FView->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

// The field of view starts at 10 degrees, the viewport on the strip of the laid-out window.
void TestUnit1View::projectionAtStart() {
  QCOMPARE(form_->Frame.FovY, 10.0f);
  QCOMPARE(form_->Frame.FViewWidth, 557);
  QCOMPARE(Viewport(*form_), StripViewport(*form_));
  QCOMPARE(form_->FViewContainer->geometry(), QRect(249, 0, 557, 684));
  QVERIFY(std::abs(ProjectionScale(*form_) - ScaleForFieldOfView(10)) < 1e-5);
  GLdouble modelView[16] = {};
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  QCOMPARE(modelView[14], -8.0);
}

// Resizing moves the right panel; the viewport keeps its width and follows the client
// height, and the picture follows.
void TestUnit1View::resizeKeepsViewportWidth() {
  form_->Button1->click();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_->FView));
  const int menuHeight = form_->height() - form_->ClientHeight();
  form_->resize(800, 500 + menuHeight);
  QTRY_COMPARE(form_->ClientHeight(), 500);
  // Shorter than the layout, the panels keep their laid-out height and scroll.
  QCOMPARE(form_->GroupBox2->geometry(), QRect(800 - 166, 0, 166, 684));
  QCOMPARE(form_->GroupBox1->height(), 684);
  QCOMPARE(form_->FViewContainer->geometry(), QRect(249, 0, 800 - 249 - 166, 500));
  QCOMPARE(Viewport(*form_), StripViewport(*form_));
  QCOMPARE(form_->Frame.FViewWidth, 557);

  form_->resize(800, 400 + menuHeight);
  QTRY_COMPARE(form_->ClientHeight(), 400);
  QCOMPARE(Viewport(*form_), StripViewport(*form_));
  SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE();
  QCOMPARE(CountColor(PresentedFrame(*form_), view::kFixedConeColor) > 1000, true);
  form_->close();
}

// Opened maximized, the viewport takes the width of the maximized window's strip when the
// window system first sizes the shown window (1280 - 249 - 166), and keeps it afterwards.
void TestUnit1View::maximizedStripTakenOnce() {
  form_->Button1->click();
  form_->showMaximized();
  QVERIFY(QTest::qWaitForWindowExposed(form_->FView));
#ifdef Q_OS_WIN
  // Windows shows the window maximized at once.
  QTRY_COMPARE(form_->ClientWidth(), 1280);
#else
  QCOMPARE(form_->Frame.FViewWidth, 557);
  form_->windowHandle()->resize(1280, 1000);  // as the window system maximizes it
  QTRY_COMPARE(form_->ClientWidth(), 1280);
#endif
  QCOMPARE(form_->Frame.FViewWidth, 865);
  QCOMPARE(form_->FViewContainer->geometry(), QRect(249, 0, 865, form_->ClientHeight()));
  QCOMPARE(Viewport(*form_), StripViewport(*form_));

  form_->windowHandle()->resize(1100, 800);
  QTRY_COMPARE(form_->ClientWidth(), 1100);
  QCOMPARE(form_->Frame.FViewWidth, 865);
  QCOMPARE(Viewport(*form_), StripViewport(*form_));
  form_->close();
}

// A tick and each check box draw and present exactly one frame within the call.
void TestUnit1View::tickAndCheckBoxesPresentOneFrame() {
  form_->Button1->click();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_->FView));
  const long long before = form_->FView->PresentedFrames();
  form_->Timer1Timer();
  QCOMPARE(form_->FView->PresentedFrames(), before + 1);
  form_->CheckBox1->setChecked(false);
  QCOMPARE(form_->FView->PresentedFrames(), before + 2);
  form_->CheckBox2->click();
  QCOMPARE(form_->FView->PresentedFrames(), before + 3);
  form_->close();
}

// Showing the window draws it; a key or a zoom asks for a repaint, which the event loop
// delivers as one frame, instead of drawing within the handler.
void TestUnit1View::otherChangesRequestOneRepaint() {
  showFocused();
  QTRY_VERIFY(form_->FView->PresentedFrames() > 0);
  QTest::qWait(50);
  const long long before = form_->FView->PresentedFrames();
  QTest::keyClick(form_.get(), Qt::Key_Space);
  QTest::keyClick(form_.get(), Qt::Key_Insert);
  QCOMPARE(form_->FView->PresentedFrames(), before);
  QTRY_COMPARE(form_->FView->PresentedFrames(), before + 1);
  QTest::qWait(100);
  QCOMPARE(form_->FView->PresentedFrames(), before + 1);
  form_->close();
}

// Unticking the boxes takes the trajectory's points and polyline out at once, also paused.
void TestUnit1View::checkBoxesRemoveTrajectory() {
  form_->Button1->click();
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_->FView));
  for (int k = 0; k < 60; ++k) form_->Timer1Timer();
  SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE();
  const int both = CountColor(PresentedFrame(*form_), kRed);
  form_->CheckBox2->setChecked(false);
  const int linesOnly = CountColor(PresentedFrame(*form_), kRed);
  form_->CheckBox1->setChecked(false);
  const int none = CountColor(PresentedFrame(*form_), kRed);
  form_->CheckBox2->setChecked(true);
  const int pointsOnly = CountColor(PresentedFrame(*form_), kRed);
  QVERIFY2(
      both > linesOnly && linesOnly > none && pointsOnly > none,
      qPrintable(QStringLiteral("%1 %2 %3 %4").arg(both).arg(linesOnly).arg(none).arg(pointsOnly)));
  form_->close();
}

void TestUnit1View::viewKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("presses");
  QTest::addColumn<float>("spinZ");
  QTest::addColumn<float>("tiltX");
  QTest::addColumn<float>("turnY");
  QTest::addColumn<float>("fovY");

  QTest::newRow("home-turns-spin-up") << int(Qt::Key_Home) << 1 << 225.f << -60.f << 0.f << 10.f;
  QTest::newRow("end-turns-spin-down") << int(Qt::Key_End) << 1 << 215.f << -60.f << 0.f << 10.f;
  QTest::newRow("twelve-up-level-the-tilt") << int(Qt::Key_Up) << 12 << 220.f << 0.f << 0.f << 10.f;
  QTest::newRow("down-tilts-back") << int(Qt::Key_Down) << 1 << 220.f << -65.f << 0.f << 10.f;
  QTest::newRow("left-turns") << int(Qt::Key_Left) << 1 << 220.f << -60.f << 5.f << 10.f;
  QTest::newRow("right-turns-back") << int(Qt::Key_Right) << 2 << 220.f << -60.f << -10.f << 10.f;
  QTest::newRow("insert-narrows") << int(Qt::Key_Insert) << 1 << 220.f << -60.f << 0.f << 9.5f;
  QTest::newRow("delete-widens") << int(Qt::Key_Delete) << 3 << 220.f << -60.f << 0.f << 11.5f;
  QTest::newRow("twenty-inserts-reach-zero")
      << int(Qt::Key_Insert) << 20 << 220.f << -60.f << 0.f << 0.f;
  QTest::newRow("space-changes-nothing")
      << int(Qt::Key_Space) << 1 << 220.f << -60.f << 0.f << 10.f;
}

// Each view key with the window holding the focus; the projection follows the field of view.
void TestUnit1View::viewKeys() {
  QFETCH(int, key);
  QFETCH(int, presses);
  QFETCH(float, spinZ);
  QFETCH(float, tiltX);
  QFETCH(float, turnY);
  QFETCH(float, fovY);

  showFocused();
  for (int k = 0; k < presses; ++k) QTest::keyClick(form_.get(), Qt::Key(key));
  QCOMPARE(form_->Frame.FSpinZ, spinZ);
  QCOMPARE(form_->Frame.FTiltX, tiltX);
  QCOMPARE(form_->Frame.FTurnY, turnY);
  QCOMPARE(form_->Frame.FovY, fovY);
  if (fovY > 0) QVERIFY(std::abs(ProjectionScale(*form_) - ScaleForFieldOfView(fovY)) < 1e-4);
  QVERIFY(form_->isVisible());
  form_->close();
}

void TestUnit1View::keysStayWithFocusedField_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("home-moves-the-cursor") << int(Qt::Key_Home);
  QTest::newRow("up-goes-nowhere") << int(Qt::Key_Up);
  QTest::newRow("insert") << int(Qt::Key_Insert);
  QTest::newRow("delete-edits-the-text") << int(Qt::Key_Delete);
  QTest::newRow("enter") << int(Qt::Key_Return);
  QTest::newRow("escape-does-not-close") << int(Qt::Key_Escape);
}

// With the focus in an entry field, the keys are the field's: the view stays as it was.
void TestUnit1View::keysStayWithFocusedField() {
  QFETCH(int, key);
  showFocused();
  form_->Edit2->setFocus();
  QCOMPARE(QApplication::focusWidget(), form_->Edit2);
  const ViewValues before = ValuesOf(*form_);
  QTest::keyClick(form_->Edit2, Qt::Key(key));
  const ViewValues after = ValuesOf(*form_);
  QCOMPARE(after.spinZ, before.spinZ);
  QCOMPARE(after.tiltX, before.tiltX);
  QCOMPARE(after.fovY, before.fovY);
  QVERIFY(form_->Frame.SilhouetteNext);
  QVERIFY(form_->isVisible());
  form_->close();
}

// The first Enter draws both cones as outlines, the second fills them again.
void TestUnit1View::enterSwitchesDrawStyle() {
  showFocused();
  SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE();
  const int filled = CountColor(PresentedFrame(*form_), view::kMovingConeColor);
  const int fixedFilled = CountColor(PresentedFrame(*form_), view::kFixedConeColor);
  QTest::keyClick(form_.get(), Qt::Key_Return);
  const QImage outlines = PresentedFrame(*form_);
  QVERIFY(!form_->Frame.SilhouetteNext);
  QTest::keyClick(form_.get(), Qt::Key_Enter);
  const int refilled = CountColor(PresentedFrame(*form_), view::kMovingConeColor);

  QVERIFY(filled > 1000);
  QVERIFY(CountColor(outlines, view::kMovingConeColor) < filled * 6 / 10);
  QVERIFY(CountColor(outlines, view::kFixedConeColor) < fixedFilled * 6 / 10);
  QCOMPARE(refilled, filled);
  QVERIFY(form_->Frame.SilhouetteNext);
  form_->close();
}

void TestUnit1View::escapeCloses() {
  showFocused();
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  QVERIFY(!form_->isVisible());
}

void TestUnit1View::rotationDrag_data() {
  QTest::addColumn<QPoint>("step");  // offset of each move from the press point, times k
  QTest::addColumn<float>("spinZ");
  QTest::addColumn<float>("tiltX");
  QTest::addColumn<float>("turnY");

  QTest::newRow("left-of-press-spins-and-tilts-up") << QPoint(-7, 0) << 223.f << -63.f << 0.f;
  QTest::newRow("right-of-press-turns") << QPoint(7, 0) << 220.f << -63.f << 3.f;
  QTest::newRow("below-press-spins-and-tilts-down") << QPoint(0, 7) << 223.f << -57.f << 0.f;
  QTest::newRow("right-and-below") << QPoint(7, 7) << 220.f << -57.f << 3.f;
}

// Three move events of a rotation drag: one degree each by the side of the press point,
// whatever the distance; the release ends the drag.
void TestUnit1View::rotationDrag() {
  QFETCH(QPoint, step);
  QFETCH(float, spinZ);
  QFETCH(float, tiltX);
  QFETCH(float, turnY);

  showFocused();
  const QPoint press = ViewCentre(*form_);
  QTest::mousePress(form_->FView, Qt::LeftButton, {}, press);
  QCOMPARE(form_->DownX, press.x() + 249);
  for (int k = 1; k <= 3; ++k) QTest::mouseMove(form_->FView, press + step * k * k);
  QTest::mouseRelease(form_->FView, Qt::LeftButton, {}, press + step * 9);
  QVERIFY(!form_->MouseHeld);
  QTest::mouseMove(form_->FView, press + step * 12);

  QCOMPARE(form_->Frame.FSpinZ, spinZ);
  QCOMPARE(form_->Frame.FTiltX, tiltX);
  QCOMPARE(form_->Frame.FTurnY, turnY);
  form_->close();
}

// In move mode the picture's centre follows the pointer at once; a zoom puts it back.
void TestUnit1View::moveDragShiftsViewportUntilZoom() {
  showFocused();
  form_->RadioButton2->setChecked(true);
  const QPoint press = ViewCentre(*form_);
  const QPoint pointer = press + QPoint(-100, 40);
  QTest::mousePress(form_->FView, Qt::LeftButton, {}, press);
  QTest::mouseMove(form_->FView, pointer);

  const qreal ratio = form_->FView->devicePixelRatio();
  const int clientX = pointer.x() + 249;
  const int outerHeight = form_->frameGeometry().height();
  const QRect shifted(qRound((clientX - form_->Frame.FViewWidth / 2 - 249) * ratio),
                      qRound((outerHeight / 2 - pointer.y()) * ratio),
                      qRound(form_->Frame.FViewWidth * ratio), qRound(outerHeight * ratio));
  QCOMPARE(Viewport(*form_), shifted);
  QCOMPARE(form_->Frame.FSpinZ, 220.f);
  QTest::mouseRelease(form_->FView, Qt::LeftButton, {}, pointer);
  form_->FormPaint();
  QCOMPARE(Viewport(*form_), shifted);

  SendWheel(form_->FView, 120);
  QCOMPARE(Viewport(*form_), StripViewport(*form_));
  form_->close();
}

void TestUnit1View::moveWithoutButtonChangesNothing() {
  showFocused();
  const ViewValues before = ValuesOf(*form_);
  for (int k = 1; k <= 3; ++k)
    QTest::mouseMove(form_->FView, ViewCentre(*form_) + QPoint(9 * k, 9 * k));
  QCOMPARE(form_->Frame.FSpinZ, before.spinZ);
  QCOMPARE(form_->Frame.FTiltX, before.tiltX);
  QCOMPARE(form_->Frame.FTurnY, before.turnY);
  form_->close();
}

void TestUnit1View::wheel_data() {
  QTest::addColumn<QList<int>>("deltas");
  QTest::addColumn<float>("fovY");

  QTest::newRow("notch-away-narrows") << QList<int>{120} << 8.5f;
  QTest::newRow("notch-toward-widens") << QList<int>{-120} << 11.5f;
  QTest::newRow("two-notches-in-one-event") << QList<int>{240} << 7.f;
  QTest::newRow("fine-steps-add-up-to-a-notch") << QList<int>{40, 40, 40} << 8.5f;
  QTest::newRow("half-notch-does-nothing") << QList<int>{60} << 10.f;
  QTest::newRow("back-and-forth-cancels") << QList<int>{60, -60, 60} << 10.f;
}

// Wheel notches over the view: away from the user narrows the field of view by 1.5.
void TestUnit1View::wheel() {
  QFETCH(QList<int>, deltas);
  QFETCH(float, fovY);
  for (int delta : deltas) SendWheel(form_->FView, delta);
  QCOMPARE(form_->Frame.FovY, fovY);
  QVERIFY(std::abs(ProjectionScale(*form_) - ScaleForFieldOfView(fovY)) < 1e-4);
}

// With the focus in an entry field, a wheel turn over the view zooms, and so does one that a
// control under the pointer passes on to the window.
void TestUnit1View::wheelOverFocusedFieldZooms() {
  showFocused();
  form_->Edit2->setFocus();
  SendWheel(form_->FView, -120);
  QCOMPARE(form_->Frame.FovY, 11.5f);
  SendWheel(form_.get(), -120);
  QCOMPARE(form_->Frame.FovY, 13.0f);
  QCOMPARE(QApplication::focusWidget(), form_->Edit2);
  QCOMPARE(form_->Edit2->text(), QStringLiteral("30"));
  form_->close();
}

// A wheel over the point list zooms while the list does not hold the focus, instead of
// changing the tracked point; with the focus the list takes it.
void TestUnit1View::wheelOverPointListZoomsUnlessFocused() {
  showFocused();
  SendWheel(form_->ComboBox1, -120);
  QCOMPARE(form_->Frame.FovY, 11.5f);
  QCOMPARE(form_->ComboBox1->currentIndex(), 0);
  form_->ComboBox1->setFocus();
  SendWheel(form_->ComboBox1, -120);
  QCOMPARE(form_->Frame.FovY, 11.5f);
  QCOMPARE(form_->ComboBox1->currentIndex(), 1);
  form_->close();
}

void TestUnit1View::focusedPointListTakesWheelAnywhere_data() {
  QTest::addColumn<bool>("overView");  // else passed on to the window by a panel
  QTest::addColumn<int>("angleDelta");
  QTest::addColumn<int>("index");

  QTest::newRow("over-the-view-toward-the-user") << true << -120 << 1;
  QTest::newRow("over-a-panel-toward-the-user") << false << -120 << 1;
  QTest::newRow("over-the-view-away-at-the-first-item") << true << 120 << 0;
}

// With the focus in the point list, a notch anywhere changes its item (the item's rule and
// a restart, as a keyboard choice) and never zooms.
void TestUnit1View::focusedPointListTakesWheelAnywhere() {
  QFETCH(bool, overView);
  QFETCH(int, angleDelta);
  QFETCH(int, index);
  showFocused();
  form_->ComboBox1->setFocus();
  for (int k = 0; k < 3; ++k) form_->Timer1Timer();
  const double timeBefore = form_->Model.CurTime;

  if (overView) {
    SendWheel(form_->FView, angleDelta);
  } else {
    SendWheel(form_.get(), angleDelta);
  }

  QCOMPARE(form_->Frame.FovY, 10.0f);
  QCOMPARE(form_->ComboBox1->currentIndex(), index);
  const bool chosen = index != 0;
  QCOMPARE(form_->Model.PointX == 0.0, chosen);  // the base centre lies on the axis
  QCOMPARE(form_->Model.CurTime, chosen ? 0.0 : timeBefore);
  QCOMPARE(form_->Timer1->isActive(), chosen);
  form_->close();
}

// A field of view of zero or below draws nothing sensible but harms nothing for good:
// zooming back shows the scene again.
void TestUnit1View::fieldOfViewThroughZeroRecovers() {
  showFocused();
  const int shown = CountColor(PresentedFrame(*form_), view::kFixedConeColor);
  for (int k = 0; k < 22; ++k) QTest::keyClick(form_.get(), Qt::Key_Insert);
  QCOMPARE(form_->Frame.FovY, -1.0f);
  (void)PresentedFrame(*form_);
  for (int k = 0; k < 20; ++k) QTest::keyClick(form_.get(), Qt::Key_Insert);
  (void)PresentedFrame(*form_);
  for (int k = 0; k < 42; ++k) QTest::keyClick(form_.get(), Qt::Key_Delete);
  QCOMPARE(form_->Frame.FovY, 10.0f);
  SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE();
  QVERIFY(shown > 0);
  QCOMPARE(CountColor(PresentedFrame(*form_), view::kFixedConeColor), shown);
  form_->close();
}

// Where no OpenGL context can be had (test_Unit1_view_without_gl runs this so), one message
// says so in Russian with the system's reason, however often the view is drawn, and the rest
// of the window works: the run ticks and the panel follows it; a saved picture fails with a
// message of its own.
void TestUnit1View::noContextIsToldOnceAndTheRestWorks() {
  if (form_->FView->MakeCurrent()) QSKIP("the view has a context here");
  MessageCatcher catcher;
  form_->show();
  QTRY_COMPARE(catcher.texts.size(), 1);
  const QString told = catcher.texts.front();
  const QString opening =
      QStringLiteral("Трёхмерный вид не будет нарисован: не удалось создать контекст OpenGL — ");
  QVERIFY2(told.startsWith(opening), qPrintable(told));
  // The step that failed, and what the system said about it.
  QVERIFY2(told.contains(QStringLiteral("система не дала контекста (")), qPrintable(told));

  const double shownAt = form_->Model.CurTime;
  QTRY_VERIFY(form_->Model.CurTime > shownAt + 0.1);
  form_->Button1->click();
  QCOMPARE(form_->Edit12->text(), platform::FloatToStrF(form_->Model.CurTime));
  for (int k = 0; k < 3; ++k) {
    form_->FormResize();
    form_->FormPaint();
  }
  QTemporaryDir folder;
  QVERIFY(!form_->Analysis->SaveViewImage(folder.filePath(QStringLiteral("view.png")), 1));
  QTRY_COMPARE(catcher.texts.size(), 2);
  QVERIFY2(catcher.texts[1].startsWith(QStringLiteral("Не удалось сохранить изображение")),
           qPrintable(catcher.texts[1]));
  form_->close();
}

void TestUnit1View::longPathPreviewedWhileViewMoves_data() {
  QTest::addColumn<int>("entries");
  QTest::addColumn<QString>("gesture");
  QTest::addColumn<bool>("previewed");

  const int whole = int(view::kWholePathEntries);
  QTest::newRow("long-path-drag-released") << whole + 1 << "drag" << true;
  QTest::newRow("long-path-drag-held-still") << whole + 1 << "hold" << true;
  QTest::newRow("long-path-pan") << whole + 1 << "pan" << true;
  QTest::newRow("long-path-wheel") << whole + 1 << "wheel" << true;
  QTest::newRow("long-path-zoom-key") << whole + 1 << "insert" << true;
  QTest::newRow("long-path-turn-key") << whole + 1 << "home" << true;
  QTest::newRow("long-path-other-key") << whole + 1 << "space" << false;
  QTest::newRow("path-drawn-whole-drag") << whole << "drag" << false;
}

// On a path longer than the view draws whole, a drag, pan, zoom or view key starts the
// preview, which ends with the mouse's release or 150 ms after the last change, with one
// frame more: the exact one. Shorter paths never preview, and a release draws nothing.
void TestUnit1View::longPathPreviewedWhileViewMoves() {
  QFETCH(int, entries);
  QFETCH(QString, gesture);
  QFETCH(bool, previewed);

  showFocused();
  form_->Model.Duration = 1e9;
  while (form_->Model.TrajCount() < entries) form_->History.Step();
  const QPoint press = ViewCentre(*form_);
  const bool dragged = gesture == "drag" || gesture == "hold" || gesture == "pan";
  if (gesture == "pan") form_->RadioButton2->setChecked(true);
  const long long before = form_->FView->PresentedFrames();
  QElapsedTimer sinceChange;
  sinceChange.start();
  if (dragged) {
    QTest::mousePress(form_->FView, Qt::LeftButton, {}, press);
    QTest::mouseMove(form_->FView, press + QPoint(-20, 10));
  } else if (gesture == "wheel") {
    SendWheel(form_->FView, 120);
  } else {
    const auto key = gesture == "insert" ? Qt::Key_Insert
                     : gesture == "home" ? Qt::Key_Home
                                         : Qt::Key_Space;
    QTest::keyClick(form_.get(), key);
  }
  QCOMPARE(form_->ViewSettleTimer->isActive(), previewed);
  QTRY_VERIFY(form_->FView->PresentedFrames() > before);

  const long long previewFrames = form_->FView->PresentedFrames();
  if (gesture == "drag") {
    QTest::mouseRelease(form_->FView, Qt::LeftButton, {}, press + QPoint(-20, 10));
  } else if (previewed) {
    QTRY_VERIFY(!form_->ViewSettleTimer->isActive());
    QVERIFY(sinceChange.elapsed() >= 150);
  }
  QVERIFY(!form_->ViewSettleTimer->isActive());
  if (previewed) QTRY_COMPARE(form_->FView->PresentedFrames(), previewFrames + 1);
  if (gesture == "hold") {
    // Let go after the view has stood still: the exact frame is shown already.
    QTest::mouseRelease(form_->FView, Qt::LeftButton, {}, press + QPoint(-20, 10));
    QVERIFY(!form_->ViewSettleTimer->isActive());
  }
  form_->close();
}

QTEST_MAIN(TestUnit1View)
#include "test_Unit1_view.moc"
