// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/path_layer.h"

#include "view/scene_drawing.h"

namespace view {
namespace {

// Entries placed, and primitives sent, between two looks at the clock: about a millisecond's
// work each.
constexpr std::int64_t kPlacedBetweenLooks = 1024;
constexpr std::int64_t kSentBetweenLooks = 2048;

}  // namespace

TPathLayer::TPathLayer(std::chrono::milliseconds slice) : slice_(slice) {}
TPathLayer::~TPathLayer() = default;

TPathLayer::TOutcome TPathLayer::DrawFrame(const melovir::MotionModel& model,
                                           const TSceneFrame& frame, GLUquadric* quadric,
                                           double ratio, QSize pixels) {
  if (!Prepare(pixels)) return TOutcome::NoBuffers;
  const TBackdropKey key = KeyOf(model, frame, ratio);
  SetView(frame, ratio);
  if (!Holds(key, model) && !Redraw(key, model, frame)) return TOutcome::Redrawing;
  backdrop_->Bind();
  DrawTrajectorySince(model, frame, drawnEntries_);
  Hold(key, model, model.TrajCount());

  backdrop_->CopyTo(composed_.get(), GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  composed_->Bind();
  DrawBodies(model, frame, quadric);
  composed_->CopyTo(nullptr, GL_COLOR_BUFFER_BIT);
  return TOutcome::Drawn;
}

bool TPathLayer::Continue(const melovir::MotionModel& model, const TSceneFrame& frame,
                          double ratio) {
  if (!redraw_) return false;
  if (!(redraw_->Key == KeyOf(model, frame, ratio)) ||
      model.TrajCount() < redraw_->Choice.Entries()) {
    redraw_.reset();
    return false;
  }
  SetView(frame, ratio);
  return Work(model, frame, false);
}

void TPathLayer::Release() {
  redraw_.reset();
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
    // Also clears drawn_, so a new, empty backdrop is not taken for a drawn one.
    Release();
    backdrop_ = std::make_unique<TOffscreenBuffer>(pixels);
    composed_ = std::make_unique<TOffscreenBuffer>(pixels);
  }
  return backdrop_->IsValid() && composed_->IsValid();
}

bool TPathLayer::Holds(const TBackdropKey& key, const melovir::MotionModel& model) const {
  // A long way on is drawn anew, as a long path is: of what adds to the picture.
  const std::int64_t added = model.TrajCount() - drawnEntries_;
  // A path cut from 100 entries to 40 gives -60 and is rejected before indexing; the last entry's
  // comparison catches a replaced path that is no shorter.
  return drawn_ == key && added >= 0 && added <= kWholePathEntries &&
         model.Trajectory.Entries[static_cast<std::size_t>(drawnEntries_ - 1)] == lastDrawnEntry_;
}

bool TPathLayer::Redraw(const TBackdropKey& key, const melovir::MotionModel& model,
                        const TSceneFrame& frame) {
  // A redraw of this backdrop under way goes on in its own slices.
  if (redraw_ && redraw_->Key == key) return false;
  if (model.TrajCount() <= kWholePathEntries) {
    redraw_.reset();
    backdrop_->Bind();
    DrawBackdrop(model, frame);
    Hold(key, model, model.TrajCount());
    return true;
  }
  redraw_ = std::make_unique<TRedraw>(key, StartPathChoice(model, frame));
  return Work(model, frame, true);
}

bool TPathLayer::Work(const melovir::MotionModel& model, const TSceneFrame& frame,
                      bool firstSlice) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  TPathChoice& choice = redraw_->Choice;
  if (!choice.Done()) {
    while (!choice.Advance(model.Trajectory.Entries, kPlacedBetweenLooks)) {
      if (Clock::now() >= start + slice_) return false;
    }
    // What was chosen is drawn in slices of its own, unless the first slice chose it all.
    if (!firstSlice) return false;
  }
  backdrop_->Bind();
  if (redraw_->Sent < 0) {
    // The backdrop holds nothing whole from here on.
    drawn_.reset();
    BeginChosenBackdrop(model, frame);
    redraw_->Sent = 0;
  }
  // The first slice sends it all, as it chose it all. The others send for half a slice and
  // leave the other half to the rasteriser, whose work is done before the slice ends rather
  // than in the frame that comes next.
  do {
    redraw_->Sent = SendChosen(model, frame, choice, redraw_->Sent, kSentBetweenLooks);
  } while (redraw_->Sent < choice.Primitives() &&
           (firstSlice || Clock::now() < start + slice_ / 2));
  if (!firstSlice) glFinish();
  TOffscreenBuffer::BindWindow();
  if (redraw_->Sent < choice.Primitives()) return false;
  Hold(redraw_->Key, model, choice.Entries());
  redraw_.reset();
  return true;
}

void TPathLayer::Hold(const TBackdropKey& key, const melovir::MotionModel& model,
                      std::int64_t entries) {
  drawn_ = key;
  drawnEntries_ = entries;
  lastDrawnEntry_ = model.Trajectory.Entries[static_cast<std::size_t>(entries - 1)];
}

}  // namespace view
