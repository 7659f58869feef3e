// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D view of the main window: projection, frames, and navigation with the keyboard,
// the mouse and the wheel.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/panel_scale.h"
#include "forms/panel_scroller.h"
#include "forms/presentation_control.h"
#include "forms/time_control.h"
#include "forms/time_strip.h"
#include "platform/close_up_combo_box.h"
#include "platform/message_box.h"
#include "view/scene_drawing.h"
#include "view/scene_view.h"

namespace {

// Wheel rotation of one notch, in eighths of a degree.
constexpr int kWheelNotch = 120;
// Steps of the view values.
constexpr float kKeyTurn = 5;
constexpr float kDragTurn = 1;
constexpr float kKeyZoom = 0.5f;
constexpr float kWheelZoom = 1.5f;

// The keys that turn, tilt or zoom the view.
bool TurnsOrZooms(int key) {
  switch (key) {
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Insert:
    case Qt::Key_Delete:
      return true;
    default:
      return false;
  }
}

}  // namespace

int TForm1::ClientWidth() const { return centralWidget()->width(); }
int TForm1::ClientHeight() const { return centralWidget()->height(); }
int TForm1::ViewHeight() const { return FViewContainer->height(); }

void TForm1::TakeViewWidth() {
  Frame.FViewWidth = ClientWidth() - GroupBox1->width() - GroupBox2->width();
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  LayoutClientArea();
  // Qt creates the window before it is shown: the strip of the maximized window is known
  // only at the first resize of the shown, maximized window, and is taken then, once.
  if (!ViewWidthTaken && isVisible() && isMaximized() && !isFullScreen()) {
    TakeViewWidth();
    ViewWidthTaken = true;
  }
  FitViewWidth();
  FormResize();
  // The window system may lay the window out in full screen, or out of it, after it says the
  // state changed: the analysis windows go by the view as it then lies.
  if (isFullScreen() || AnalysisPlacedInFullScreen) Analysis->PlaceWindows();
  AnalysisPlacedInFullScreen = isFullScreen();
}

void TForm1::FitViewWidth() {
  if (isFullScreen()) {
    if (!LaidOutViewWidth) LaidOutViewWidth = Frame.FViewWidth;
    TakeViewWidth();
  } else if (LaidOutViewWidth) {
    Frame.FViewWidth = *LaidOutViewWidth;
    LaidOutViewWidth.reset();
  }
}

// The entry panel keeps its layout; the results panel grows and scrolls where it must.
void TForm1::TextScaleChanged() {
  const double scale = Presentation->TextScale();
  ResultsPanelScale->Apply(scale);
  ResultsScroller->SetContentHeight(ResultsPanelScale->PanelHeight(scale));
  Time->Strip->SetTextScale(scale);
  LayoutClientArea();
  FitViewWidth();
  // The analysis windows go by the view as now laid out.
  Analysis->SetTextScale(scale);
  FormResize();
}

// The time strip, while it shows, along the bottom of the view's strip.
void TForm1::LayoutClientArea() {
  const int height = ClientHeight();
  SettingsScroller->Layout(0, height);
  ResultsScroller->Layout(ClientWidth() - GroupBox2->width(), height);
  const int stripWidth = std::max(0, GroupBox2->x() - GroupBox1->width());
  TTimeStrip* timeStrip = Time->Strip;
  const int timeStripHeight =
      timeStrip->isVisibleTo(this) ? std::min(height, timeStrip->sizeHint().height()) : 0;
  timeStrip->setGeometry(GroupBox1->width(), height - timeStripHeight, stripWidth, timeStripHeight);
  FViewContainer->setGeometry(GroupBox1->width(), 0, stripWidth, height - timeStripHeight);
}

// The projection for FovY and FViewWidth / ClientHeight, with the viewport back on the
// strip; then a repaint. Before the context exists only the frame's values change.
void TForm1::FormResize() {
  Frame.ClientHeight = ViewHeight();
  Frame.Pan.reset();
  if (FView->ApplyView(Frame)) FView->RequestRepaint();
}

void TForm1::ViewContextFailed(const QString& reason) {
  const QString text = QStringLiteral(
                           "Трёхмерный вид не будет нарисован: не удалось создать контекст "
                           "OpenGL — %1. Остальное работает: параметры, прогон, панель "
                           "результатов, меню «Анализ» и «Время».")
                           .arg(reason);
  QTimer::singleShot(0, this, [this, text] { platform::ShowMessage(text, this); });
}

// The frame holds everything drawn, arrows included, as taken when the moment shown changed.
void TForm1::FormPaint() {
  FView->PresentFrame(
      Model, Frame,
      ViewSettleTimer->isActive() ? view::TLongPath::Preview : view::TLongPath::Reduced);
}

void TForm1::CheckBox1Click() {
  Frame.DrawLines = CheckBox1->isChecked();
  FormPaint();
}

void TForm1::CheckBox2Click() {
  Frame.DrawPoints = CheckBox2->isChecked();
  FormPaint();
}

void TForm1::ViewChanged() {
  if (Model.TrajCount() > view::kWholePathEntries) ViewSettleTimer->start();
}

// Keys reach the window only while none of its controls holds the focus; the window does
// not take them from the controls, which keep Home, End, the arrows and the rest. Nor does
// it act on them while it holds the focus for a disabled control.
void TForm1::keyPressEvent(QKeyEvent* event) {
  const QWidget* holder = QApplication::focusWidget();
  if ((holder == nullptr || holder == this) && FocusKeptFor == nullptr) FormKeyDown(event->key());
  QMainWindow::keyPressEvent(event);
}

void TForm1::FormKeyDown(int key) {
  if (TurnsOrZooms(key)) ViewChanged();
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      Frame.SilhouetteNext = !Frame.SilhouetteNext;
      break;
    case Qt::Key_Escape:
      close();
      break;
    case Qt::Key_End:
      Frame.FSpinZ = Frame.FSpinZ - kKeyTurn;
      break;
    case Qt::Key_Home:
      Frame.FSpinZ = Frame.FSpinZ + kKeyTurn;
      break;
    case Qt::Key_Left:
      Frame.FTurnY = Frame.FTurnY + kKeyTurn;
      break;
    case Qt::Key_Up:
      Frame.FTiltX = Frame.FTiltX + kKeyTurn;
      break;
    case Qt::Key_Right:
      Frame.FTurnY = Frame.FTurnY - kKeyTurn;
      break;
    case Qt::Key_Down:
      Frame.FTiltX = Frame.FTiltX - kKeyTurn;
      break;
    case Qt::Key_Insert:
      Frame.FovY = Frame.FovY - kKeyZoom;
      FormResize();
      break;
    case Qt::Key_Delete:
      Frame.FovY = Frame.FovY + kKeyZoom;
      FormResize();
      break;
    default:
      break;
  }
  FView->RequestRepaint();
}

// A press on the view takes the keyboard focus from the controls to the window, so that
// the view keys work after a click on the picture.
void TForm1::ViewMousePressed(QPoint position) {
  FocusKeptFor = nullptr;
  setFocus(Qt::MouseFocusReason);
  FormMouseDown(position.x() + FViewContainer->x(), position.y() + FViewContainer->y());
}

void TForm1::FormMouseDown(int x, int y) {
  MouseHeld = true;
  DownX = x;
  DownY = y;
}

// The end of a drag that previewed the path: the exact frame.
void TForm1::FormMouseUp() {
  MouseHeld = false;
  if (!ViewSettleTimer->isActive()) return;
  ViewSettleTimer->stop();
  FView->RequestRepaint();
}

// A drag turns the scene one degree per move event by the side of the press point the
// pointer is on, or moves the picture's centre under the pointer.
void TForm1::FormMouseMove(int x, int y) {
  if (!MouseHeld) return;
  if (RadioButton1->isChecked()) {
    if (x > DownX) {
      Frame.FTurnY = Frame.FTurnY + kDragTurn;
    } else {
      Frame.FSpinZ = Frame.FSpinZ + kDragTurn;
    }
    Frame.FTiltX = y > DownY ? Frame.FTiltX + kDragTurn : Frame.FTiltX - kDragTurn;
  } else {
    // The window's outer height: the picture sits higher than the pointer by the frame,
    // caption and menu bar, as the viewport is measured from the client area's bottom (the
    // view's, above the time strip while it shows).
    const int outerHeight = frameGeometry().height();
    const int width = Frame.FViewWidth;
    Frame.Pan =
        view::TViewport{x - width / 2 - FViewContainer->x(),
                        outerHeight / 2 - y - (ClientHeight() - ViewHeight()), width, outerHeight};
    FView->ApplyView(Frame);
  }
  ViewChanged();
  FView->RequestRepaint();
}

void TForm1::FormMouseWheelDown() {
  Frame.FovY = Frame.FovY + kWheelZoom;
  ViewChanged();
  FormResize();
}

void TForm1::FormMouseWheelUp() {
  Frame.FovY = Frame.FovY - kWheelZoom;
  ViewChanged();
  FormResize();
}

// A wheel turn over a control that does not take it reaches the window.
void TForm1::wheelEvent(QWheelEvent* event) {
  RouteWheel(event->angleDelta().y());
  event->ignore();
}

// The focused control takes the wheel first: of this window's controls only the point list
// takes it, changing its item as a keyboard choice does. A turn sent this way goes no
// further than the list, so one it leaves zooms here.
void TForm1::RouteWheel(int angleDelta) {
  if (ComboBox1->hasFocus()) {
    QWheelEvent turn(QPointF(), QPointF(), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    turn.setAccepted(false);
    QCoreApplication::sendEvent(ComboBox1, &turn);
    if (turn.isAccepted()) return;
  }
  AccumulateWheel(angleDelta);
}

// A list that would change its item under a passing wheel only takes the wheel while it
// holds the focus, as the focused control alone takes it; otherwise the turn zooms.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ComboBox1 && event->type() == QEvent::Wheel && !ComboBox1->hasFocus()) {
    AccumulateWheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

// Positive rotation is away from the user. Fine-grained wheels and touchpads send less
// than a notch per event; the rest waits for the next events.
void TForm1::AccumulateWheel(int angleDelta) {
  WheelRemainder += angleDelta;
  while (WheelRemainder >= kWheelNotch) {
    WheelRemainder -= kWheelNotch;
    FormMouseWheelUp();
  }
  while (WheelRemainder <= -kWheelNotch) {
    WheelRemainder += kWheelNotch;
    FormMouseWheelDown();
  }
}
