// SPDX-License-Identifier: GPL-3.0-or-later
// A framebuffer of the current context's own, of colour and of depth, for frames drawn
// offscreen: pictures, and the backdrop the window's frames are composed over.
#pragma once

#include <QtGui/qopengl.h>

#include <QPointer>
#include <QSize>

class QOpenGLContext;

namespace view {

class TOffscreenBuffer {
 public:
  // Made in the current context; invalid when that has no framebuffers to give.
  explicit TOffscreenBuffer(QSize pixels);
  ~TOffscreenBuffer();
  TOffscreenBuffer(const TOffscreenBuffer&) = delete;
  TOffscreenBuffer& operator=(const TOffscreenBuffer&) = delete;

  bool IsValid() const { return valid_; }
  QSize Size() const { return size_; }
  // Drawing goes into this buffer from now on.
  void Bind();
  // Copies the buffers named (GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT) into another
  // buffer of the same size, or (nullptr) the window's colour.
  void CopyTo(const TOffscreenBuffer* target, GLbitfield buffers) const;
  // Drawing goes into the window again.
  static void BindWindow();

 private:
  // Names for the buffers with the depth format given; true when they make a framebuffer.
  bool Make(GLenum depthFormat);
  void Free();

  QPointer<QOpenGLContext> context_;
  QSize size_;
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  bool valid_ = false;
};

}  // namespace view
