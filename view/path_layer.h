// SPDX-License-Identifier: GPL-3.0-or-later
// The backdrop of the window's frames (axes and trajectory) kept offscreen with its depth
// from one frame to the next, so that a frame of the same view only adds the entries that
// came since: a tick costs the same after an hour's run as after a second's. Each frame is
// composed offscreen over a copy of the backdrop, then copied to the window.
#pragma once

#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>

#include "model/motion_model.h"
#include "view/offscreen_buffer.h"
#include "view/scene_frame.h"

struct GLUquadric;

namespace view {

class TPathLayer {
 public:
  TPathLayer();
  ~TPathLayer();

  // Draws into the current context's window buffer the frame that DrawFrame draws, with
  // the same view set in the context, for a window of the given device pixels. False, with
  // nothing drawn, when the offscreen buffers cannot be had.
  bool DrawFrame(const melovir::MotionModel& model, const TSceneFrame& frame, GLUquadric* quadric,
                 double ratio, QSize pixels);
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

  // Buffers of the window's size; false when they cannot be made.
  bool Prepare(QSize pixels);
  // True when the backdrop holds what the key names and the entries before drawnEntries_.
  bool Holds(const TBackdropKey& key, const melovir::MotionModel& model) const;

  std::unique_ptr<TOffscreenBuffer> backdrop_;
  std::unique_ptr<TOffscreenBuffer> composed_;
  std::optional<TBackdropKey> drawn_;
  std::int64_t drawnEntries_ = 0;
  melovir::TPoint3 lastDrawnEntry_;
};

}  // namespace view
