// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of the 3D view in OpenGL 1.1 immediate mode: axes, trajectory, the fixed cone
// and the moving cone in its current pose, drawn from the motion model and the frame's values.
#pragma once

#include <GL/glu.h>

#include <cstdint>

#include "model/motion_model.h"
#include "view/path_choice.h"
#include "view/scene_description.h"
#include "view/scene_frame.h"

namespace view {

// The frame's viewport: the panned one, else the strip's, FViewWidth by ClientHeight.
TViewport Viewport(const TSceneFrame& frame);

// The frame's viewport in device pixels (ratio per logical pixel) times pixelScale, and its
// projection (SetProjection with FovY and FViewWidth / ClientHeight).
void SetView(const TSceneFrame& frame, double ratio, int pixelScale = 1);

// Paths of up to this many entries are drawn whole, every entry sent; of a longer one only
// a part, as TLongPath chooses.
inline constexpr std::int64_t kWholePathEntries = 10000;

// What a frame sends of a path longer than it draws whole.
enum class TLongPath {
  // Only the points and segments that cover a pixel not yet covered as near by those sent
  // before: the whole path's picture (see TPathReduction).
  Reduced,
  // Of N entries, every ceil(N / kWholePathEntries)-th point and every such segment of the
  // polyline, each with its entries as they are and nothing reduced: at most
  // kWholePathEntries of each, for the frames of a view on the move. Each is a primitive of
  // the whole path, so the preview shows no pixel of the path that the whole one lacks.
  Preview,
};

// One complete frame into the current context, without presenting it: the view, then the
// scene with every line width and point size pixelScale times the screen's.
void DrawFrame(const melovir::MotionModel& model, const TSceneFrame& frame, GLUquadric* quadric,
               double ratio, int pixelScale = 1, TLongPath longPath = TLongPath::Reduced);

// The scene of a frame, with line widths and point sizes pixelScale times the screen's:
// DrawBackdrop, then DrawBodies. Each of the three expects GL_MODELVIEW as the matrix mode
// with the eye translation current, and leaves the matrix stack as found.
void DrawScene(const melovir::MotionModel& model, const TSceneFrame& frame, GLUquadric* quadric,
               int pixelScale = 1, std::int64_t wholePathEntries = kWholePathEntries,
               TLongPath longPath = TLongPath::Reduced);

// The layer the bodies are drawn over, cleared first: the axes and the trajectory.
void DrawBackdrop(const melovir::MotionModel& model, const TSceneFrame& frame, int pixelScale = 1,
                  std::int64_t wholePathEntries = kWholePathEntries,
                  TLongPath longPath = TLongPath::Reduced);

// The choice of what the exact backdrop of the model's path sends (TLongPath::Reduced), for
// the frame's view as set in the context (SetView), nothing placed yet.
TPathChoice StartPathChoice(const melovir::MotionModel& model, const TSceneFrame& frame,
                            int pixelScale = 1);

// The backdrop of a long path's exact picture begun: cleared, the axes drawn.
void BeginChosenBackdrop(const melovir::MotionModel& model, const TSceneFrame& frame,
                         int pixelScale = 1);

// Of a complete choice for the path's first choice.Entries() entries, the primitives from
// the from-th on, at most `most` of them (the points first, then the segments), added to a
// backdrop begun with BeginChosenBackdrop that holds those before. Sent in one piece or in
// several, they draw what DrawBackdrop draws of the path, to the pixel, and leave the GL state
// it leaves. The index after the last one sent: choice.Primitives() when all are.
std::int64_t SendChosen(const melovir::MotionModel& model, const TSceneFrame& frame,
                        const TPathChoice& choice, std::int64_t from, std::int64_t most,
                        int pixelScale = 1);

// Trajectory entries from first on (their points, and the segments from entry first - 1),
// added to a backdrop of the same frame values that holds the entries before first. The
// picture is the one DrawBackdrop would draw of the whole path, under the depth test: the
// points and segments have one colour, so their order plays no part.
void DrawTrajectorySince(const melovir::MotionModel& model, const TSceneFrame& frame,
                         std::int64_t first, int pixelScale = 1);

// Over the backdrop: the fixed cone, the moving cone and the analysis arrows, with the line
// state that drawing the trajectory leaves.
void DrawBodies(const melovir::MotionModel& model, const TSceneFrame& frame, GLUquadric* quadric,
                int pixelScale = 1);

// The moving cone in its current pose and the red line from its apex to the tracked point,
// inside the camera matrix. Switches the depth test on, for this and every later frame.
void DrawMovingCone(const melovir::MotionModel& model, GLUquadric* quadric);

// The camera, pushed onto the model-view stack over the eye translation: the frame's shift,
// its tilt about the screen's horizontal axis, its turn about the scene's vertical axis.
void PushCamera(const TSceneFrame& frame);

// The perspective projection of fovY degrees and aspect, clipping at 1 and 10, and the eye
// 8 units in front of the scene origin. Both matrices are built from scratch; the matrix
// mode is left at GL_MODELVIEW.
void SetProjection(float fovY, double aspect);

}  // namespace view
