// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/run_analysis.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "model/body_kinematics.h"
#include "numtext/number_text.h"

namespace melovir {

namespace {

// The larger of the scale so far and a magnitude, leaving NaN and infinities out.
void Widen(double& scale, double magnitude) {
  // One infinite magnitude would otherwise hold the maximum at infinity for the rest of the run.
  if (std::isfinite(magnitude)) scale = std::max(scale, magnitude);
}

void Widen(RunScales& scales, const RunScales& moment) {
  Widen(scales.Speed, moment.Speed);
  Widen(scales.Acceleration, moment.Acceleration);
  Widen(scales.AngularSpeed, moment.AngularSpeed);
  Widen(scales.AngularAcceleration, moment.AngularAcceleration);
}

// The largest magnitude of each kind in a state with these |v|, |a| and body kinematics.
RunScales KindsOf(double speed, double acceleration, const BodyKinematics& body) {
  RunScales scales;
  Widen(scales.Speed, speed);
  // The parts count as well as the total because opposed parts can each be longer than their sum:
  // parts of 5 and -3 along one line leave 2, but the scale must hold 5.
  for (const double part :
       {acceleration, body.RotationalAccelerationModule, body.AxipetalAccelerationModule}) {
    Widen(scales.Acceleration, part);
  }
  for (const double part : {body.AngularSpeed, Norm(body.TransportAngularVelocity),
                            Norm(body.RelativeAngularVelocity)}) {
    Widen(scales.AngularSpeed, part);
  }
  Widen(scales.AngularAcceleration, body.AngularAccelerationModule);
  return scales;
}

void WidenAt(const MotionParameters& m, double t, RunScales& scales) {
  const RunValues state = MotionAt(m, t).Values;
  Widen(scales, KindsOf(state.VelModule, state.AccModule, CalcBodyKinematics(m, state)));
}

// Whether the run has more steps than states are sampled.
bool LongerThanSamples(const MotionParameters& m) {
  const Extended steps = Extended{m.Duration} / m.TimeStep;
  // Exactly kScaleSamples steps still counts as short. Duration 100 with TimeStep 0.001 makes
  // 100000 steps and is spread out; an infinite duration or a step of 0 or less returns false and
  // is left to the capped stepping loop.
  return std::isfinite(m.Duration) && m.TimeStep > 0 && steps > kScaleSamples;
}

}  // namespace

RunScales SampleRunScales(const MotionParameters& m) {
  RunScales scales;
  if (LongerThanSamples(m)) {
    // Counting from 1 skips t = 0, where ln t is infinite, and ends on Duration itself. With
    // Duration 100 the times run 0.01, 0.02, ... 100.
    for (int k = 1; k <= kScaleSamples; ++k) {
      WidenAt(m, static_cast<double>(Extended{m.Duration} * k / kScaleSamples), scales);
    }
    return scales;
  }
  // A run that never ends (no finite duration, a step of 0 or less) gives its first states.
  double t = 0;
  // The cap on k is what ends the loop when time never reaches the duration. Time advances before
  // sampling, so Duration 1 with TimeStep 0.4 samples 0.4, 0.8 and 1.2.
  for (int k = 0; k < kScaleSamples && !RunFinishedAt(m, t); ++k) {
    t = StepTime(m, t);
    WidenAt(m, t, scales);
  }
  return scales;
}

RunScales MomentScales(const RunValues& v, const BodyKinematics& body) {
  return KindsOf(v.VelModule, v.AccModule, body);
}

RunScales MomentScales(const MotionModel& m) { return MomentScales(m, CalcBodyKinematics(m)); }

KinematicsSample SampleOf(const MotionModel& m) {
  // The model is copied down to its RunValues base and paired with the newest trajectory entry.
  // After RestartRun that entry is the start marker, while most run values still come from the
  // last step.
  const MotionState state{m, CurrentPosition(m)};
  return SampleOf({m, state, CalcBodyKinematics(m)});
}

KinematicsSample SampleOf(const QuantitySource& source) {
  KinematicsSample sample;
  sample.Time = source.state.Values.CurTime;
  for (const SampleQuantity& quantity : kSampleQuantities) {
    // The lookup is dereferenced unchecked, so each key in kSampleQuantities must name a catalogue
    // row that has a Value reader.
    sample.*quantity.field = FindQuantity(quantity.key)->Value(source);
  }
  return sample;
}

void AppendSamplesHeader(std::string& text, numtext::TableForm form) {
  const char separator = numtext::FieldSeparator(form);
  text += FindQuantity("t")->Key;
  for (const SampleQuantity& quantity : kSampleQuantities) (text += separator) += quantity.key;
  text += '\n';
}

void AppendSamplesRow(std::string& text, const KinematicsSample& sample, numtext::TableForm form) {
  const char separator = numtext::FieldSeparator(form);
  numtext::AppendTableNumber(text, sample.Time, form);
  // Walks the same array as the header, which keeps values under their names when a quantity is
  // added or moved.
  for (const SampleQuantity& quantity : kSampleQuantities) {
    text += separator;
    numtext::AppendTableNumber(text, sample.*quantity.field, form);
  }
  text += '\n';
}

}  // namespace melovir
