// SPDX-License-Identifier: GPL-3.0-or-later
// Arrows of the analysis over the scene: the tracked point's velocity and acceleration (with
// the acceleration's rotational and axipetal parts), the instantaneous axis with the angular
// velocity (and its transport and relative parts) and the angular acceleration.
#pragma once

#include <GL/gl.h>

#include <QImage>
#include <QRect>
#include <vector>

#include "model/motion_model.h"
#include "view/scene_description.h"
#include "view/window_projection.h"

namespace view {

// Line widths in pixels of the screen: the four quantities, their parts, the axis line.
inline constexpr GLfloat kArrowLineWidth = 4;
inline constexpr GLfloat kPartArrowLineWidth = 2;
inline constexpr GLfloat kInstantAxisLineWidth = 2;

// An arrow of a frame as it is drawn: its kind, where it starts and its vector in scene
// units, and its label's pixels in the viewport (y up from the lower-left corner; empty
// where the label has no room).
struct TPlacedArrow {
  TArrowKind Kind;
  melovir::Vector3 Start;
  melovir::Vector3 Span;
  QRect Label;
};

// The arrows the choice asks for at the state the model holds (its point's position,
// velocity and acceleration, and the body kinematics handed in), seen through view (the
// camera's matrices), with pixelScale device pixels to each pixel of the screen.
// The largest magnitude of each kind (the scale) is as long as the moving cone's generatrix; where
// a tip would then leave the viewport, every arrow is shortened in the same proportion (to a
// quarter at most), and an arrow shorter than 20 screen pixels across the line of sight is drawn 20
// pixels long. A vector that is zero to the model's rounding, NaN or infinite, or a quantity whose
// scale is 0, has no arrow. Thick arrows come first, the thin parts after them. Each label stands
// beyond its tip, inside the viewport and clear of the others (PlaceLabels).
std::vector<TPlacedArrow> LayOutArrows(const melovir::MotionModel& model,
                                       const TAnalysisArrows& arrows, const TWindowProjection& view,
                                       int pixelScale = 1);

// A kind's label as its tip shows it, scale device pixels to one of the screen's: bold text,
// dark inside a white outline, its rows from the bottom up as glDrawPixels reads them. Made
// once for each kind and size.
const QImage& LabelImage(TArrowKind kind, double scale);

// The arrows of LayOutArrows, inside the camera matrix, after the scene: each a shaft and a
// cone head shaded alike from either side, inside a dark outline, with its label; the
// instantaneous axis a dashed line, outlined alike. What lies behind a cone is drawn stippled
// (dashed shafts), the rest over the scene. Line widths, outlines, labels, the axis line's
// dashes and the 20 pixels are pixelScale times the screen's. Every GL state the arrows
// change is restored; the matrices are left untouched.
void DrawAnalysisArrows(const melovir::MotionModel& model, const TAnalysisArrows& arrows,
                        int pixelScale = 1);

}  // namespace view
