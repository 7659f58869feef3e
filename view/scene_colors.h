// The colours and proportions of the 3D scene, as the view draws it and as the still
// pictures and the legends show it. Plain numbers: no GL, no Qt.
#pragma once

namespace view {

// Colours as red, green and blue from 0 to 1.
inline constexpr float kFixedConeColor[3] = {0.19f, 0.43f, 0.55f};
inline constexpr float kMovingConeColor[3] = {0.656f, 0.75f, 0.8f};
inline constexpr float kAxisXColor[3] = {1, 1, 0};
inline constexpr float kAxisYColor[3] = {1, 0, 0};
inline constexpr float kAxisZColor[3] = {0, 0, 1};
inline constexpr float kTrajectoryColor[3] = {1, 0, 0};  // the path and the apex line

// Colours of the analysis arrows, distinct from the axes, the cones, the path and each
// other, each at least 3:1 in luminance contrast against its dark outline, which in turn has
// at least 3:1 against the white background and both cones. No component falls halfway
// between two 8-bit levels, so every frame buffer rounds it alike.
inline constexpr float kVelocityColor[3] = {0.12f, 0.8f, 0.12f};         // green
inline constexpr float kAccelerationColor[3] = {1, 0.2f, 1};             // magenta
inline constexpr float kRotationalPartColor[3] = {1, 0.55f, 0};          // orange
inline constexpr float kAxipetalPartColor[3] = {0.32f, 0.85f, 1};        // sky blue
inline constexpr float kInstantAxisColor[3] = {0, 0.6f, 0.6f};           // teal, dashed
inline constexpr float kAngularVelocityColor[3] = {1, 0.92f, 0.35f};     // light gold
inline constexpr float kTransportPartColor[3] = {0.75f, 0.75f, 0.75f};   // light grey
inline constexpr float kRelativePartColor[3] = {1, 0.52f, 0.72f};        // pink
inline constexpr float kAngularAccelerationColor[3] = {0.6f, 0.45f, 1};  // violet
inline constexpr float kArrowOutlineColor[3] = {0, 0, 0};                // black

// The background of the axis legend and of the arrow legend below it, 0 to 255.
inline constexpr int kLegendBackground[3] = {224, 223, 227};

// Each axis is this many times the larger of the fixed cone's radius and height long; its
// arrowhead's two strokes go back this share of the axis and this far (scene units) aside.
inline constexpr long double kAxisLengthShare = 1.3L;
inline constexpr long double kAxisHeadShare = 0.07L;
inline constexpr double kAxisHeadSpread = 0.03;

}  // namespace view
