// SPDX-License-Identifier: GPL-3.0-or-later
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

// Depth of 32 bits where the driver gives it, which leaves the fewest ties between a line and
// what lies under it to the last bits, else the window's depth format.
TOffscreenBuffer::TOffscreenBuffer(QSize pixels)
    : context_(QOpenGLContext::currentContext()), size_(pixels) {
  if (!context_ || pixels.isEmpty() || !QOpenGLFramebufferObject::hasOpenGLFramebufferObjects() ||
      !QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) {
    return;
  }
  for (const GLenum depthFormat :
       {GLenum{GL_DEPTH_COMPONENT32}, WindowDepthFormat(context_->format())}) {
    valid_ = Make(depthFormat);
    if (valid_) break;
    Free();
  }
  BindWindow();
}

// The names go with the context when it is not current: it is being replaced or released. A
// buffer never made calls nothing: without framebuffer objects, Windows' OpenGL has none of
// their functions to call.
TOffscreenBuffer::~TOffscreenBuffer() {
  if (framebuffer_ != 0 && context_ && QOpenGLContext::currentContext() == context_) Free();
}

bool TOffscreenBuffer::Make(GLenum depthFormat) {
  QOpenGLExtraFunctions* gl = context_->extraFunctions();
  gl->glGenFramebuffers(1, &framebuffer_);
  gl->glGenRenderbuffers(1, &colour_);
  gl->glGenRenderbuffers(1, &depth_);
  gl->glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size_.width(), size_.height());
  gl->glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl->glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, size_.width(), size_.height());
  gl->glBindRenderbuffer(GL_RENDERBUFFER, 0);
  gl->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  gl->glFramebufferRenderbuffer(GL_FRAMEBUFFER, DepthAttachment(depthFormat), GL_RENDERBUFFER,
                                depth_);
  return gl->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void TOffscreenBuffer::Free() {
  QOpenGLExtraFunctions* gl = context_->extraFunctions();
  gl->glDeleteFramebuffers(1, &framebuffer_);
  gl->glDeleteRenderbuffers(1, &colour_);
  gl->glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = colour_ = depth_ = 0;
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
