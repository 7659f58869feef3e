#include "view/scene_view.h"

#include <QExposeEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QWheelEvent>

#include "view/scene_drawing.h"

namespace view {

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
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(requestedFormat());
  if (!context->create()) return false;
  context_ = std::move(context);
  if (!context_->makeCurrent(this)) return false;
  if (quadric_ == nullptr) quadric_ = gluNewQuadric();
  return true;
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
  if (!target.IsValid()) return {};
  target.Bind();
  DrawFrame(model, frame, quadric_, devicePixelRatio(), pixelScale);
  // Read as the window shows it: alpha (which smoothing writes) plays no part.
  QImage image(pixels, QImage::Format_RGBX8888);
  glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  TOffscreenBuffer::BindWindow();
  // The window's own frames are drawn with its own viewport again.
  SetView(frame, devicePixelRatio());
  return image.mirrored();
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
