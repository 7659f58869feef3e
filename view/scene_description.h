// SPDX-License-Identifier: GPL-3.0-or-later
// What the 3D scene shows, described once for everything that draws it: the GL view, the
// arrow legend and the still pictures. The colours, the axes, the moving cone's placement
// and the kinds of analysis arrows (what each stands for, its colour, tip label and legend
// caption, where it starts and when it is zero). No GL here.
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <array>
#include <vector>

#include "model/body_kinematics.h"
#include "model/motion_model.h"
#include "model/run_analysis.h"
#include "model/vector3.h"

namespace view {

// Colours as red, green and blue from 0 to 1.
using TColor = float[3];

inline constexpr TColor kFixedConeColor = {0.19f, 0.43f, 0.55f};
inline constexpr TColor kMovingConeColor = {0.656f, 0.75f, 0.8f};
inline constexpr TColor kAxisXColor = {1, 1, 0};
inline constexpr TColor kAxisYColor = {1, 0, 0};
inline constexpr TColor kAxisZColor = {0, 0, 1};
inline constexpr TColor kTrajectoryColor = {1, 0, 0};  // the path and the apex line

// Colours of the analysis arrows, distinct from the axes, the cones, the path and each
// other, each at least 3:1 in luminance contrast against its dark outline, which in turn has
// at least 3:1 against the white background, both cones and the legends' background. No
// component falls halfway between two 8-bit levels, so every frame buffer rounds it alike.
inline constexpr TColor kVelocityColor = {0.12f, 0.8f, 0.12f};         // green
inline constexpr TColor kAccelerationColor = {1, 0.2f, 1};             // magenta
inline constexpr TColor kRotationalPartColor = {1, 0.55f, 0};          // orange
inline constexpr TColor kAxipetalPartColor = {0.32f, 0.85f, 1};        // sky blue
inline constexpr TColor kInstantAxisColor = {0, 0.6f, 0.6f};           // teal, dashed
inline constexpr TColor kAngularVelocityColor = {1, 0.92f, 0.35f};     // light gold
inline constexpr TColor kTransportPartColor = {0.75f, 0.75f, 0.75f};   // light grey
inline constexpr TColor kRelativePartColor = {1, 0.52f, 0.72f};        // pink
inline constexpr TColor kAngularAccelerationColor = {0.6f, 0.45f, 1};  // violet
inline constexpr TColor kArrowOutlineColor = {0, 0, 0};                // black

// The background of the axis legend, of the arrow legend below it and of a saved picture's
// caption.
inline constexpr QColor kLegendBackground{224, 223, 227};

QColor ColorOf(const TColor& rgb);

// The axes: each is this many times the larger of the fixed cone's radius and height long
// (the height when they are equal), so that it sticks out of the fixed cone; its arrowhead's
// two strokes go back this share of the axis and this far (scene units) aside.
inline constexpr long double kAxisLengthShare = 1.3L;
inline constexpr long double kAxisHeadShare = 0.07L;
inline constexpr double kAxisHeadSpread = 0.03;

float AxisLength(const melovir::MotionModel& m);

// One straight stroke of an axis drawing, in scene units.
struct TAxisStroke {
  std::array<float, 3> From;
  std::array<float, 3> To;
  const TColor* Color;
};

// The x, y and z axes from the origin, each its line and the two strokes of its arrowhead,
// in the order they are drawn.
std::array<TAxisStroke, 9> AxisStrokes(const melovir::MotionModel& m);

// Where the moving cone's drawing frame (base centre at the origin, apex at
// (0, 0, DrawConeHeight)) stands in the scene, as the drawing turns and moves it: about the
// vertical by PsiDeg, moved by Shift so that the apex lands on the common apex, tilted about
// y by TiltDeg (the angle between the axes) and spun about its own axis by FiDeg. Each value
// is rounded to float, as GL takes it.
struct TMovingConePlacement {
  float PsiDeg = 0;
  std::array<float, 3> Shift{};
  float TiltDeg = 0;
  float FiDeg = 0;

  // The scene point of a point of the drawing frame.
  melovir::Vector3 Place(const melovir::Vector3& v) const;
};

TMovingConePlacement MovingConePlacement(const melovir::MotionModel& m);

// The red line from the moving cone's apex to the tracked point, in its drawing frame.
std::array<std::array<float, 3>, 2> ApexLine(const melovir::MotionModel& m);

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
  // The view window's size, and what stands over the picture in it (the arrow legend) from
  // its lower-left corner, y up; logical pixels. Labels stay inside the one and clear of the
  // other; an empty size is the whole viewport.
  QSize ViewSize;
  QRect Covered;
  // Where the window's lower-left corner lies in the picture being drawn, device pixels: (0, 0)
  // but in a picture drawn in tiles of the window, where it is the corner of the tile.
  QPoint TileOrigin;

  bool Any() const { return PointVectors || InstantAxis; }
};

// The kinds of arrow, in the legend's order.
enum class TArrowKind {
  Velocity,
  Acceleration,
  RotationalPart,
  AxipetalPart,
  InstantAxis,
  AngularVelocity,
  TransportPart,
  RelativePart,
  AngularAcceleration,
};

// Which item of the menu shows a kind.
enum class TArrowGroup { PointVectors, AccelerationParts, InstantAxis };

// How a kind of arrow looks and what it shows.
struct TArrowKindInfo {
  TArrowKind Kind;
  TArrowGroup Group;
  const TColor* Color;
  bool Part;            // a part of a quantity: a thin arrow over the quantity's thick one
  bool Line;            // the instantaneous axis: a dashed line through the apex, no head
  const char* Label;    // at the tip, UTF-8; none for the axis line
  const char* Caption;  // in the legend, rich text in UTF-8
  double melovir::RunScales::*Scale;  // its length is its magnitude over this scale
};

const TArrowKindInfo& InfoOf(TArrowKind kind);

// The kinds the choice shows, in the legend's order.
std::vector<TArrowKind> ShownKinds(const TAnalysisArrows& arrows);

// A kind's vector in the state the model holds (its own units) and where it starts (scene
// units): the tracked point for v, a and a's parts, the common apex for the others. The axis
// line's vector is omega.
melovir::Vector3 VectorOf(TArrowKind kind, const melovir::MotionModel& m,
                          const melovir::BodyKinematics& body);
melovir::Vector3 StartOf(TArrowKind kind, const melovir::MotionModel& m,
                         const melovir::BodyKinematics& body);

// Whether a kind's vector in the model's state is zero to the model's rounding (or not a
// finite number), so that nothing of it is drawn: its magnitude within the rounding of the
// terms the model sums it from (melovir::ZeroToRounding), whatever the scale.
bool IsZero(TArrowKind kind, const melovir::MotionModel& m, const melovir::BodyKinematics& body);

}  // namespace view
