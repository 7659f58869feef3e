#include "model/run_analysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "model/body_kinematics.h"
#include "numtext/number_text.h"

namespace melovir {

namespace {

// The larger of the scale so far and a magnitude, leaving NaN and infinities out.
void Widen(double& scale, double magnitude) {
  if (std::isfinite(magnitude)) scale = std::max(scale, magnitude);
}

void Widen(RunScales& scales, const RunScales& moment) {
  Widen(scales.Speed, moment.Speed);
  Widen(scales.Acceleration, moment.Acceleration);
  Widen(scales.AngularSpeed, moment.AngularSpeed);
  Widen(scales.AngularAcceleration, moment.AngularAcceleration);
}

void WidenAt(MotionModel& probe, double t, RunScales& scales) {
  EvaluateMotionAt(probe, t);
  // Only the newest entry is ever written: keep the probe's trajectory at one entry.
  ClearTrajectory(probe);
  Widen(scales, MomentScales(probe));
}

// Whether the run has more steps than states are sampled.
bool LongerThanSamples(const MotionModel& m) {
  const Extended steps = Extended{m.Duration} / m.TimeStep;
  return std::isfinite(m.Duration) && m.TimeStep > 0 && steps > kScaleSamples;
}

}  // namespace

RunScales SampleRunScales(const MotionModel& m) {
  MotionModel probe = m;
  ClearTrajectory(probe);
  RunScales scales;
  if (LongerThanSamples(m)) {
    for (int k = 1; k <= kScaleSamples; ++k) {
      WidenAt(probe, static_cast<double>(Extended{m.Duration} * k / kScaleSamples), scales);
    }
    return scales;
  }
  // A run that never ends (no finite duration, a step of 0 or less) gives its first states.
  double t = 0;
  for (int k = 0; k < kScaleSamples && !(t >= m.Duration); ++k) {
    t = StepTime(m, t);
    WidenAt(probe, t, scales);
  }
  return scales;
}

RunScales MomentScales(const MotionModel& m) {
  const BodyKinematics body = CalcBodyKinematics(m);
  RunScales scales;
  Widen(scales.Speed, m.VelModule);
  for (const double part :
       {m.AccModule, body.RotationalAccelerationModule, body.AxipetalAccelerationModule}) {
    Widen(scales.Acceleration, part);
  }
  for (const double part : {body.AngularSpeed, Norm(body.TransportAngularVelocity),
                            Norm(body.RelativeAngularVelocity)}) {
    Widen(scales.AngularSpeed, part);
  }
  Widen(scales.AngularAcceleration, body.AngularAccelerationModule);
  return scales;
}

RunScaleInputs ScaleInputsOf(const MotionModel& m) {
  const double inputs[] = {m.ConeHeight, m.HalfAngle, m.Slope,    m.CoefA,     m.CoefB,
                           m.PowerN,     m.Duration,  m.TimeStep, m.DrawScale, m.PointDepth,
                           m.PointX,     m.PointY,    m.PointZ};
  RunScaleInputs key;
  static_assert(std::size(inputs) == std::tuple_size_v<decltype(key.Bits)>);
  for (std::size_t k = 0; k < std::size(inputs); ++k) {
    key.Bits[k] = std::bit_cast<std::uint64_t>(inputs[k]);
  }
  return key;
}

KinematicsSample SampleOf(const MotionModel& m) {
  const BodyKinematics body = CalcBodyKinematics(m);
  return {m.CurTime,
          m.VelModule,
          m.AccModule,
          body.AngularSpeed,
          body.AngularAccelerationModule,
          body.TangentialAcceleration,
          body.NormalAcceleration};
}

bool WriteSamplesCsv(std::ostream& out, std::span<const KinematicsSample> samples) {
  std::string text = "t,v,a,w,e,at,an\n";
  for (const KinematicsSample& s : samples) {
    const double values[] = {
        s.Time,       s.Speed, s.Acceleration, s.AngularSpeed, s.AngularAcceleration,
        s.Tangential, s.Normal};
    for (std::size_t k = 0; k < std::size(values); ++k) {
      if (k > 0) text += ',';
      numtext::AppendCsvNumber(text, values[k]);
    }
    text += '\n';
  }
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace melovir
