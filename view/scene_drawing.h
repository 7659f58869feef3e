// The frame of the 3D view in OpenGL 1.1 immediate mode: axes, trajectory, the fixed cone
// and the moving cone in its current pose, drawn from the motion model and a few view values.
#pragma once

#include <GL/glu.h>

#include "model/motion_model.h"
#include "view/analysis_arrows.h"

namespace view {

// The view values a frame reads besides the model.
struct TSceneValues {
  float SpinZ = 220;  // turn of the scene about its vertical z axis; degrees
  float TiltX = -60;  // tilt of the scene about the screen's horizontal axis; degrees
  float TurnY = 0;    // turn about the vertical axis against SpinZ; degrees
  float ShiftX = 0;   // translation of the scene; scene units
  float ShiftY = 0;
  float ShiftZ = 0;
  bool DrawPoints = true;  // trajectory entries as points
  bool DrawLines = true;   // trajectory entries 1 .. TrajCount() - 1 as a polyline
  TAnalysisArrows Arrows;  // arrows over the scene; none by default
};

// Colours of the scene elements, as drawn.
inline constexpr GLfloat kFixedConeColor[3] = {0.19f, 0.43f, 0.55f};
inline constexpr GLfloat kMovingConeColor[3] = {0.656f, 0.75f, 0.8f};

// One complete frame into the current context, without presenting it. Expects GL_MODELVIEW
// as the matrix mode with the eye translation current; leaves the matrix stack as found.
void DrawScene(const melovir::MotionModel& model, const TSceneValues& values, GLUquadric* quadric);

// The moving cone in its current pose and the red line from its apex to the tracked point,
// inside the camera matrix. Switches the depth test on, for this and every later frame.
void DrawMovingCone(const melovir::MotionModel& model, GLUquadric* quadric);

// The perspective projection of fovY degrees and aspect, clipping at 1 and 10, and the eye
// 8 units in front of the scene origin. Both matrices are built from scratch; the matrix
// mode is left at GL_MODELVIEW.
void SetProjection(float fovY, double aspect);

}  // namespace view
