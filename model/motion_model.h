// SPDX-License-Identifier: GPL-3.0-or-later
// The motion model of a cone rolling without slipping on the outside of a fixed cone with
// a common apex: parameters, derived geometry, the tracked point, the motion law, the
// point's kinematics and the recorded trajectory.
//
// One MotionModel is the whole state; the operations below are the only writers besides
// the plain assignments of CoefA, CoefB, PowerN, Duration and TimeStep. Every formula is
// evaluated in long double (a 64-bit significand on x86-64) and each named value is
// rounded to its declared width when stored; later steps read the stored value.
#pragma once

#include <cstdint>
#include <vector>

namespace melovir {

// Extended precision in which every formula is evaluated.
using Extended = long double;

inline constexpr Extended Pi = 3.141592653589793238462643383279502884L;

// One trajectory entry: a position in scene units (world coordinates / DrawScale).
struct TPoint3 {
  float X = 0;
  float Y = 0;
  float Z = 0;
  friend bool operator==(const TPoint3&, const TPoint3&) = default;
};

// The recorded path of the tracked point.
//
// Length is the buffer's nominal capacity, round(Duration / TimeStep); it is honoured for
// what is read back (entries below it that were never written read as zero) but storage is
// only held for the entries in use, so a huge capacity costs no memory. Entries holds
// exactly the entries in use, so every entry 0 .. TrajCount() - 1 may be indexed.
struct TrajectoryBuffer {
  std::int64_t Length = 0;                  // nominal capacity, entries
  std::vector<TPoint3> Entries{TPoint3{}};  // stored entries; size() == TrajCount()
  // Changes of the entries other than appending (clear, truncate, rewrite): while it stays
  // the same, entries seen before are still there as they were.
  std::uint64_t Rewrites = 0;
};

// The run values: the motion at one time t, as the state of the run and as a value that
// MotionAt computes without storing it.
struct RunValues {
  double CurTime = 0;  // t, model time of the current step
  double Fi = 0;       // spin angle about the moving cone's own axis; radians
  double FiDot = 0;    // d(fi)/dt
  double FiDDot = 0;   // d2(fi)/dt2
  float FiDeg = 0;     // fi in degrees, for drawing
  double Psi = 0;      // precession of the moving cone's axis about the world z axis; radians
  double PsiDot = 0;   // d(psi)/dt
  double PsiDDot = 0;  // d2(psi)/dt2
  double PsiDeg = 0;   // psi in degrees, for drawing
  double PosX = 0, PosY = 0, PosZ = 0;  // position of the point, world frame, at full
                                        // precision (the trajectory keeps float32); length
  double VelX = 0, VelY = 0, VelZ = 0;  // velocity of the point, world frame; length/time
  double VelModule = 0;                 // |velocity|
  double AccX = 0, AccY = 0, AccZ = 0;  // acceleration of the point, world frame; length/time^2
  double AccModule = 0;                 // |acceleration|
};

// What a run is made from: the parameters, the geometry derived from them and the tracked
// point. One value compared whole (operator==), so that a value
// computed from them (the arrow scales, a drawn backdrop) knows it must be made again without
// listing what it read. A NaN equals nothing, so parameters holding one compare unequal even
// to themselves: whatever is computed from them is made again at every request.
struct MotionParameters {
  // Parameters (set by SetDefaults and the parameter rules, or by plain assignment).
  float ConeHeight = 0;    // H, height of the moving cone, apex to base centre; length
  float HalfAngleDeg = 0;  // alpha, half-angle at the apex of the moving cone; degrees
  double HalfAngle = 0;    // alpha; radians
  float SlopeDeg = 0;      // beta, fixed cone's generatrix to the horizontal plane; degrees
  double Slope = 0;        // beta; radians
  float AxisAngleDeg = 0;  // theta = 90 - beta + alpha, angle between the two axes; degrees
  double AxisAngle = 0;    // theta; radians
  double CoefA = 0;        // A of the spin law fi = A*t + B*t^n
  double CoefB = 0;        // B of the spin law
  double PowerN = 0;       // n of the spin law
  double Duration = 0;     // length of a run; time
  double TimeStep = 0;     // advance of model time per step; time
  float DrawScale = 0;     // model length units per scene unit (always 60)

  // Derived geometry (written only by CalcGeometry).
  float BaseRadius = 0;       // R = H * tan(alpha), base radius of the moving cone; length
  float SlantLength = 0;      // L = H / cos(alpha), common generatrix of both cones; length
  float FixedRadius = 0;      // L * cos(beta), base radius of the fixed cone; length
  float FixedHeight = 0;      // L * sin(beta), height of the common apex above the plane
  float DrawConeHeight = 0;   // H / DrawScale; scene units
  float DrawBaseRadius = 0;   // R / DrawScale; scene units
  float DrawFixedRadius = 0;  // FixedRadius / DrawScale; scene units
  float DrawFixedHeight = 0;  // FixedHeight / DrawScale; scene units
  // The angles' sines and cosines that every step needs, taken from HalfAngle, Slope and
  // AxisAngle when the geometry is computed.
  Extended SinHalfAngle = 0, CosSlope = 1, SinAxisAngle = 0, CosAxisAngle = 1;

  // Tracked point in the cone frame (written by the point rules).
  double PointDepth = 0;  // d, distance from the apex along the moving cone's axis; length
  double PointX = 0;      // offset from the axis in the plane y = 0; length
  double PointY = 0;      // always 0
  double PointZ = 0;      // height above the moving cone's base plane, H - d; length

  friend bool operator==(const MotionParameters&, const MotionParameters&) = default;
};

// The whole model: its parameters, the run values of the current step (written by
// StepMotion and RecordMotion; CurTime and FiDeg also by RestartRun and SetDefaults) and the
// recorded trajectory.
struct MotionModel : MotionParameters, RunValues {
  // Trajectory (written by StepMotion and the trajectory operations).
  TrajectoryBuffer Trajectory;  // entry 0 is a start marker, entry k the position after step k

  // Entries in use, counted from entry 0: the storage's size, never below 1. (The int32
  // range would take 2^31 steps, seven years of the window's ticks and 25 GB of entries.)
  std::int32_t TrajCount() const { return static_cast<std::int32_t>(Trajectory.Entries.size()); }
};

// All defaults, the derived geometry and the default point (the base-rim contact point).
// Leaves the trajectory and the other run values alone.
void SetDefaults(MotionModel& m);

// Derived geometry from ConeHeight, HalfAngle, Slope, AxisAngle and DrawScale.
void CalcGeometry(MotionModel& m);

// New height alone (float32); the point and the geometry stay until the rest of
// SetConeHeight follows. The height field stores its value before it reads the percent.
void StoreConeHeight(MotionModel& m, Extended height);
// New height; the point placed on the surface by the percentage; geometry.
void SetConeHeight(MotionModel& m, Extended height, Extended percent);
// New half-angle, axis angle, point refitted onto the surface, geometry.
void SetHalfAngle(MotionModel& m, Extended degrees);
// New slope, axis angle, geometry; the point stays.
void SetSlope(MotionModel& m, Extended degrees);

// The point rules.
void PlaceContactPoint(MotionModel& m);                    // base rim, contact generatrix
void PlaceBaseCenter(MotionModel& m);                      // centre of the base
void PlaceSurfacePoint(MotionModel& m, Extended percent);  // surface, percent of H from apex
void RefitSurfacePoint(MotionModel& m);                    // same depth, onto the surface

// The time one step after `time`: time + TimeStep, added in extended precision and stored
// as a double, as every step of a run forms it.
double StepTime(const MotionParameters& m, double time);
// Whether a run has reached its duration at `time`, so that no further step is made; a
// NaN time or duration never has.
bool RunFinishedAt(const MotionParameters& m, double time);
// Whether the model's run has reached its duration.
inline bool RunFinished(const MotionModel& m) { return RunFinishedAt(m, m.CurTime); }
// Back to time 0 with the trajectory cleared (CurTime and FiDeg 0, ClearTrajectory); the
// other run values keep the last step's results until the next step.
void RestartRun(MotionModel& m);

// The motion at one time as a step computes it: the run values and the point's position
// rounded as the trajectory entry the step appends.
struct MotionState {
  RunValues Values;
  TPoint3 Entry;  // position / DrawScale, float32; scene units
};

// The spin law and the precession at time t: CurTime and Fi .. PsiDeg (the point's values
// left zero). Changes nothing.
RunValues SpinAt(const MotionParameters& m, double t);
// The same, but at t = 0, where ln t is -infinity, each power of t is its limit from t > 0:
// t^0 = 1, t^k = 0 for k > 0, infinite for k < 0, and a term of coefficient 0 is 0. So
// a uniform spin (B = 0) or n = 1 has its values at the start; a run never steps to t = 0.
RunValues SpinLimitAt(const MotionParameters& m, double t);
// The state at time t in closed form for the tracked point: SpinAt, then the point's
// motion. Changes nothing.
MotionState MotionAt(const MotionParameters& m, double t);
// The same with SpinLimitAt: at t = 0 the limits from t > 0, as melovir-table's --at gives.
MotionState MotionLimitAt(const MotionParameters& m, double t);
// The motion of the cone-frame point (x, y, -d) for the spin and precession in `spin`
// (the time, angles and their derivatives are taken from it). Changes nothing.
MotionState PointMotionAt(const MotionParameters& m, const RunValues& spin, double x, double y,
                          double d);
// Stores the state's run values as the current ones and appends its entry.
void RecordMotion(MotionModel& m, const MotionState& state);

// One step: the state at StepTime(CurTime), recorded.
void StepMotion(MotionModel& m);
// The state at time t, recorded (CurTime = t, one trajectory entry appended).
void EvaluateMotionAt(MotionModel& m, double t);
// Position (appended to the trajectory), velocity and acceleration of the cone-frame
// point (x, y, -d) for the current spin and precession.
void CalcPointMotion(MotionModel& m, double x, double y, double d);

// Outcome of sizing the trajectory buffer.
enum class ResizeResult { Ok, NegativeLength, OutOfMemory };

// A run's steps, round(duration / timeStep) in extended precision, halves to even:
// +infinity and values beyond the int64 range saturate; NaN gives 0; negative is kept.
std::int64_t RunSteps(double duration, double timeStep);
// RunSteps of the model's Duration and TimeStep, as a length request.
std::int64_t TrajectoryCapacity(const MotionParameters& m);

// Sizes the buffer by the capacity rule (all entries zero), then entry 0 = start marker.
void CreateTrajectory(MotionModel& m);
// Sizes the buffer by the capacity rule, keeping the entries in use. A negative capacity
// (or memory running short) leaves the buffer as it was and is returned as an error.
[[nodiscard]] ResizeResult ResizeTrajectory(MotionModel& m);
// Entries 0 .. TrajCount() - 1 become (0, 0, 0), then TrajCount() = 1; the length stays.
void ClearTrajectory(MotionModel& m);
// Keeps entries 0 .. count - 1, the path as it stood after step count - 1; a count below 1
// keeps entry 0, one beyond TrajCount() keeps every entry. The length stays.
void TruncateTrajectory(MotionModel& m, std::int64_t count);
// Releases the trajectory storage (down to the one start entry that TrajCount() 1 needs);
// releasing an empty buffer does nothing.
void ReleaseTrajectory(MotionModel& m);

// Entry k of the buffer as read back: stored entries, zero for the rest of the length.
TPoint3 TrajectoryEntry(const MotionModel& m, std::int64_t k);
// The newest entry, k = TrajCount() - 1.
TPoint3 CurrentPosition(const MotionModel& m);

}  // namespace melovir
