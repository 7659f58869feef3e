// SPDX-License-Identifier: GPL-3.0-or-later
// What the window's analysis shows of a run, computed from the model alone: the scales of
// the arrows (the run's largest magnitudes) and the samples of the time plots.
#pragma once

#include <string>
#include <string_view>

#include "model/body_kinematics.h"
#include "model/motion_model.h"
#include "model/quantities.h"
#include "numtext/number_text.h"

namespace melovir {

// The largest finite magnitudes of each kind of arrow: over a run, or at one moment; 0 when
// there is none above zero. A kind holds a quantity and the parts it is drawn with.
struct RunScales {
  double Speed = 0;         // max |v|; length/time
  double Acceleration = 0;  // max of |a|, |epsilon x r|, |omega x (omega x r)|; length/time^2
  double AngularSpeed = 0;  // max of |omega|, |psi' e_z|, |fi' k|; rad/time
  double AngularAcceleration = 0;  // max |epsilon|; rad/time^2

  bool operator==(const RunScales&) const = default;
};

// Most states a scale is taken from.
inline constexpr int kScaleSamples = 10000;

// The scales of the run the model's parameters make, from the closed-form state at the
// run's step times (0 + TimeStep + TimeStep ..., as the timer steps, until the duration is
// reached), or, when that would be more than kScaleSamples states, at kScaleSamples times
// evenly spread over (0, Duration]. Non-finite magnitudes are left out. The model is not
// changed.
RunScales SampleRunScales(const MotionParameters& m);

// The magnitudes of each kind in the state v with its body kinematics.
RunScales MomentScales(const RunValues& v, const BodyKinematics& body);
// The same in the state the model holds now.
RunScales MomentScales(const MotionModel& m);

// One sample of the time plots: the time and the plotted quantities of a state.
struct KinematicsSample {
  double Time = 0;                 // t; time
  double Speed = 0;                // |v|; length/time
  double Acceleration = 0;         // |a|; length/time^2
  double AngularSpeed = 0;         // |omega|; rad/time
  double AngularAcceleration = 0;  // |epsilon|; rad/time^2
  double Tangential = 0;           // a_tau, signed; length/time^2 (NaN while |v| = 0)
  double Normal = 0;               // a_n; length/time^2 (NaN while |v| = 0)
};

// The quantities a sample holds besides its time, in the sample's order: each field with the
// catalogue's key of its quantity (model/quantities.h), by which it is read and named.
struct SampleQuantity {
  std::string_view key;
  double KinematicsSample::*field;
};
inline constexpr SampleQuantity kSampleQuantities[] = {
    {"v", &KinematicsSample::Speed},        {"a", &KinematicsSample::Acceleration},
    {"w", &KinematicsSample::AngularSpeed}, {"e", &KinematicsSample::AngularAcceleration},
    {"at", &KinematicsSample::Tangential},  {"an", &KinematicsSample::Normal},
};

// The sample of a state read through the catalogue.
KinematicsSample SampleOf(const QuantitySource& source);
// The sample of the state the model holds now.
KinematicsSample SampleOf(const MotionModel& m);

// A table of samples in one of melovir-table's forms, a line at a time, each appended to text
// with its line end: the header t,v,a,w,e,at,an (the quantities' keys), then one row per
// sample, each value as numtext::AppendTableNumber writes it.
void AppendSamplesHeader(std::string& text, numtext::TableForm form = numtext::TableForm::Csv);
void AppendSamplesRow(std::string& text, const KinematicsSample& sample,
                      numtext::TableForm form = numtext::TableForm::Csv);

}  // namespace melovir
