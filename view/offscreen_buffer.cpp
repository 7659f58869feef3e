/*
 * Keeps a colour and a depth renderbuffer under one framebuffer name, drawn into after Bind and
 * blitted out by CopyTo. CopyTo ends with the window's framebuffer bound, so a caller has to Bind
 * again before drawing more here. Framebuffer names belong to one context, so the one that made
 * the buffer must be current whenever it is used.
 */
#include "view/offscreen_buffer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>

namespace view {
namespace {

// The renderbuffer format of the window's depth (and stencil) buffer.
GLenum WindowDepthFormat(const QSurfaceFormat& format) {
  // A window with 24 depth and 8 stencil bits gets GL_DEPTH24_STENCIL8; a size left unset (-1)
  // also falls through to the 24-bit formats.
  if (format.depthBufferSize() >= 32) return GL_DEPTH_COMPONENT32;
  if (format.depthBufferSize() <= 16 && format.depthBufferSize() > 0) return GL_DEPTH_COMPONENT16;
  return format.stencilBufferSize() > 0 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
}

GLenum DepthAttachment(GLenum depthFormat) {
  return depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
}

}  // namespace

TOffscreenBuffer::TOffscreenBuffer(QSize pixels)
    : context_(QOpenGLContext::currentContext()), size_(pixels) {
  // Returning here leaves the names 0 and valid_ false; the destructor can still run, since GL
  // ignores deletion of the name 0.
  if (!context_ || pixels.isEmpty() || !QOpenGLFramebufferObject::hasOpenGLFramebufferObjects() ||
      !QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) {
    return;
  }
  QOpenGLExtraFunctions* gl = context_->extraFunctions();
  const GLenum depthFormat = WindowDepthFormat(context_->format());
  gl->glGenFramebuffers(1, &framebuffer_);
  gl->glGenRenderbuffers(1, &colour_);
  gl->glGenRenderbuffers(1, &depth_);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.width(), pixels.height());
  gl->glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, pixels.width(), pixels.height());
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, DepthAttachment(depthFormat), GL_RENDERBUFFER,
                                depth_);
  valid_ = gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  BindWindow();
}

// The names go with the context when it is not current: it is being replaced or released.
TOffscreenBuffer::~TOffscreenBuffer() {
  // The QPointer is null once the context is destroyed. Names are plain numbers, so deleting them
  // under another context could hit that one's own objects.
  if (!context_ || QOpenGLContext::currentContext() != context_) return;
  QOpenGLExtraFunctions* gl = context_->extraFunctions();
  gl->glDeleteFramebuffers(1, &framebuffer_);
  gl->glDeleteRenderbuffers(1, &colour_);
  gl->glDeleteRenderbuffers(1, &depth_);
}

void TOffscreenBuffer::Bind() {
  QOpenGLContext::currentContext()->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER,
                                                                        framebuffer_);
}

void TOffscreenBuffer::CopyTo(const TOffscreenBuffer* target, GLbitfield buffers) const {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  QOpenGLExtraFunctions* gl = context->extraFunctions();
  gl->glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  gl->glBindFramebuffer(GL_DRAW_FRAMEBUFFER,
                        target ? target->framebuffer_ : context->defaultFramebufferObject());
  // Equal rectangles copy pixel for pixel. GL accepts a depth blit only with GL_NEAREST and
  // between equal depth formats.
  gl->glBlitFramebuffer(0, 0, size_.width(), size_.height(), 0, 0, size_.width(), size_.height(),
                        buffers, GL_NEAREST);
  BindWindow();
}

void TOffscreenBuffer::BindWindow() {
  QOpenGLContext* context = QOpenGLContext::currentContext();
  // Qt does not promise that the window's framebuffer is 0, so the context is asked.
  context->extraFunctions()->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
}

}  // namespace view
