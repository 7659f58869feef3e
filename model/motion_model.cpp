// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/motion_model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "model/cone_pose.h"
#include "model/elementary_functions.h"

namespace melovir {

namespace {

// Storage reserved ahead for the trajectory: the capacity rounded down to this bound, so a
// typical run appends without reallocating while a huge capacity costs nothing.
constexpr std::int64_t kReserveBound = std::int64_t{1} << 16;

double ToRadians(float degrees) { return static_cast<double>(Pi * degrees / 180); }

// The angle between the axes, stored in degrees, then its radians. The defaults compute it
// as 90 - beta + alpha, the angle rules as 90 + alpha - beta: in rare cases the two orders
// round to neighbouring float32 values.
void SetAxisAngle(MotionModel& m, Extended degrees) {
  m.AxisAngleDeg = static_cast<float>(degrees);
  m.AxisAngle = ToRadians(m.AxisAngleDeg);
}

// The point on the cone's surface at depth d below the apex.
void PlaceAtDepth(MotionModel& m, Extended d) {
  m.PointDepth = static_cast<double>(d);
  m.PointX = static_cast<double>(Tan(m.HalfAngle) * d);
  m.PointY = 0;
  m.PointZ = static_cast<double>(m.ConeHeight - d);
}

void ReserveFor(TrajectoryBuffer& buffer, std::int64_t length) {
  if (length > 0) {
    buffer.Entries.reserve(static_cast<std::size_t>(std::min(length, kReserveBound)));
  }
}

}  // namespace

void SetDefaults(MotionModel& m) {
  m.ConeHeight = 30;
  m.SlopeDeg = 50;
  m.Slope = ToRadians(m.SlopeDeg);
  m.HalfAngleDeg = 20;
  m.HalfAngle = ToRadians(m.HalfAngleDeg);
  SetAxisAngle(m, Extended{90} - m.SlopeDeg + m.HalfAngleDeg);
  m.DrawScale = static_cast<float>(Extended{2} * m.ConeHeight);
  CalcGeometry(m);
  m.CoefA = 1;
  m.CoefB = 3;
  m.PowerN = 2;
  m.Duration = 10.8;
  m.TimeStep = 0.02;
  m.CurTime = 0;
  m.FiDeg = 0;
  m.PsiDeg = 0;
  // The base-rim contact point, with x from the double-width tangent, not from BaseRadius.
  PlaceAtDepth(m, m.ConeHeight);
}

void CalcGeometry(MotionModel& m) {
  const Extended height = m.ConeHeight;
  const auto [sinSlope, cosSlope] = SinCos(m.Slope);
  const auto [sinHalfAngle, cosHalfAngle] = SinCos(m.HalfAngle);
  m.BaseRadius = static_cast<float>(Tan(m.HalfAngle) * height);
  m.SlantLength = static_cast<float>(height / cosHalfAngle);
  m.FixedRadius = static_cast<float>(cosSlope * m.SlantLength);
  m.FixedHeight = static_cast<float>(sinSlope * m.SlantLength);
  const Extended scale = m.DrawScale;
  m.DrawConeHeight = static_cast<float>(height / scale);
  m.DrawBaseRadius = static_cast<float>(m.BaseRadius / scale);
  m.DrawFixedHeight = static_cast<float>(m.FixedHeight / scale);
  m.DrawFixedRadius = static_cast<float>(m.FixedRadius / scale);
  m.SinHalfAngle = sinHalfAngle;
  m.CosSlope = cosSlope;
  const auto [sinTheta, cosTheta] = SinCos(m.AxisAngle);
  m.SinAxisAngle = sinTheta;
  m.CosAxisAngle = cosTheta;
}

void StoreConeHeight(MotionModel& m, Extended height) { m.ConeHeight = static_cast<float>(height); }

void SetConeHeight(MotionModel& m, Extended height, Extended percent) {
  StoreConeHeight(m, height);
  PlaceSurfacePoint(m, percent);
  CalcGeometry(m);
}

void SetHalfAngle(MotionModel& m, Extended degrees) {
  m.HalfAngleDeg = static_cast<float>(degrees);
  m.HalfAngle = ToRadians(m.HalfAngleDeg);
  SetAxisAngle(m, Extended{90} + m.HalfAngleDeg - m.SlopeDeg);
  RefitSurfacePoint(m);
  CalcGeometry(m);
}

void SetSlope(MotionModel& m, Extended degrees) {
  m.SlopeDeg = static_cast<float>(degrees);
  m.Slope = ToRadians(m.SlopeDeg);
  SetAxisAngle(m, Extended{90} + m.HalfAngleDeg - m.SlopeDeg);
  CalcGeometry(m);
}

void PlaceContactPoint(MotionModel& m) {
  m.PointDepth = m.ConeHeight;
  m.PointX = m.BaseRadius;
  m.PointY = 0;
  m.PointZ = 0;
}

void PlaceBaseCenter(MotionModel& m) {
  m.PointDepth = m.ConeHeight;
  m.PointX = 0;
  m.PointY = 0;
  m.PointZ = 0;
}

void PlaceSurfacePoint(MotionModel& m, Extended percent) {
  PlaceAtDepth(m, percent * m.ConeHeight / 100);
}

void RefitSurfacePoint(MotionModel& m) { PlaceAtDepth(m, m.PointDepth); }

double StepTime(const MotionParameters& m, double time) {
  return static_cast<double>(Extended{time} + m.TimeStep);
}

bool RunFinishedAt(const MotionParameters& m, double time) { return time >= m.Duration; }

void RestartRun(MotionModel& m) {
  m.CurTime = 0;
  m.FiDeg = 0;
  ClearTrajectory(m);
}

namespace {

// The term c * t^k of the spin law, formed as c * exp(k ln t). At t = 0 the limit from
// t > 0 is taken when asked for: 0 for a vanishing coefficient or k > 0, c for k = 0 (t^0 = 1),
// an infinity of c's sign for k < 0; NaN stays NaN.
Extended PowerTerm(Extended c, Extended k, Extended time, Extended lnTime, bool limitAtZero) {
  if (limitAtZero && time == 0 && !std::isnan(c) && !std::isnan(k)) {
    if (c == 0 || k > 0) return 0;
    if (k == 0) return c;
    return c * std::numeric_limits<Extended>::infinity();
  }
  return c * Exp(k * lnTime);
}

RunValues Spin(const MotionParameters& m, double t, bool limitAtZero) {
  RunValues spin;
  spin.CurTime = t;

  // The spin law and its two derivatives; every power t^k is exp(k * ln t).
  const Extended time = spin.CurTime;
  const Extended lnTime = std::log(time);
  const Extended a = m.CoefA;
  const Extended b = m.CoefB;
  const Extended n = m.PowerN;
  spin.Fi = static_cast<double>(PowerTerm(b, n, time, lnTime, limitAtZero) + a * time);
  spin.FiDeg = static_cast<float>(spin.Fi * Extended{180} / Pi);
  spin.FiDot = static_cast<double>(PowerTerm(b * n, n - 1, time, lnTime, limitAtZero) + a);
  spin.FiDDot = static_cast<double>(PowerTerm(b * n * (n - 1), n - 2, time, lnTime, limitAtZero));

  // Rolling without slipping: psi = fi * sin(alpha) / cos(beta).
  const Extended sinAlpha = m.SinHalfAngle;
  const Extended cosBeta = m.CosSlope;
  spin.Psi = static_cast<double>(sinAlpha * spin.Fi / cosBeta);
  spin.PsiDeg = static_cast<double>(spin.Psi * Extended{180} / Pi);
  spin.PsiDot = static_cast<double>(sinAlpha * spin.FiDot / cosBeta);
  spin.PsiDDot = static_cast<double>(sinAlpha * spin.FiDDot / cosBeta);
  return spin;
}

}  // namespace

RunValues SpinAt(const MotionParameters& m, double t) { return Spin(m, t, false); }

RunValues SpinLimitAt(const MotionParameters& m, double t) { return Spin(m, t, true); }

MotionState MotionAt(const MotionParameters& m, double t) {
  return PointMotionAt(m, SpinAt(m, t), m.PointX, m.PointY, m.PointDepth);
}

MotionState MotionLimitAt(const MotionParameters& m, double t) {
  return PointMotionAt(m, SpinLimitAt(m, t), m.PointX, m.PointY, m.PointDepth);
}

MotionState PointMotionAt(const MotionParameters& m, const RunValues& spin, double x, double y,
                          double d) {
  MotionState state{spin, {}};
  RunValues& v = state.Values;
  const Extended fiDot = spin.FiDot, fiDDot = spin.FiDDot;
  const Extended psiDot = spin.PsiDot, psiDDot = spin.PsiDDot;
  const ConePose pose = PoseOf(m, spin);
  const Extended sinTheta = pose.SinTheta, cosTheta = pose.CosTheta;
  const Extended sinPsi = pose.SinPsi, cosPsi = pose.CosPsi;

  // Position: spin about the cone's axis, tilt by theta and lift to the apex, precession.
  const ConePose::Vec point{x, y, -Extended{d}};
  const ConePose::Vec spun = pose.Spin(point);
  const Extended a = spun.X, b = spun.Y;
  const auto [px, py, pz] = pose.Place(point);
  v.PosX = static_cast<double>(px);
  v.PosY = static_cast<double>(py);
  v.PosZ = static_cast<double>(pz);
  const Extended scale = m.DrawScale;
  state.Entry = {static_cast<float>(px / scale), static_cast<float>(py / scale),
                 static_cast<float>(pz / scale)};

  // Velocity: the exact first derivative.
  const Extended aDot = -fiDot * b;
  const Extended bDot = fiDot * a;
  const Extended x1Dot = aDot * cosTheta;
  const Extended y1Dot = bDot;
  const Extended z1Dot = -aDot * sinTheta;
  v.VelX = static_cast<double>(x1Dot * cosPsi - y1Dot * sinPsi - psiDot * py);
  v.VelY = static_cast<double>(x1Dot * sinPsi + y1Dot * cosPsi + psiDot * px);
  v.VelZ = static_cast<double>(z1Dot);
  v.VelModule = static_cast<double>(
      std::sqrt(Extended{v.VelX} * v.VelX + Extended{v.VelY} * v.VelY + Extended{v.VelZ} * v.VelZ));

  // Acceleration: the exact second derivative.
  const Extended aDDot = -fiDDot * b - fiDot * fiDot * a;
  const Extended bDDot = fiDDot * a - fiDot * fiDot * b;
  const Extended x1DDot = aDDot * cosTheta;
  const Extended y1DDot = bDDot;
  const Extended z1DDot = -aDDot * sinTheta;
  v.AccX = static_cast<double>(x1DDot * cosPsi - y1DDot * sinPsi -
                               2 * psiDot * (x1Dot * sinPsi + y1Dot * cosPsi) - psiDDot * py -
                               psiDot * psiDot * px);
  v.AccY = static_cast<double>(x1DDot * sinPsi + y1DDot * cosPsi +
                               2 * psiDot * (x1Dot * cosPsi - y1Dot * sinPsi) + psiDDot * px -
                               psiDot * psiDot * py);
  v.AccZ = static_cast<double>(z1DDot);
  v.AccModule = static_cast<double>(
      std::sqrt(Extended{v.AccX} * v.AccX + Extended{v.AccY} * v.AccY + Extended{v.AccZ} * v.AccZ));
  return state;
}

void RecordMotion(MotionModel& m, const MotionState& state) {
  static_cast<RunValues&>(m) = state.Values;
  m.Trajectory.Entries.push_back(state.Entry);
}

void StepMotion(MotionModel& m) { EvaluateMotionAt(m, StepTime(m, m.CurTime)); }

void EvaluateMotionAt(MotionModel& m, double t) { RecordMotion(m, MotionAt(m, t)); }

void CalcPointMotion(MotionModel& m, double x, double y, double d) {
  RecordMotion(m, PointMotionAt(m, m, x, y, d));
}

std::int64_t RunSteps(double duration, double timeStep) {
  // nearbyint rounds in the current mode, which stays round-to-nearest (halves to even).
  const Extended length = std::nearbyint(Extended{duration} / timeStep);
  if (std::isnan(length)) return 0;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  if (length >= static_cast<Extended>(kMax)) return kMax;
  if (length <= static_cast<Extended>(kMin)) return kMin;
  return static_cast<std::int64_t>(length);
}

std::int64_t TrajectoryCapacity(const MotionParameters& m) {
  return RunSteps(m.Duration, m.TimeStep);
}

void CreateTrajectory(MotionModel& m) {
  const std::int64_t length = TrajectoryCapacity(m);
  TrajectoryBuffer& buffer = m.Trajectory;
  buffer.Length = std::max<std::int64_t>(length, 0);
  std::ranges::fill(buffer.Entries, TPoint3{});
  ReserveFor(buffer, buffer.Length);
  buffer.Entries[0] = TPoint3{-m.DrawFixedRadius, 0, 0};
  ++buffer.Rewrites;
}

ResizeResult ResizeTrajectory(MotionModel& m) {
  const std::int64_t length = TrajectoryCapacity(m);
  if (length < 0) return ResizeResult::NegativeLength;
  try {
    ReserveFor(m.Trajectory, length);
  } catch (const std::bad_alloc&) {
    return ResizeResult::OutOfMemory;
  }
  // Entries past TrajCount() are zero, so keeping the first min(old, new) and zero-filling
  // the rest holds for the read-back; the entries in use always stay.
  m.Trajectory.Length = length;
  return ResizeResult::Ok;
}

void ClearTrajectory(MotionModel& m) {
  m.Trajectory.Entries.assign(1, TPoint3{});
  ++m.Trajectory.Rewrites;
}

void TruncateTrajectory(MotionModel& m, std::int64_t count) {
  count = std::clamp<std::int64_t>(count, 1, m.TrajCount());
  m.Trajectory.Entries.resize(static_cast<std::size_t>(count));
  ++m.Trajectory.Rewrites;
}

void ReleaseTrajectory(MotionModel& m) {
  ClearTrajectory(m);
  m.Trajectory.Entries.shrink_to_fit();
  m.Trajectory.Length = 0;
}

TPoint3 TrajectoryEntry(const MotionModel& m, std::int64_t k) {
  const auto& entries = m.Trajectory.Entries;
  if (k < 0 || k >= static_cast<std::int64_t>(entries.size())) return TPoint3{};
  return entries[static_cast<std::size_t>(k)];
}

TPoint3 CurrentPosition(const MotionModel& m) { return m.Trajectory.Entries.back(); }

}  // namespace melovir
