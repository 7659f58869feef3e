// SPDX-License-Identifier: GPL-3.0-or-later
// The backdrop of the window's frames (axes and trajectory) kept offscreen with its depth
// from one frame to the next, so that a frame of the same view only adds the entries that
// came since: a tick costs the same after an hour's run as after a second's. Each frame is
// composed offscreen over a copy of the backdrop, then copied to the window.
//
// A backdrop drawn anew is made in slices of about kRedrawSlice each, so that the window
// answers its events meanwhile: first the choice of what the exact path sends (TPathChoice,
// the CPU's work), then the drawing of what was chosen, a piece at a time. While that goes on, the
// frames are the owner's to draw (the view previews the path). The finished backdrop is the one
// drawn in one go, to the pixel, and the entries that came meanwhile are added to it as to any kept
// backdrop.
#pragma once

#include <QSize>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/motion_model.h"
#include "view/offscreen_buffer.h"
#include "view/path_choice.h"
#include "view/scene_frame.h"

struct GLUquadric;

namespace view {

// How long one slice of a backdrop's redraw works before the window's events are answered.
inline constexpr std::chrono::milliseconds kRedrawSlice{40};

class TPathLayer {
 public:
  explicit TPathLayer(std::chrono::milliseconds slice = kRedrawSlice);
  ~TPathLayer();

  enum class TOutcome {
    Drawn,      // the frame is drawn into the window buffer
    Redrawing,  // the backdrop is being drawn anew (Continue goes on with it); nothing drawn
    NoBuffers,  // the offscreen buffers cannot be had; nothing drawn
  };
  // Draws into the current context's window buffer the frame that DrawFrame draws, with
  // the same view set in the context, for a window of the given device pixels. A backdrop
  // that is to be drawn anew is begun with one slice, and the frame drawn when that slice
  // finishes it.
  TOutcome DrawFrame(const melovir::MotionModel& model, const TSceneFrame& frame,
                     GLUquadric* quadric, double ratio, QSize pixels);
  // One more slice of the backdrop's redraw, for the model and frame the next frame draws, in
  // the current context; true when that finished the backdrop, so that the next DrawFrame
  // draws the frame. A redraw that they no longer describe is given up.
  bool Continue(const melovir::MotionModel& model, const TSceneFrame& frame, double ratio);
  // Whether a redraw is under way.
  bool Redrawing() const { return redraw_ != nullptr; }
  // Lets the buffers go, as before the context goes.
  void Release();

 private:
  // What the backdrop was drawn from, besides the entries.
  struct TBackdropKey {
    TViewValues View;
    bool DrawPoints, DrawLines;
    double Ratio;
    melovir::MotionParameters Parameters;
    const melovir::MotionModel* Model;
    std::uint64_t Rewrites;
    bool DepthTest, LineSmooth;  // the GL state the axes and the trajectory are drawn in
    friend bool operator==(const TBackdropKey&, const TBackdropKey&) = default;
  };
  static TBackdropKey KeyOf(const melovir::MotionModel& model, const TSceneFrame& frame,
                            double ratio);

  // A backdrop being drawn anew: for the key and the path's first Choice.Entries() entries,
  // of which the first Sent primitives chosen are drawn (-1 while the backdrop still holds
  // what it held).
  struct TRedraw {
    TBackdropKey Key;
    TPathChoice Choice;
    std::int64_t Sent = -1;
  };

  // Buffers of the window's size; false when they cannot be made.
  bool Prepare(QSize pixels);
  // True when the backdrop holds what the key names and the entries before drawnEntries_.
  bool Holds(const TBackdropKey& key, const melovir::MotionModel& model) const;
  // The backdrop begun anew for the key: drawn at once when the path is drawn whole, else
  // its redraw started with its first slice. True when the backdrop holds the key.
  bool Redraw(const TBackdropKey& key, const melovir::MotionModel& model, const TSceneFrame& frame);
  // A slice of the redraw under way, in the view set in the context: the choice placed on
  // for a slice's time; once it is complete, in the slices after, what was chosen drawn
  // (in the redraw's first slice at once, if that completed it). True when that finished the
  // backdrop.
  bool Work(const melovir::MotionModel& model, const TSceneFrame& frame, bool firstSlice);
  // The backdrop holds the model's first `entries` entries for the key.
  void Hold(const TBackdropKey& key, const melovir::MotionModel& model, std::int64_t entries);

  std::chrono::milliseconds slice_;
  std::unique_ptr<TOffscreenBuffer> backdrop_;
  std::unique_ptr<TOffscreenBuffer> composed_;
  std::optional<TBackdropKey> drawn_;
  std::int64_t drawnEntries_ = 0;
  melovir::TPoint3 lastDrawnEntry_;
  std::unique_ptr<TRedraw> redraw_;
};

}  // namespace view
