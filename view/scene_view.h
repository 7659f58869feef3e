// SPDX-License-Identifier: GPL-3.0-or-later
// The native OpenGL window of the 3D view, with its own rendering context.
//
// The window is embedded in the main window's strip between the panels. The main window
// has it present a frame, or draw one into an image; the window itself only reports what
// needs the main window: a repaint (expose or requested update), a context made anew, and
// the mouse and wheel input that lands on it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QTimer>
#include <QWindow>
#include <memory>

#include "view/path_layer.h"
#include "view/scene_drawing.h"

class QOpenGLContext;
struct GLUquadric;

namespace view {

struct TSceneFrame;
class ReportedMessages;

class TSceneView : public QWindow {
  Q_OBJECT

 public:
  explicit TSceneView(QWindow* parent = nullptr);
  ~TSceneView() override;

  // Creates the native window (when it does not exist yet) and the rendering context with
  // a 24-bit depth buffer and double buffering, makes the context current, and makes the
  // quadric both cones are drawn with. False when no context could be had: drawing then
  // does nothing, and the first such failure is told by contextFailed().
  bool CreateContext();
  // Makes the context current on this window. A context that was lost is made anew first
  // (contextRecreated() tells the owner to rebuild its GL state); false without a context.
  bool MakeCurrent();
  // Releases the quadric, then the context: not current any more, then deleted.
  void ReleaseContext();

  // Sets the frame's viewport and projection in the context at once, as the next frames
  // draw with them; false without a context.
  bool ApplyView(const TSceneFrame& frame);
  // Draws the frame and presents it; false when the window cannot show one. For a path of
  // more than kWholePathEntries entries, the axes and the trajectory are kept from the frame
  // before while the view stays the same (TPathLayer); as a preview, such a path is drawn in
  // part straight into the window instead (TLongPath::Preview). So is it while its exact
  // backdrop is drawn anew, which goes on in slices: redrawPending() asks for each.
  bool PresentFrame(const melovir::MotionModel& model, const TSceneFrame& frame,
                    TLongPath longPath = TLongPath::Reduced);
  // One slice of the exact backdrop's redraw, for the model and frame the next frame draws.
  // When that finishes it, a repaint is requested; while more remains, redrawPending()
  // asks for the next slice. A redraw that they no longer describe is given up.
  void ContinueRedraw(const melovir::MotionModel& model, const TSceneFrame& frame);
  // Whether the exact backdrop of a long path is being drawn anew.
  bool Redrawing() const { return layer_.Redrawing(); }
  // The frame as PresentFrame draws it, with pixelScale times the window's device pixels in
  // each direction and every line width and point size pixelScale times the screen's,
  // drawn offscreen, or without framebuffer objects in the window's back buffer, which is not
  // presented. Null when it could not be drawn.
  QImage FrameImage(const melovir::MotionModel& model, const TSceneFrame& frame, int pixelScale);

  // Starts a frame: true, with the context current, when the window can show one.
  bool BeginFrame();
  // Presents the frame drawn since BeginFrame with one buffer swap.
  void EndFrame();
  // Frames presented so far.
  long long PresentedFrames() const { return presentedFrames_; }

  // Asks for one repaint through the event loop; several requests make one repaint.
  void RequestRepaint();

 signals:
  // The window needs its picture drawn: it was exposed, or a repaint was requested.
  void paintRequested();
  // The exact backdrop is being drawn anew: the owner calls ContinueRedraw, once per signal.
  // Sent from the event loop, so that the window's other events come between the slices.
  void redrawPending();
  // The context was created anew after a loss; GL state set earlier is gone.
  void contextRecreated();
  // No context could be made (told once for the window's life): the step that failed and,
  // in brackets, what the system said, in its own words.
  void contextFailed(const QString& reason);
  // Mouse input in logical pixels of this window.
  void mousePressed(QPoint position);
  void mouseMoved(QPoint position);
  void mouseReleased();
  // Wheel rotation in eighths of a degree, positive away from the user.
  void wheelTurned(int angleDelta);

 protected:
  bool event(QEvent* event) override;
  void exposeEvent(QExposeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Tells contextFailed the first time, with the step and what reported gathered; false.
  bool Failed(const QString& step, const ReportedMessages& reported);
  // Draws the picture of FrameImage into image (rows from the bottom up, as GL reads them) in
  // tiles of the window's back buffer; false when the window cannot hold them.
  bool DrawTilesInBackBuffer(const melovir::MotionModel& model, const TSceneFrame& frame,
                             int pixelScale, QImage& image);

  std::unique_ptr<QOpenGLContext> context_;
  bool failureTold_ = false;
  GLUquadric* quadric_ = nullptr;
  TPathLayer layer_;
  QTimer* redrawTimer_ = nullptr;  // the next slice of a redraw, once the events are answered
  long long presentedFrames_ = 0;
};

}  // namespace view
