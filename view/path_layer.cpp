// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/path_layer.h"

#include "view/scene_drawing.h"

namespace view {

TPathLayer::TPathLayer() = default;
TPathLayer::~TPathLayer() = default;

bool TPathLayer::DrawFrame(const melovir::MotionModel& model, const TSceneFrame& frame,
                           GLUquadric* quadric, double ratio, QSize pixels) {
  if (!Prepare(pixels)) return false;
  const TBackdropKey key = KeyOf(model, frame, ratio);
  SetView(frame, ratio);
  backdrop_->Bind();
  if (Holds(key, model)) {
    DrawTrajectorySince(model, frame, drawnEntries_);
  } else {
    DrawBackdrop(model, frame);
    drawn_ = key;
  }
  drawnEntries_ = model.TrajCount();
  lastDrawnEntry_ = melovir::CurrentPosition(model);

  backdrop_->CopyTo(composed_.get(), GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  composed_->Bind();
  DrawBodies(model, frame, quadric);
  composed_->CopyTo(nullptr, GL_COLOR_BUFFER_BIT);
  return true;
}

void TPathLayer::Release() {
  drawn_.reset();
  composed_.reset();
  backdrop_.reset();
}

TPathLayer::TBackdropKey TPathLayer::KeyOf(const melovir::MotionModel& model,
                                           const TSceneFrame& frame, double ratio) {
  return {frame,
          frame.DrawPoints,
          frame.DrawLines,
          ratio,
          model,
          &model,
          model.Trajectory.Rewrites,
          glIsEnabled(GL_DEPTH_TEST) == GL_TRUE,
          glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE};
}

bool TPathLayer::Prepare(QSize pixels) {
  // Buffers that could not be made are kept too, so that they are not asked for every frame.
  if (!backdrop_ || backdrop_->Size() != pixels) {
    Release();
    backdrop_ = std::make_unique<TOffscreenBuffer>(pixels);
    composed_ = std::make_unique<TOffscreenBuffer>(pixels);
  }
  return backdrop_->IsValid() && composed_->IsValid();
}

bool TPathLayer::Holds(const TBackdropKey& key, const melovir::MotionModel& model) const {
  // A long way on is drawn anew, as a long path is: of what adds to the picture.
  const std::int64_t added = model.TrajCount() - drawnEntries_;
  return drawn_ == key && added >= 0 && added <= kWholePathEntries &&
         model.Trajectory.Entries[static_cast<std::size_t>(drawnEntries_ - 1)] == lastDrawnEntry_;
}

}  // namespace view
