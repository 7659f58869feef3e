// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/scene_view.h"

#include <QExposeEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QStringList>
#include <QWheelEvent>
#include <algorithm>

#include "view/scene_drawing.h"

namespace view {
namespace {

// The polygon stipple's pattern repeats every 32 pixels of the window in each direction.
constexpr int kStipplePeriod = 32;

}  // namespace

// What Qt warns of while it lasts (passed on as before): the reason Qt gives where a context
// cannot be made. Made and ended on the one thread that makes contexts.
class ReportedMessages {
 public:
  ReportedMessages() : previous_(qInstallMessageHandler(&Keep)), outer_(current_) {
    current_ = this;
  }
  ~ReportedMessages() {
    current_ = outer_;
    qInstallMessageHandler(previous_);
  }
  ReportedMessages(const ReportedMessages&) = delete;
  ReportedMessages& operator=(const ReportedMessages&) = delete;

  QString Text() const {
    QStringList distinct = messages_;
    distinct.removeDuplicates();
    return distinct.join(QStringLiteral("; "));
  }

 private:
  static void Keep(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg) current_->messages_ << message;
    current_->previous_(type, context, message);
  }

  static inline ReportedMessages* current_ = nullptr;
  QtMessageHandler previous_;
  ReportedMessages* outer_;
  QStringList messages_;
};

TSceneView::TSceneView(QWindow* parent) : QWindow(parent) {
  setSurfaceType(QSurface::OpenGLSurface);
  // A click on the view must not make it the focus window: keys stay with the main window.
  setFlag(Qt::WindowDoesNotAcceptFocus);
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setDepthBufferSize(24);
  // A compatibility context: the scene is drawn in immediate mode.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  setFormat(format);
  redrawTimer_ = new QTimer(this);
  redrawTimer_->setSingleShot(true);
  redrawTimer_->setInterval(0);
  connect(redrawTimer_, &QTimer::timeout, this, &TSceneView::redrawPending);
}

TSceneView::~TSceneView() { ReleaseContext(); }

bool TSceneView::CreateContext() {
  if (!handle()) create();
  layer_.Release();
  const ReportedMessages reported;
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(requestedFormat());
  if (!context->create()) return Failed(QStringLiteral("система не дала контекста"), reported);
  context_ = std::move(context);
  if (!context_->makeCurrent(this)) {
    return Failed(QStringLiteral("контекст не удалось сделать текущим"), reported);
  }
  if (quadric_ == nullptr) quadric_ = gluNewQuadric();
  return true;
}

bool TSceneView::Failed(const QString& step, const ReportedMessages& reported) {
  if (failureTold_) return false;
  failureTold_ = true;
  const QString details = reported.Text();
  emit contextFailed(details.isEmpty() ? step : QStringLiteral("%1 (%2)").arg(step, details));
  return false;
}

bool TSceneView::MakeCurrent() {
  if (!context_) return false;
  if (!context_->isValid()) {
    if (!CreateContext()) return false;
    emit contextRecreated();
  }
  return context_->makeCurrent(this);
}

void TSceneView::ReleaseContext() {
  layer_.Release();
  if (quadric_ != nullptr) gluDeleteQuadric(quadric_);
  quadric_ = nullptr;
  if (!context_) return;
  context_->doneCurrent();
  context_.reset();
}

bool TSceneView::ApplyView(const TSceneFrame& frame) {
  if (!MakeCurrent()) return false;
  SetView(frame, devicePixelRatio());
  return true;
}

bool TSceneView::PresentFrame(const melovir::MotionModel& model, const TSceneFrame& frame,
                              TLongPath longPath) {
  if (!BeginFrame()) return false;
  const double ratio = devicePixelRatio();
  // A path that is drawn whole, or previewed, is drawn straight into the window, as the
  // rasteriser draws there; a longer one over the backdrop kept offscreen, and previewed
  // while that is drawn anew.
  TPathLayer::TOutcome layered = TPathLayer::TOutcome::NoBuffers;
  if (model.TrajCount() > kWholePathEntries && longPath == TLongPath::Reduced) {
    layered = layer_.DrawFrame(model, frame, quadric_, ratio, size() * ratio);
  }
  if (layered == TPathLayer::TOutcome::Redrawing) {
    longPath = TLongPath::Preview;
    redrawTimer_->start();
  }
  if (layered != TPathLayer::TOutcome::Drawn) DrawFrame(model, frame, quadric_, ratio, 1, longPath);
  EndFrame();
  return true;
}

void TSceneView::ContinueRedraw(const melovir::MotionModel& model, const TSceneFrame& frame) {
  if (!layer_.Redrawing() || !MakeCurrent()) return;
  if (layer_.Continue(model, frame, devicePixelRatio())) {
    RequestRepaint();
  } else if (layer_.Redrawing()) {
    redrawTimer_->start();
  }
}

QImage TSceneView::FrameImage(const melovir::MotionModel& model, const TSceneFrame& frame,
                              int pixelScale) {
  if (!MakeCurrent()) return {};
  const QSize pixels = size() * devicePixelRatio() * pixelScale;
  TOffscreenBuffer target(pixels);
  // Read as the window shows it: alpha (which smoothing writes) plays no part. GL's rows go
  // from the bottom up.
  QImage image(pixels, QImage::Format_RGBX8888);
  if (target.IsValid()) {
    target.Bind();
    DrawFrame(model, frame, quadric_, devicePixelRatio(), pixelScale);
    glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    TOffscreenBuffer::BindWindow();
  } else if (!DrawTilesInBackBuffer(model, frame, pixelScale, image)) {
    image = QImage();
  }
  // The window's own frames are drawn with its own viewport again.
  SetView(frame, devicePixelRatio());
  return image.mirrored();
}

// Without framebuffer objects (Windows' own OpenGL 1.1, as on a virtual machine or a remote
// desktop), the picture is drawn into the window's back buffer, which is never presented: in
// tiles of the window's size, each with the viewport moved by the tile's place in the picture,
// so that every tile holds the pixels of one drawing of the whole picture. The tiles start at
// multiples of 32 pixels, where the polygon stipple's pattern starts again.
bool TSceneView::DrawTilesInBackBuffer(const melovir::MotionModel& model, const TSceneFrame& frame,
                                       int pixelScale, QImage& image) {
  const QSize window = size() * devicePixelRatio();
  const QSize step(window.width() / kStipplePeriod * kStipplePeriod,
                   window.height() / kStipplePeriod * kStipplePeriod);
  GLint largest[2] = {};
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, largest);
  const TViewport viewport = Viewport(frame);
  const double scale = devicePixelRatio() * pixelScale;
  if (!isExposed() || step.isEmpty() || viewport.Width * scale > largest[0] ||
      viewport.Height * scale > largest[1]) {
    return false;
  }
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ROW_LENGTH, image.width());
  TSceneFrame tile = frame;
  for (int top = 0;; top += step.height()) {
    for (int left = 0;; left += step.width()) {
      SetView(frame, devicePixelRatio(), pixelScale);
      GLint placed[4] = {};
      glGetIntegerv(GL_VIEWPORT, placed);
      glViewport(placed[0] - left, placed[1] - top, placed[2], placed[3]);
      tile.Arrows.TileOrigin = QPoint(left, top);
      DrawScene(model, tile, quadric_, pixelScale);
      glReadPixels(0, 0, std::min(window.width(), image.width() - left),
                   std::min(window.height(), image.height() - top), GL_RGBA, GL_UNSIGNED_BYTE,
                   image.bits() + (static_cast<qsizetype>(top) * image.width() + left) * 4);
      if (left + window.width() >= image.width()) break;
    }
    if (top + window.height() >= image.height()) break;
  }
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  return true;
}

bool TSceneView::BeginFrame() { return isExposed() && MakeCurrent(); }

void TSceneView::EndFrame() {
  context_->swapBuffers(this);
  ++presentedFrames_;
}

void TSceneView::RequestRepaint() { requestUpdate(); }

bool TSceneView::event(QEvent* event) {
  if (event->type() == QEvent::UpdateRequest) {
    emit paintRequested();
    return true;
  }
  // The context must not stay current on a native window that is going away.
  if (event->type() == QEvent::PlatformSurface &&
      static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
          QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed &&
      context_ && QOpenGLContext::currentContext() == context_.get()) {
    context_->doneCurrent();
  }
  return QWindow::event(event);
}

void TSceneView::exposeEvent(QExposeEvent*) {
  if (isExposed()) emit paintRequested();
}

void TSceneView::mousePressEvent(QMouseEvent* event) {
  emit mousePressed(event->position().toPoint());
}

void TSceneView::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->position().toPoint());
}

void TSceneView::mouseReleaseEvent(QMouseEvent*) { emit mouseReleased(); }

void TSceneView::wheelEvent(QWheelEvent* event) { emit wheelTurned(event->angleDelta().y()); }

}  // namespace view
