// Arrows of the analysis over the scene: the tracked point's velocity and acceleration (with
// the acceleration's rotational and axipetal parts), the instantaneous axis with the angular
// velocity (and its transport and relative parts) and the angular acceleration.
#pragma once

#include <GL/gl.h>

#include "model/body_kinematics.h"
#include "model/motion_model.h"
#include "model/run_analysis.h"
#include "view/scene_colors.h"

namespace view {

// Which arrows a frame shows, the body kinematics of the state they show and the scales
// they are drawn to.
struct TAnalysisArrows {
  bool PointVectors = false;           // v and a at the tracked point
  bool AccelerationParts = false;      // epsilon x r and omega x (omega x r); with PointVectors
  bool InstantAxis = false;            // the axis line, omega with its two parts, epsilon
  melovir::RunScales Scales;           // the largest |v|, |a|, |omega|, |epsilon|, with their parts
  bool WholeRunScale = false;          // Scales are the whole run's (else the moment's)
  double LabelScale = 1;               // device pixels per pixel of the screen, for the labels
  melovir::BodyKinematics Kinematics;  // of the state the model holds (CalcBodyKinematics)

  bool Any() const { return PointVectors || InstantAxis; }
};

// Line widths in pixels of the screen: the four quantities, their parts, the axis line.
inline constexpr GLfloat kArrowLineWidth = 4;
inline constexpr GLfloat kPartArrowLineWidth = 2;
inline constexpr GLfloat kInstantAxisLineWidth = 2;

// The arrows the choice asks for, at the state the model holds (its point's position,
// velocity and acceleration, and the body kinematics handed in), inside the camera matrix,
// after the scene: each a shaft and
// a shaded cone head inside a dark outline, with a short label beyond its tip; what lies
// behind a cone is drawn stippled (dashed shafts), the rest over the scene. The largest magnitude
// of each kind (the scale) is drawn as long as the moving cone's generatrix; where a tip would then
// leave the viewport, every arrow is shortened in the same proportion (to a quarter at most), and
// an arrow shorter than 20 screen pixels across the line of sight is drawn 20 pixels long. A vector
// that is zero (at the model's precision), NaN or infinite, or a quantity whose scale is 0, draws
// nothing. Line widths, outlines, labels, the axis line's dashes and the 20 pixels are pixelScale
// times the screen's. Every GL state the arrows change is restored; the matrices are left
// untouched.
void DrawAnalysisArrows(const melovir::MotionModel& model, const TAnalysisArrows& arrows,
                        int pixelScale = 1);

}  // namespace view
