// SPDX-License-Identifier: GPL-3.0-or-later
// A variant: one problem of a lesson, as a .melovir file (variant/variant_text.h) or the
// options of melovir-table give it. The one reader and writer of the format for both
// programs: the names and types of its parameters, the problem's own terms converted into
// the model the window would hold (and the table's model, which keeps a given radius at
// double width), and the text that repeats a run exactly.
//
// The window opens a file with OpenVariantFile and saves with SaveVariantText:
//   const OpenResult opened = OpenVariantFile("вариант3.melovir");
//   if (const auto* error = std::get_if<VariantError>(&opened)) ...
//   error->Message(Language::Russian) const WindowVariant& fields =
//   std::get<WindowVariant>(opened); const std::string text = SaveVariantText(model,
//   PointRule::Surface, 50, 1.25, "Вариант 3");
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/motion_model.h"
#include "variant/variant_text.h"

namespace melovir::variant {

// point: the tracked point. Default is the point the height and percent leave (the surface
// point at the percent, as at the program's start and after the height field); rim is a point
// of the base circle at rim-angle from the contact point at each moment, which only
// melovir-table shows.
enum class PointRule { Default, Contact, Center, Surface, Rim };

// A melovir-table output option of a file (format, columns, max-rows), as written.
struct TableOption {
  std::string Name, Value;
  Source Where;
};

// The values of a variant as given, each rounded to the type the model keeps it in (floats
// for the cone's sizes and angles, as the window's fields store them, doubles for the rest;
// the percent unrounded); unset where not given. The comment names each one's line name.
struct Variant {
  std::optional<std::string> Title;       // title: free text for the window's caption
  std::optional<float> Height;            // height: H, apex to base centre; length
  std::optional<float> HalfAngle;         // half-angle: alpha of the moving cone; degrees
  std::optional<double> Radius;           // radius: base (rolling) circle, instead of alpha
  std::optional<float> Slope;             // slope: beta, fixed generatrix to plane; degrees
  std::optional<float> FixedHalfAngle;    // fixed-half-angle: 90 - beta; degrees
  std::optional<double> AxisTilt;         // axis-tilt: moving axis from the vertical; degrees
  std::optional<double> ContactCircle;    // contact-circle: radius of the contact's path
  std::optional<double> CoefA, CoefB;     // A, B of fi = A t + B t^n
  std::optional<double> PowerN;           // n
  std::optional<double> PrecessionRate;   // precession-rate: uniform psi' = W; rad/time
  std::optional<double> SpinRate;         // spin-rate: uniform fi' = S; rad/time
  std::optional<double> Duration;         // duration; time
  std::optional<double> TimeStep;         // step; time
  std::optional<PointRule> Point;         // point
  std::optional<double> RimAngle;         // rim-angle, with point = rim; degrees
  std::optional<long double> Percent;     // percent: point's depth, % of H from the apex
  std::optional<std::vector<double>> At;  // at: moments of interest, 0 or later
  std::vector<TableOption> TableOptions;  // melovir-table's output options, in order
  std::map<std::string, Source, std::less<>> Sources;  // where each name was given last
  std::vector<VariantError> Warnings;                  // a name given twice in one file
};

inline constexpr std::size_t kMaxTitleLength = 200;  // characters

// Whether name (without dashes) is a parameter of the format; the output options of
// melovir-table (format, columns, max-rows) are not, but a file may hold them.
bool IsParameter(std::string_view name);
bool IsTableOption(std::string_view name);

// Takes the named parameter from its text, given at `where`. Throws VariantError there: a
// text that is not a number, a value its type cannot hold, a name unknown. The reason names
// the parameter as written there: "--height: ..." on the command line, "height: ..." in a file.
void SetParameter(Variant& v, std::string_view name, std::string_view text, const Source& where);
// The lines of a file in order; a later line wins, and a name given twice is warned of.
void AddLines(Variant& v, const std::string& file, const std::vector<VariantLine>& lines);

// Refuses a variant that says one thing twice or in two ways, that does not fix the motion,
// or whose values make what the model cannot hold; throws VariantError at the later of the
// places that clash.
void CheckVariant(const Variant& v);

// The checked variant of a file's bytes or of the file. Throws VariantError.
Variant ReadVariantText(const std::string& file, std::string_view bytes);
Variant ReadVariantFile(const std::string& path);

// The two cones as the variant's terms fix them: the window's fields (float) and the base
// radius at double width where the terms give one (signed: negative for a negative
// half-angle). Throws VariantError for terms that fix no body.
struct Cone {
  float Height;        // ConeHeight
  float HalfAngleDeg;  // HalfAngleDeg
  float SlopeDeg;      // SlopeDeg
  std::optional<double> Radius;
};
Cone ConeOf(const Variant& v);

// The model the window holds once its fields are typed: SetDefaults, then SetConeHeight
// with the percent, SetHalfAngle, SetSlope, A, B (or the rates converted), n, duration,
// step, then the point rule (none for Default and Rim).
MotionModel WindowModel(const Variant& v);
// The model melovir-table computes with: the window's, but a cone given by its radius (or
// by the body's terms) keeps that radius (model/cone_by_radius.h) and its rates are taken on it.
MotionModel TableModel(const Variant& v);

// What the window puts in its fields, as the model stores them, for an opened variant.
struct WindowVariant {
  MotionModel Model;  // WindowModel: the model once the fields below are typed
  float ConeHeight, HalfAngleDeg, SlopeDeg;
  double CoefA, CoefB, PowerN, Duration, TimeStep;
  // Contact, Center or Surface: the point list's item, its rule applied last. Default: the
  // point the height and percent fields place, with the list at its first item (as at the
  // program's start), its rule not applied.
  PointRule Point;
  long double Percent;            // the percent field: given, else 100
  std::optional<double> Moment;   // the first moment of the at line
  std::string Title;              // empty without a title
  std::vector<Wording> NotShown;  // what the window cannot show, one entry each
};
WindowVariant ForWindow(const Variant& v);
using OpenResult = std::variant<VariantError, WindowVariant>;
// Reads, checks and converts a file: one error (file, line, reason) or the fields.
OpenResult OpenVariantFile(const std::string& path);

// The text of a variant: each value it holds on a "name = value" line, in the order of the
// struct, each the shortest text that reads back to the value as held, so the text repeats
// the run exactly. Throws VariantError for a value no variant can hold (infinite, NaN).
std::string VariantText(const Variant& v);
// The variant of the window's state: the model's parameters as it holds them; the point as a
// rule that places it again (the item `shown` of the point list where it does, else Default,
// contact, center or surface with a percent); the percent field; the moment where the run
// stands elsewhere than at its end; the title if one was opened.
Variant VariantOfModel(const MotionModel& m, PointRule shown, long double percent,
                       std::optional<double> moment, std::string_view title);
// The text the window saves: VariantText of VariantOfModel, read back and checked to give
// the same run; throws VariantError (no file) naming what no variant can hold (a height of 0,
// an infinite value).
std::string SaveVariantText(const MotionModel& m, PointRule shown, long double percent,
                            std::optional<double> moment, std::string_view title);

// The variant with every model parameter in force written out: the defaults of what neither
// it nor its terms set (height, half-angle, slope, A, B, n, duration, step, point, percent).
Variant WithDefaults(const Variant& v);

}  // namespace melovir::variant
