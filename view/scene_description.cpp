// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/scene_description.h"

#include <cmath>
#include <numbers>

namespace view {
namespace {

using melovir::Extended;
using melovir::Vector3;

// Rz(degrees) v and Ry(degrees) v, as glRotatef turns about z and y.
Vector3 TurnZ(const Vector3& v, double degrees) {
  // A positive angle turns x towards y: (1, 0, 0) turned by 90 degrees becomes (0, 1, 0).
  const double angle = degrees * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  return {c * v.X - s * v.Y, s * v.X + c * v.Y, v.Z};
}
Vector3 TurnY(const Vector3& v, double degrees) {
  // The signs of the sines are the reverse of TurnZ's, so a positive angle turns z towards x: (0,
  // 0, 1) turned by 90 degrees becomes (1, 0, 0). A cone tilted by a positive angle therefore
  // leans towards +x.
  const double angle = degrees * std::numbers::pi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  return {c * v.X + s * v.Z, v.Y, -s * v.X + c * v.Z};
}

// Arrow kinds in the legend's order; each thin part follows the quantity it belongs to.
constexpr std::array<TArrowKindInfo, 9> kArrowKinds = {{
    {TArrowKind::Velocity, TArrowGroup::PointVectors, &kVelocityColor, false, false, "v",
     "v — скорость точки", &melovir::RunScales::Speed},
    {TArrowKind::Acceleration, TArrowGroup::PointVectors, &kAccelerationColor, false, false, "a",
     "a — ускорение точки", &melovir::RunScales::Acceleration},
    {TArrowKind::RotationalPart, TArrowGroup::AccelerationParts, &kRotationalPartColor, true, false,
     "ε×r", "ε × r — вращательное ускорение", &melovir::RunScales::Acceleration},
    {TArrowKind::AxipetalPart, TArrowGroup::AccelerationParts, &kAxipetalPartColor, true, false,
     "ω×(ω×r)", "ω × (ω × r) — осестремительное ускорение", &melovir::RunScales::Acceleration},
    {TArrowKind::InstantAxis, TArrowGroup::InstantAxis, &kInstantAxisColor, true, true, nullptr,
     "мгновенная ось вращения", &melovir::RunScales::AngularSpeed},
    {TArrowKind::AngularVelocity, TArrowGroup::InstantAxis, &kAngularVelocityColor, false, false,
     "ω", "ω — угловая скорость", &melovir::RunScales::AngularSpeed},
    {TArrowKind::TransportPart, TArrowGroup::InstantAxis, &kTransportPartColor, true, false,
     "ψ′·e_z", "ψ′·e<sub>z</sub> — переносная составляющая ω", &melovir::RunScales::AngularSpeed},
    {TArrowKind::RelativePart, TArrowGroup::InstantAxis, &kRelativePartColor, true, false, "φ′·k",
     "φ′·k — относительная составляющая ω", &melovir::RunScales::AngularSpeed},
    {TArrowKind::AngularAcceleration, TArrowGroup::InstantAxis, &kAngularAccelerationColor, false,
     false, "ε", "ε — угловое ускорение", &melovir::RunScales::AngularAcceleration},
}};

bool GroupShown(TArrowGroup group, const TAnalysisArrows& arrows) {
  switch (group) {
    case TArrowGroup::PointVectors:
      return arrows.PointVectors;
    case TArrowGroup::AccelerationParts:
      // The parts appear only beside the vectors they add up to; their own switch alone shows
      // nothing.
      return arrows.PointVectors && arrows.AccelerationParts;
    case TArrowGroup::InstantAxis:
      return arrows.InstantAxis;
  }
  return false;
}

// The sizes of the terms the model sums a kind's vector from, added up: omega and its parts
// from psi' e_z and fi' k; epsilon from psi'' e_z, fi'' k and psi' fi' (e_z x k); the point's
// vectors from those across r (v = omega x r, a = epsilon x r + omega x (omega x r)).
Extended TermSizes(TArrowKind kind, const melovir::MotionModel& m,
                   const melovir::BodyKinematics& body) {
  // Magnitudes are added, so terms that cancel still count: rates of 3 and -3 give a spin of 6
  // even where omega itself nearly vanishes. That keeps the rounding left by a cancellation small
  // against the sum.
  const Extended spin = std::abs(Extended{m.FiDot}) + std::abs(Extended{m.PsiDot});
  // The cross term takes e_z x k at length 1, the most it can be for unit vectors, so the sum is
  // never too small. The factor is widened before the product is formed.
  const Extended turn = std::abs(Extended{m.FiDDot}) + std::abs(Extended{m.PsiDDot}) +
                        std::abs(Extended{m.FiDot} * m.PsiDot);
  const Extended radius = Norm(body.Radius);
  switch (kind) {
    case TArrowKind::Velocity:
      return spin * radius;
    case TArrowKind::Acceleration:
      return (turn + spin * spin) * radius;
    case TArrowKind::RotationalPart:
      return turn * radius;
    case TArrowKind::AxipetalPart:
      return spin * spin * radius;
    case TArrowKind::AngularAcceleration:
      return turn;
    case TArrowKind::InstantAxis:
    case TArrowKind::AngularVelocity:
    case TArrowKind::TransportPart:
    case TArrowKind::RelativePart:
      return spin;
  }
  return 0;
}

}  // namespace

QColor ColorOf(const TColor& rgb) { return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]); }

float AxisLength(const melovir::MotionModel& m) {
  // The model's own sizes decide which dimension counts, and the length comes from its drawn
  // counterpart: a drawn radius of 2, where the radius is the larger, gives an axis of 2.6.
  const Extended base = m.FixedRadius > m.FixedHeight ? m.DrawFixedRadius : m.DrawFixedHeight;
  return static_cast<float>(kAxisLengthShare * base);
}

std::array<TAxisStroke, 9> AxisStrokes(const melovir::MotionModel& m) {
  const float a = AxisLength(m);
  // Where the head's strokes end along the axis: an axis of 1.3 has them end at 1.209.
  const auto b = static_cast<float>(a - kAxisHeadShare * a);
  const auto s = static_cast<float>(kAxisHeadSpread);
  // The heads of x and y lie in the xy plane, that of z in the xz plane. The second head stroke of
  // x runs towards the tip, the other head strokes away from it.
  return {{
      {{0, 0, 0}, {a, 0, 0}, &kAxisXColor},
      {{a, 0, 0}, {b, s, 0}, &kAxisXColor},
      {{b, -s, 0}, {a, 0, 0}, &kAxisXColor},
      {{0, 0, 0}, {0, a, 0}, &kAxisYColor},
      {{0, a, 0}, {s, b, 0}, &kAxisYColor},
      {{0, a, 0}, {-s, b, 0}, &kAxisYColor},
      {{0, 0, 0}, {0, 0, a}, &kAxisZColor},
      {{0, 0, a}, {s, 0, b}, &kAxisZColor},
      {{0, 0, a}, {-s, 0, b}, &kAxisZColor},
  }};
}

Vector3 TMovingConePlacement::Place(const Vector3& v) const {
  // Spin, tilt, shift, then the turn about the vertical: GL calls making the same placement come
  // in the opposite order, since the last one issued acts on the points first. The shift must
  // precede the last turn, as it is given in the frame that turns with PsiDeg.
  const Vector3 tilted = TurnY(TurnZ(v, FiDeg), TiltDeg);
  return TurnZ(tilted + Vector3{Shift[0], Shift[1], Shift[2]}, PsiDeg);
}

TMovingConePlacement MovingConePlacement(const melovir::MotionModel& m) {
  // Tilting takes the apex (0, 0, H) to (H sin theta, 0, H cos theta), and the shift brings that
  // to (0, 0, DrawFixedHeight). With a drawn height of 2, a fixed height of 1 and 30 degrees, the
  // apex (1, 0, 1.732) moves by (-1, 0, -0.732) to (0, 0, 1). It is then on the z axis, where the
  // turn by PsiDeg leaves it.
  const Extended theta = m.AxisAngleDeg * melovir::Pi / 180;
  return {static_cast<float>(m.PsiDeg),
          {static_cast<float>(-std::sin(theta) * m.ConeHeight / m.DrawScale), 0,
           static_cast<float>(m.DrawFixedHeight - std::cos(theta) * m.DrawConeHeight)},
          m.AxisAngleDeg,
          m.FiDeg};
}

std::array<std::array<float, 3>, 2> ApexLine(const melovir::MotionModel& m) {
  // Only the tracked point needs dividing by the scale; DrawConeHeight is a drawn size already.
  // Both ends still have to go through the moving cone's placement to reach the scene.
  const Extended scale = m.DrawScale;
  return {{{0, 0, m.DrawConeHeight},
           {static_cast<float>(m.PointX / scale), static_cast<float>(m.PointY / scale),
            static_cast<float>(m.PointZ / scale)}}};
}

// The kind's value is the index, so kArrowKinds must keep the order of TArrowKind, with an entry
// for each kind.
const TArrowKindInfo& InfoOf(TArrowKind kind) { return kArrowKinds[static_cast<int>(kind)]; }

std::vector<TArrowKind> ShownKinds(const TAnalysisArrows& arrows) {
  std::vector<TArrowKind> kinds;
  // Walking the table gives the legend's order. PointVectors alone yields two kinds, InstantAxis
  // alone five, and no choice an empty list.
  for (const TArrowKindInfo& info : kArrowKinds) {
    if (GroupShown(info.Group, arrows)) kinds.push_back(info.Kind);
  }
  return kinds;
}

Vector3 VectorOf(TArrowKind kind, const melovir::MotionModel& m,
                 const melovir::BodyKinematics& body) {
  // The body kinematics must be of the state the model holds now, since v and a are read from the
  // model and the rest from body; otherwise the arrows of one frame would mix two moments.
  switch (kind) {
    case TArrowKind::Velocity:
      return {m.VelX, m.VelY, m.VelZ};
    case TArrowKind::Acceleration:
      return {m.AccX, m.AccY, m.AccZ};
    case TArrowKind::RotationalPart:
      return body.RotationalAcceleration;
    case TArrowKind::AxipetalPart:
      return body.AxipetalAcceleration;
    case TArrowKind::InstantAxis:
    case TArrowKind::AngularVelocity:
      return body.AngularVelocity;
    case TArrowKind::TransportPart:
      return body.TransportAngularVelocity;
    case TArrowKind::RelativePart:
      return body.RelativeAngularVelocity;
    case TArrowKind::AngularAcceleration:
      return body.AngularAcceleration;
  }
  return {};
}

Vector3 StartOf(TArrowKind kind, const melovir::MotionModel& m,
                const melovir::BodyKinematics& body) {
  // Positions are in the model's units: at a DrawScale of 4, an apex at height 8 starts its arrows
  // at 2. The tracked point is taken here from PosX, PosY and PosZ, which need no placement by the
  // moving cone, unlike the point in ApexLine.
  const double toScene = 1 / static_cast<double>(m.DrawScale);
  if (InfoOf(kind).Group == TArrowGroup::InstantAxis) return toScene * body.Apex;
  return {m.PosX * toScene, m.PosY * toScene, m.PosZ * toScene};
}

bool IsZero(TArrowKind kind, const melovir::MotionModel& m, const melovir::BodyKinematics& body) {
  const double magnitude = Norm(VectorOf(kind, m, body));
  // The finiteness test comes first, so an infinite or NaN magnitude counts as zero without being
  // compared with the term sizes.
  return !std::isfinite(magnitude) || melovir::ZeroToRounding(magnitude, TermSizes(kind, m, body));
}

}  // namespace view
