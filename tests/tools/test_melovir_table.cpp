// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/body_kinematics.h"
#include "model/motion_model.h"
#include "tools/melovir_table.h"
#include "variant/variant_text.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace melovir::table {
namespace {

// What one run leaves behind. The two streams are kept apart so that a test can require one of
// them to be empty.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// The arguments are views, so the strings behind them must outlive the call. Literals do; a path
// or an argument built at run time has to sit in a variable or object that is still alive here.
Outcome RunTable(std::vector<std::string_view> args) {
  std::ostringstream out, err;
  const int status = table::Run(args, out, err);
  return {status, out.str(), err.str()};
}

// Empty fields are kept, since a column's place in the row is its meaning: "a,,b" gives three
// parts. Empty text gives no parts at all.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  // getline reports nothing after a final separator, so that last empty field is added by hand:
  // "a,b," gives "a", "b" and "".
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

// Text with and without a final newline gives the same lines. One empty part at most is dropped,
// so "a\n\n" still gives "a" and "", and a stray blank line at the end shows up in the counts.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = Split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The twelve values of a csv row (after the step), read back as doubles.
std::vector<double> Values(const std::string& row) {
  // Index 0 of the result is the second field of the row. With the default columns that makes 0
  // the time, 1 to 3 the position, 4 to 6 the velocity, 7 its module, 8 to 10 the acceleration and
  // 11 its module.
  const std::vector<std::string> fields = Split(row, ',');
  std::vector<double> values;
  // Starting at 1 also steps over the empty step field that --at writes, which would not parse as
  // a number.
  for (std::size_t i = 1; i < fields.size(); ++i) {
    double value = 0;
    // from_chars takes no notice of the locale and rounds correctly, so text with enough digits
    // comes back as the very double that was written. The exact comparisons below depend on this.
    const auto result =
        std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), value);
    // A field that does not parse fails the test but is still pushed, as 0, so the values after it
    // keep their indexes.
    EXPECT_EQ(result.ec, std::errc()) << fields[i];
    values.push_back(value);
  }
  return values;
}

// The default columns in their order. Tests that index into a default row depend on it: field 0 is
// the step, 1 the time and 12 the acceleration's module.
constexpr const char* kHeader = "step,t,x,y,z,vx,vy,vz,v,ax,ay,az,a";

TEST(MelovirTable, DefaultRunIsTheWindowsRun) {
  const Outcome run = RunTable({});
  ASSERT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // 10.8 / 0.02 is 540, yet the run has 541 steps: the time is a sum of rounded additions, and
  // after 540 of them it is still a hair below 10.8, so one more step is made and ends at
  // 10.819999999999858.
  ASSERT_EQ(lines.size(), 542u);  // the header and 541 steps
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_TRUE(lines[541].starts_with("541,10.819999999999858,")) << lines[541];

  // The first row reads back to exactly what the model holds after its first step.
  MotionModel m;
  SetDefaults(m);
  // The model is stepped here just as the run does it, once from the defaults, so both sides go
  // through the same arithmetic and can be compared without a tolerance.
  StepMotion(m);
  EXPECT_TRUE(lines[1].starts_with("1,0.02,")) << lines[1];
  const TPoint3 p = CurrentPosition(m);  // scene units; the panel shows it times 60
  // Exact equality of doubles: it holds only while the csv writes enough digits for each value to
  // read back unchanged.
  EXPECT_EQ(Values(lines[1]),
            (std::vector<double>{m.CurTime, p.X * 60.0, p.Y * 60.0, p.Z * 60.0, m.VelX, m.VelY,
                                 m.VelZ, m.VelModule, m.AccX, m.AccY, m.AccZ, m.AccModule}));
  const std::vector<double> first = Values(lines[1]);
  // Fixed numbers, because the comparison above would follow a change in the model itself. The
  // tolerances are half a unit of the last digit given: -20.52374 has five decimals, hence 5e-6.
  EXPECT_NEAR(first[1], -20.52374, 5e-6);
  EXPECT_NEAR(first[2], -0.00004099522, 5e-12);
  EXPECT_NEAR(first[3], 0.002125292, 5e-10);
  EXPECT_NEAR(first[7], 0.3492956, 5e-8);
  EXPECT_NEAR(first[11], 20.32655, 5e-6);
}

TEST(MelovirTable, PanelFormatShowsWhatTheResultsPanelShows) {
  // A duration of one step gives a single row: the step from 0 is made, and the time 0.02 it
  // reaches is no longer below the duration.
  const Outcome run = RunTable({"--format", "panel", "--duration", "0.02"});
  ASSERT_EQ(run.status, kExitOk);
  // This format has semicolons between fields, a comma as decimal sign and four decimals. The y of
  // about -0.000041 rounds to zero and must show as "0,0000", without a minus sign.
  EXPECT_EQ(run.out,
            "step;t;x;y;z;vx;vy;vz;v;ax;ay;az;a\n"
            "1;0,0200;-20,5237;0,0000;0,0021;-0,2675;-0,0065;0,2245;0,3493;"
            "-15,5574;-0,7212;13,0620;20,3265\n");
}

// The comparison is of text, so evaluating the model straight at a time must agree with stepping
// to it in the last digit too.
TEST(MelovirTable, AtGivesTheStateTheRunReachesAtThatTime) {
  const std::vector<std::string> run = Lines(RunTable({}).out);
  const Outcome first = RunTable({"--at", "0.02"});
  const Outcome last = RunTable({"--at=10.819999999999858"});
  ASSERT_EQ(first.status, kExitOk);
  // With --at the step field stays empty. Cutting the "1" off the run's first row, or the "541"
  // off its last one, leaves the comma in front, which is what the --at row starts with.
  EXPECT_EQ(Lines(first.out), (std::vector<std::string>{kHeader, run[1].substr(1)}));
  EXPECT_EQ(Lines(last.out), (std::vector<std::string>{kHeader, run[541].substr(3)}));
}

TEST(MelovirTable, AtIgnoresARunThatWouldNeverEnd) {
  // Without --at a step of 0 is refused, as the zero_step case below shows. With --at no steps are
  // made, so the step's value must not matter.
  const Outcome at = RunTable({"--step", "0", "--at", "0"});
  EXPECT_EQ(at.status, kExitOk);
  EXPECT_EQ(Lines(at.out).size(), 2u);  // the state at t = 0, not a failure
}

// The options applied as the window applies its fields: defaults, height with percent,
// half-angle, slope, plain values, then the point rule.
TEST(MelovirTable, OptionsSetTheModelInTheWindowsOrder) {
  const auto firstRow = [](std::vector<std::string_view> args) {
    // The row is taken at the end of the first default step. Appending --at last leaves the
    // options under test in the order the caller gave them.
    args.insert(args.end(), {"--at", "0.02"});
    const Outcome run = RunTable(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    // at(1) throws if the run was refused and wrote no row, which ends the test there instead of
    // reading past the end.
    return Values(Lines(run.out).at(1));
  };
  // A twice as high cone at percent 100: the same motion at twice the lengths.
  const std::vector<double> defaults = firstRow({});
  // The default height is 30, so 60 doubles the lengths while the angles and the spin stay as they
  // are.
  const std::vector<double> doubled = firstRow({"--height", "60"});
  // Index 0 is the time, which does not double, so the comparison starts at 1.
  for (std::size_t i = 1; i < defaults.size(); ++i) {
    // The 1e-9 keeps the tolerance above zero for components close to 0, where a relative one
    // would shrink to nothing.
    EXPECT_NEAR(doubled[i], 2 * defaults[i], 1e-6 * std::abs(defaults[i]) + 1e-9) << i;
  }
  // Base centre: a horizontal circle of radius H sin(theta).
  const std::vector<double> centre = firstRow({"--height", "60", "--point", "center"});
  // theta is 90 minus the slope plus the half-angle: 90 - 50 + 20 = 60 degrees, or pi / 3. With a
  // height of 60 the radius is about 51.96.
  EXPECT_NEAR(std::hypot(centre[1], centre[2]), 60 * std::sin(std::numbers::pi / 3), 1e-4);
  // Index 6 is vz: the base centre stays at one height, so it must be exactly 0 and not merely
  // small.
  EXPECT_EQ(centre[6], 0);
  EXPECT_NEAR(firstRow({"--point", "center"})[7], 15.48296, 5e-6);
  // The apex does not move.
  const std::vector<double> apex = firstRow({"--point", "surface", "--percent", "0"});
  EXPECT_EQ(apex[1], 0);
  // The apex is at slant times cos(gamma), with slant = 30 / cos(20) = 31.925 and gamma = 90 - 50
  // = 40 degrees, which gives 24.456.
  EXPECT_NEAR(apex[3], 24.45622, 5e-6);
  EXPECT_EQ(apex[7], 0);
  EXPECT_EQ(apex[11], 0);
  // A cone that does not spin rests on the fixed cone's rim; a slope of 40 widens it.
  const std::vector<double> still = firstRow({"--A", "0", "--B", "0", "--slope", "40"});
  // A slope of 40 makes the fixed cone's half-angle 50 degrees, so the contact point lies at
  // 31.925 * sin(50) = 24.456 from the vertical axis, on the negative x side. At the default slope
  // it would be 31.925 * sin(40) = 20.52.
  EXPECT_NEAR(still[1], -24.45622, 5e-5);
  EXPECT_EQ(still[7], 0);
  // n = 1.5: the acceleration of the spin is finite at the first step.
  EXPECT_NE(firstRow({"--n", "1.5"}), defaults);
  // The half-angle refits the surface point before the point rule places the centre.
  EXPECT_EQ(firstRow({"--half-angle", "30", "--point", "center"})[6], 0);
  // The counterpart of the check above: without the point rule the same half-angle leaves a
  // surface point, which does move vertically, so the zero there comes from the centre being
  // placed last.
  EXPECT_NE(firstRow({"--half-angle", "30"})[6], 0);
}

// A step is made while the time is still below the duration. For 2.5 by 1 that holds at 0, 1 and
// 2, so three rows follow the header; for a duration of 0 or less the header stands alone and the
// run is not refused.
TEST(MelovirTable, StepAndDurationSetTheRowCount) {
  EXPECT_EQ(Lines(RunTable({"--duration", "2.5", "--step", "1"}).out).size(), 4u);
  EXPECT_EQ(Lines(RunTable({"--duration", "0"}).out).size(), 1u);
  EXPECT_EQ(Lines(RunTable({"--duration", "-3"}).out).size(), 1u);
}

// One rejected command line. The name becomes part of the test's name, so it must be unique in the
// list and made of letters, digits and underscores. A message that ends in a newline pins the
// whole line; the others pin just its beginning.
struct Refusal {
  const char* name;
  std::vector<std::string_view> args;
  const char* message;  // the start of the one line on stderr, after the program name
  bool usage;           // whether the usage follows
};

// Adds nothing to the googletest base; it exists to give the parameterised test below a fixture
// carrying a Refusal.
class MelovirTableRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(MelovirTableRefuses, WithStatus2AndAMessageNamingIt) {
  const Refusal& refusal = GetParam();
  const Outcome run = RunTable(refusal.args);
  EXPECT_EQ(run.status, kExitBadUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with(std::string("melovir-table: ") + std::string(refusal.message)))
      << run.err;
  EXPECT_EQ(run.err.find("Usage: melovir-table") != std::string::npos, refusal.usage);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, MelovirTableRefuses,
    testing::Values(
        Refusal{"unknown_option", {"--speed", "2"}, "unknown option '--speed'", true},
        Refusal{"positional_argument", {"30"}, "unexpected argument '30'", true},
        Refusal{"comma_decimal",
                {"--step", "0,02"},
                "--step: '0,02' is not a valid floating point value\n",
                true},
        Refusal{"empty_number",
                {"--height="},
                "--height: '' is not a valid floating point value",
                true},
        Refusal{"missing_value", {"--A"}, "--A: no value", true},
        Refusal{"beyond_range", {"--B", "1e5000"}, "--B: '1e5000' is not", true},
        Refusal{"unknown_point",
                {"--point", "apex"},
                "--point: 'apex' is not one of default, contact, center, surface, rim",
                true},
        Refusal{"unknown_format", {"--format=tsv"}, "--format: 'tsv' is not one of", true},
        Refusal{"help_with_value", {"--help=yes"}, "--help takes no value", true},
        Refusal{"percent_without_use",
                {"--percent", "50", "--point", "center"},
                "--percent is used only with --height or --point surface",
                true},
        Refusal{"zero_step",
                {"--step", "0"},
                "the run would never end: --step must be greater than 0",
                false},
        Refusal{"negative_step", {"--step", "-0.02"}, "the run would never end: --step", false},
        Refusal{"step_underflows_to_zero",
                {"--step", "1e-400"},
                "--step: '1e-400' is out of range; it must be 0 or of magnitude 4.9e-324 to "
                "1.8e+308\n",
                true},
        Refusal{"infinite_duration",
                {"--duration", "1e400"},
                "--duration: '1e400' is out of range",
                true},
        // Each value must come through the conversion to the type the model keeps it in (the
        // cone's sizes and angles are floats, the rest doubles) finite, and nonzero if it was.
        Refusal{"float_height_overflows",
                {"--height", "1e39"},
                "--height: '1e39' is out of range; it must be 0 or of magnitude 1.4e-45 to "
                "3.4e+38\n",
                true},
        Refusal{"height_underflows_to_zero",
                {"--height", "1e-5000"},
                "--height: '1e-5000' is out of range",
                true},
        Refusal{"half_angle_underflows_to_zero",
                {"--half-angle", "-1e-46"},
                "--half-angle: '-1e-46' is out of range",
                true},
        Refusal{"double_overflows", {"--A", "1e309"}, "--A: '1e309' is out of range", true},
        Refusal{"step_overflows", {"--step", "1e309"}, "--step: '1e309' is out of range", true},
        Refusal{"moment_before_the_start",
                {"--at", "-1"},
                "--at: '-1' is before the run's start; it must be 0 or more\n",
                true},
        Refusal{"raw_bytes_escaped",
                {"--point", "\xEF\xBB\xBF\tapex\xFF"},
                "--point: '\\uFEFF\\tapex\\xFF' is not one of",
                true},
        Refusal{"empty_params_name", {"--params", ""}, "--params: the file name is empty\n", true},
        Refusal{"time_stops_short_of_duration",
                {"--duration", "1e9", "--step", "1e-9"},
                "the run would never end: --step is too small for the time to reach "
                "--duration",
                false},
        Refusal{"unknown_column",
                {"--columns", "t,speed,v"},
                "--columns: unknown column 'speed'",
                true},
        Refusal{"empty_column", {"--columns", "t,,v"}, "--columns: unknown column ''", true},
        Refusal{"all_among_columns", {"--columns=all,t"}, "--columns: unknown column 'all'", true},
        Refusal{"header_with_value", {"--header=yes"}, "--header takes no value", true},
        Refusal{
            "missing_params_file", {"--params", "no such file.txt"}, "no such file.txt: ", false},
        Refusal{"rows_beyond_the_limit",
                {"--duration", "1e9", "--step", "1e-7"},
                "the run would write more than 1000000000 rows; --max-rows N allows more\n",
                false},
        Refusal{"rows_beyond_a_lower_limit",
                {"--max-rows", "540"},
                "the run would write more than 540 rows",
                false},
        Refusal{"fractional_row_count",
                {"--max-rows", "1.5"},
                "--max-rows: '1.5' is not a whole number of rows",
                true},
        Refusal{"negative_row_count", {"--max-rows=-1"}, "--max-rows: '-1' is not", true},
        Refusal{"radius_and_half_angle",
                {"--radius", "5", "--half-angle", "10"},
                "--radius and --half-angle both set the half-angle",
                true},
        Refusal{"zero_radius",
                {"--radius", "0"},
                "--radius: '0' is out of range; it must be greater than 0\n",
                true},
        Refusal{"negative_radius", {"--radius=-3"}, "--radius: '-3' is out of range", true},
        Refusal{"slope_and_fixed_half_angle_disagree",
                {"--fixed-half-angle", "40", "--slope", "45"},
                "--slope and --fixed-half-angle disagree",
                true},
        Refusal{"precession_rate_with_a_spin_law",
                {"--precession-rate", "1", "--A", "2"},
                "--precession-rate sets the spin law",
                true},
        Refusal{"precession_rate_with_spin_rate",
                {"--precession-rate", "1", "--spin-rate", "2"},
                "--precession-rate sets the spin law",
                true},
        Refusal{"spin_rate_with_a_power",
                {"--spin-rate", "1", "--n", "1"},
                "--spin-rate sets the spin law",
                true},
        Refusal{"rim_without_an_angle",
                {"--point", "rim", "--at", "1"},
                "--point rim and --rim-angle go together",
                true},
        Refusal{"rim_angle_without_rim",
                {"--rim-angle", "90"},
                "--point rim and --rim-angle go together",
                true},
        Refusal{"empty_moment", {"--at", "1,,2"}, "--at: '' is not a valid floating point", true},
        Refusal{"height_zero_without_radius",
                {"--height", "0"},
                "--height: '0' is out of range; a height must be greater than 0 (0 with --radius "
                "for a disc)\n",
                true},
        Refusal{
            "negative_height", {"--height", "-1", "--radius", "2"}, "--height: '-1' is out", true},
        Refusal{"percent_beyond_its_depth",
                {"--percent", "1e4000", "--point", "surface"},
                "--percent: '1e+4000' is out of range; the point's depth",
                true},
        Refusal{"precession_rate_beyond_a_double",
                {"--precession-rate", "1e308"},
                "--precession-rate: '1e+308' is out of range; it sets A",
                true},
        Refusal{"radius_rounding_the_half_angle_to_0",
                {"--radius", "1e-50"},
                "--radius: '1e-50' is out of range; against the height 30 it rounds the "
                "half-angle",
                true},
        Refusal{
            "variants_without_a_file", {"--variants", "--at", "1"}, "--variants: no file", true},
        Refusal{"params_with_variants",
                {"--params", "a.melovir", "--variants", "b.melovir"},
                "--params and --variants do not go together",
                true},
        Refusal{"empty_output_name", {"--output="}, "--output: the file name is empty", true},
        Refusal{"version_with_value", {"--version=2"}, "--version takes no value", true},
        Refusal{"precession_of_a_cone_of_half_angle_0",
                {"--precession-rate", "1", "--half-angle", "0"},
                "--precession-rate needs a half-angle other than 0",
                true}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// --help prevails over the options given with it and counts as success, so the usage goes to the
// output stream, not the error stream as it does after a refusal.
TEST(MelovirTable, HelpPrintsTheUsage) {
  const Outcome run = RunTable({"--height", "5", "--help"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_TRUE(run.out.starts_with("Usage: melovir-table")) << run.out;
  EXPECT_EQ(run.err, "");
}

constexpr const char* kAllColumns =
    "step,t,x,y,z,vx,vy,vz,v,ax,ay,az,a,px,py,pz,fi,fi_t,fi_tt,psi,psi_t,psi_tt,wx,wy,wz,w,"
    "ex,ey,ez,e,arx,ary,arz,ar,aox,aoy,aoz,ao,at,an,rho,h,e1x,e1y,e1z,e1,e2x,e2y,e2z,e2,wk,kx,ky,"
    "kz";

TEST(MelovirTable, ColumnsChooseAndOrder) {
  const std::vector<std::string> defaults = Lines(RunTable({"--duration", "0.1"}).out);
  const Outcome chosen = RunTable({"--duration", "0.1", "--columns", "a,t,step,t"});
  ASSERT_EQ(chosen.status, kExitOk) << chosen.err;
  const std::vector<std::string> lines = Lines(chosen.out);
  ASSERT_EQ(lines.size(), defaults.size());
  EXPECT_EQ(lines[0], "a,t,step,t");
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> all = Split(defaults[i], ',');
    EXPECT_EQ(lines[i], all[12] + "," + all[1] + "," + all[0] + "," + all[1]);
  }

  // All columns: the default ones first, unchanged, then the rest.
  const std::vector<std::string> full =
      Lines(RunTable({"--duration", "0.1", "--columns", "all"}).out);
  ASSERT_EQ(full.size(), defaults.size());
  EXPECT_EQ(full[0], kAllColumns);
  for (std::size_t i = 1; i < full.size(); ++i) {
    EXPECT_EQ(Split(full[i], ',').size(), 54u);
    EXPECT_TRUE(full[i].starts_with(defaults[i] + ",")) << full[i];
  }
}

// The new columns read back as the model's values and its body kinematics.
TEST(MelovirTable, AllColumnsAreTheModelsValues) {
  const Outcome run = RunTable({"--columns", "all", "--at", "1.25", "--point", "center"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 2u);
  MotionModel m;
  SetDefaults(m);
  PlaceBaseCenter(m);
  EvaluateMotionAt(m, 1.25);
  const BodyKinematics k = CalcBodyKinematics(m);
  const std::vector<double> expected{m.PosX,
                                     m.PosY,
                                     m.PosZ,
                                     m.Fi,
                                     m.FiDot,
                                     m.FiDDot,
                                     m.Psi,
                                     m.PsiDot,
                                     m.PsiDDot,
                                     k.AngularVelocity.X,
                                     k.AngularVelocity.Y,
                                     k.AngularVelocity.Z,
                                     k.AngularSpeed,
                                     k.AngularAcceleration.X,
                                     k.AngularAcceleration.Y,
                                     k.AngularAcceleration.Z,
                                     k.AngularAccelerationModule,
                                     k.RotationalAcceleration.X,
                                     k.RotationalAcceleration.Y,
                                     k.RotationalAcceleration.Z,
                                     k.RotationalAccelerationModule,
                                     k.AxipetalAcceleration.X,
                                     k.AxipetalAcceleration.Y,
                                     k.AxipetalAcceleration.Z,
                                     k.AxipetalAccelerationModule,
                                     k.TangentialAcceleration,
                                     k.NormalAcceleration,
                                     k.CurvatureRadius,
                                     k.AxisDistance,
                                     k.AxialAngularAcceleration.X,
                                     k.AxialAngularAcceleration.Y,
                                     k.AxialAngularAcceleration.Z,
                                     k.AxialAngularAccelerationModule,
                                     k.TurningAngularAcceleration.X,
                                     k.TurningAngularAcceleration.Y,
                                     k.TurningAngularAcceleration.Z,
                                     k.TurningAngularAccelerationModule,
                                     Dot(k.AngularVelocity, k.ConeAxis),
                                     k.ConeAxis.X,
                                     k.ConeAxis.Y,
                                     k.ConeAxis.Z};
  const std::vector<double> values = Values(lines[1]);  // after the empty step field
  EXPECT_EQ(std::vector<double>(values.begin() + 12, values.end()), expected);
  // The base centre: a circle of radius H sin(theta) = 25.98..., h = H sin(alpha).
  const auto rho = values.begin() + 39;
  EXPECT_NEAR(rho[0], 25.98076211, 1e-8);
  EXPECT_NEAR(rho[1], 10.26060430, 1e-8);

  EXPECT_EQ(RunTable({"--format", "panel", "--columns", "t,w,e,ar,ao,at,an,rho,h", "--at", "1.25",
                      "--point", "center"})
                .out,
            "t;w;e;ar;ao;at;an;rho;h\n"
            "1,2500;11,4520;34,2603;1002,2300;1345,6700;82,9444;531,4450;25,9808;10,2606\n");
}

// The rows of a csv table as name -> value, one map a row (the step left out).
std::vector<std::map<std::string, double>> NamedRows(const Outcome& run) {
  const std::vector<std::string> lines = Lines(run.out);
  std::vector<std::map<std::string, double>> rows;
  // A refused run has no output and gives no rows, so callers assert the number of rows before
  // they index into them.
  if (lines.empty()) return rows;
  const std::vector<std::string> names = Split(lines[0], ',');
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',');
    std::map<std::string, double> row;
    // Bounded by both lengths: a row that is too short leaves its last names out of the map, and
    // at() then throws in the test that asks for them.
    for (std::size_t k = 0; k < names.size() && k < fields.size(); ++k) {
      // The step is empty in the rows of --at and is not needed by name.
      if (names[k] == "step") continue;
      // operator[] creates the entry as 0 before parsing, and it stays 0 if the field is no
      // number. from_chars also reads "inf" and "nan", so infinite and undefined values arrive as
      // such.
      std::from_chars(fields[k].data(), fields[k].data() + fields[k].size(), row[names[k]]);
    }
    rows.push_back(row);
  }
  return rows;
}

// The prefix "p" reads px, py and pz. A column that was not asked for makes at() throw, so a
// missing component cannot pass as zero.
Vector3 Column3(const std::map<std::string, double>& row, const std::string& prefix) {
  return {row.at(prefix + "x"), row.at(prefix + "y"), row.at(prefix + "z")};
}

double Deg(double degrees) { return degrees * std::numbers::pi / 180; }

// A book's problem: a cone of base radius R = 10 and height H = 30 rolls on a fixed cone of
// half-angle gamma = 30 degrees, the precession uniform at W = 2 rad/T; the highest point
// of the base at t1 = 1.5. Every value is worked out here from the problem's geometry: the
// axis at theta = gamma + alpha from the vertical, omega = W e_z + fi' k along the contact
// line, epsilon = W e_z x omega, the point on the generatrix opposite the contact.
TEST(MelovirTable, ProblemTermsGiveTheBooksValues) {
  const double radius = 10, height = 30, gamma = Deg(30), w = 2, t1 = 1.5;
  const Outcome run =
      RunTable({"--radius", "10", "--fixed-half-angle", "30", "--precession-rate", "2", "--point",
                "rim", "--rim-angle", "180", "--at", "0,1.5", "--columns", "all"});
  ASSERT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.err, "");
  const auto rows = NamedRows(run);
  ASSERT_EQ(rows.size(), 2u);

  // With these numbers alpha = atan(1/3) = 18.43 degrees, theta = 48.43 degrees and the slant is
  // 31.62.
  const double alpha = std::atan(radius / height), theta = gamma + alpha;
  const double slant = std::hypot(radius, height);
  // Rolling without slipping: the contact runs along circles of radius slant * sin(gamma) on the
  // fixed cone and slant * sin(alpha) on the moving one, so W sin(gamma) = fi' sin(alpha). Here
  // fi' = 2 * 0.5 / 0.3162 = 3.162.
  const double fiDot = w * std::sin(gamma) / std::sin(alpha);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const double t = i == 0 ? 0 : t1, psi = w * t;
    SCOPED_TRACE(testing::Message() << "t " << t);
    const auto near = [](double actual, double expected, const char* name) {
      // Relative for large values and absolute for small ones. It is far wider than the rounding
      // of doubles because the model keeps the cone's sizes and angles as floats.
      EXPECT_NEAR(actual, expected, 1e-6 * (1 + std::abs(expected))) << name;
    };
    EXPECT_EQ(row.at("t"), t);
    EXPECT_NEAR(row.at("psi_t"), w, 1e-14);
    EXPECT_EQ(row.at("psi_tt"), 0);
    near(row.at("fi_t"), fiDot, "fi'");
    near(row.at("w"), w * std::sin(theta) / std::sin(alpha), "|omega|");
    near(row.at("e"), w * fiDot * std::sin(theta), "|epsilon|");
    // The precession and the spin are uniform, so |omega| is constant and the part of epsilon
    // along omega vanishes; the part across it is then the whole of epsilon.
    EXPECT_EQ(row.at("e1"), 0);
    near(row.at("e2"), row.at("e"), "|epsilon_2|");

    // Heights count from the plane of the contact point, which puts the apex at 31.62 * cos(30) =
    // 27.39.
    const Vector3 apex{0, 0, slant * std::cos(gamma)};
    // The unit axis points from the base to the apex, so the base centre is the apex minus the
    // height times this vector. At psi = 0 the cone therefore lies on the negative x side.
    const Vector3 axis{std::sin(theta) * std::cos(psi), std::sin(theta) * std::sin(psi),
                       std::cos(theta)};
    // gamma + 2 * alpha = 66.87 degrees, which puts the point 31.62 * cos(66.87) = 12.42 below the
    // apex, at a height of about 14.97.
    const double far = theta + alpha;  // the opposite generatrix from the downward vertical
    const Vector3 r = slant * Vector3{-std::sin(far) * std::cos(psi),
                                      -std::sin(far) * std::sin(psi), -std::cos(far)};
    const Vector3 omega = Vector3{0, 0, w} + fiDot * axis;
    const Vector3 epsilon = Cross(Vector3{0, 0, w}, omega);
    // The apex is the fixed point of the motion, so velocities and accelerations follow from r
    // measured from the apex, not from the origin.
    const Vector3 v = Cross(omega, r);
    const Vector3 a = Cross(epsilon, r) + Cross(omega, Cross(omega, r));
    const Vector3 position = apex + r;
    for (const auto& [name, actual, expected] :
         {std::tuple{"p", Column3(row, "p"), position}, std::tuple{"w", Column3(row, "w"), omega},
          std::tuple{"e", Column3(row, "e"), epsilon}, std::tuple{"v", Column3(row, "v"), v},
          std::tuple{"a", Column3(row, "a"), a}}) {
      EXPECT_LE(Norm(actual - expected), 1e-6 * (1 + Norm(expected))) << name;
    }
    // The contact line is the momentary axis of rotation. The opposite generatrix makes the angle
    // 2 * alpha = 36.87 degrees with it, whose sine is 0.6, so the distance is 31.62 * 0.6 =
    // 18.97.
    near(row.at("h"), slant * std::sin(2 * alpha), "h");
    near(row.at("v"), Norm(omega) * slant * std::sin(2 * alpha), "v = |omega| h");
    // The highest point of the base: above its centre by R sin(theta).
    near(row.at("pz") - (apex.Z - height * std::cos(theta)), radius * std::sin(theta), "height");
  }
}

// The options that stand for others give what those give, and the limits at t = 0.
TEST(MelovirTable, ProblemTermsStandForTheWindowsOptions) {
  struct Case {
    const char* name;
    std::vector<std::string_view> terms, window;
  };
  // Taken by value: the loop appends to both argument lists, and the elements of an initializer
  // list are const.
  for (Case c : {
           // The slope is 90 minus the fixed cone's half-angle, so 40 stands for 50, and 90 for a
           // plane of slope 0.
           Case{"fixed half-angle", {"--fixed-half-angle", "40"}, {"--slope", "50"}},
           Case{"fixed half-angle that agrees",
                {"--fixed-half-angle", "40", "--slope", "50"},
                {"--slope", "50"}},
           Case{"a plane", {"--fixed-half-angle", "90"}, {"--slope", "0"}},
           Case{"uniform spin", {"--spin-rate", "2.5"}, {"--A", "2.5", "--B", "0"}},
       }) {
    SCOPED_TRACE(c.name);
    for (std::vector<std::string_view>* args : {&c.terms, &c.window}) {
      args->insert(args->end(), {"--at", "0.02,1.25", "--columns", "all"});
    }
    const Outcome terms = RunTable(c.terms), window = RunTable(c.window);
    ASSERT_EQ(terms.status, kExitOk) << terms.err;
    // The text of all columns must agree, so the problem's terms have to arrive at the very same
    // model values and not just close ones.
    EXPECT_EQ(terms.out, window.out);
  }

  // The rim point at angle 0 is the contact point of each moment: at t = 0 (fi = 0) the
  // window's contact point, later no longer that material point, which has turned away.
  const auto rim = NamedRows(
      RunTable({"--point", "rim", "--rim-angle", "0", "--at", "0,1.25", "--columns", "px,v,w"}));
  const auto contact =
      NamedRows(RunTable({"--point", "contact", "--at", "0,1.25", "--columns", "px,v,w"}));
  ASSERT_EQ(rim.size(), 2u);
  ASSERT_EQ(contact.size(), 2u);
  EXPECT_NEAR(rim[0].at("px"), contact[0].at("px"), 1e-5);  // R from tan(alpha) H, not float
  // A point on the contact line has no velocity. What rounding leaves grows with the angular speed
  // and the cone's size, so the bound is scaled by both.
  EXPECT_LE(rim[1].at("v"), 1e-12 * rim[1].at("w") * 30);
  EXPECT_GT(contact[1].at("v"), 1);

  // tan(alpha) = R / H with the height in force.
  const auto rows = NamedRows(RunTable(
      {"--height", "60", "--radius", "20", "--at", "1", "--columns", "fi_t,psi_t,psi_tt"}));
  ASSERT_EQ(rows.size(), 1u);
  // psi' / fi' = sin(alpha) / cos(slope). With R = 20 and H = 60 it is 0.3162 / 0.6428 = 0.492;
  // had the default height of 30 been used for alpha, it would be 0.863.
  EXPECT_NEAR(rows[0].at("psi_t") / rows[0].at("fi_t"),
              std::sin(std::atan(20.0 / 60)) / std::cos(Deg(50)), 1e-7);

  // At t = 0: a uniform spin and t^0 = 1 for n = 1 have their values; n = 0.5 has none.
  struct Start {
    std::vector<std::string_view> args;
    double fi, fiDot, fiDDot;
  };
  // The law is fi = A t + B t^n, by default A = 1, B = 3, n = 2: fi' = 1 + 6t and fi'' = 6. For n
  // = 1, fi' = 1 + 3 = 4. For n = 0.5, fi' holds 1.5 / sqrt(t) and fi'' is -0.75 / t^1.5, which go
  // to plus and minus infinity at t = 0.
  for (const Start& c :
       {Start{{}, 0, 1, 6}, Start{{"--n", "1"}, 0, 4, 0}, Start{{"--spin-rate", "3"}, 0, 3, 0},
        Start{{"--n", "0.5"},
              0,
              std::numeric_limits<double>::infinity(),
              -std::numeric_limits<double>::infinity()}}) {
    std::vector<std::string_view> args = c.args;
    args.insert(args.end(), {"--at", "0", "--columns", "t,fi,fi_t,fi_tt"});
    const auto start = NamedRows(RunTable(args));
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].at("fi"), c.fi);
    // Equality, not a tolerance, as infinities compare equal to themselves while their difference
    // is NaN.
    EXPECT_EQ(start[0].at("fi_t"), c.fiDot);
    EXPECT_EQ(start[0].at("fi_tt"), c.fiDDot);
  }
}

// epsilon_1 + epsilon_2 = epsilon, epsilon_1 along omega with |epsilon_1| = |fi''| sin(theta) /
// cos(beta) (the change of |omega| = fi' sin(theta) / cos(beta)), epsilon_2 across it with
// |epsilon_2| = psi' fi' sin(theta); over moments of a law with fi'' of both signs.
TEST(MelovirTable, EpsilonsPartsAddUpAlongAndAcrossOmega) {
  // For this law fi' = 4 - 3.75 t^1.5, which passes through zero near t = 1.04, so the moments lie
  // on both sides of the reversal of omega.
  const auto rows = NamedRows(RunTable({"--A", "4", "--B", "-1.5", "--n", "2.5", "--half-angle",
                                        "-12", "--at", "0.1,0.7,1.9,3.3", "--columns", "all"}));
  ASSERT_EQ(rows.size(), 4u);
  // 90 minus the default slope of 50 plus the half-angle of -12 gives theta = 28 degrees.
  const double theta = Deg(90 - 50 - 12), cosBeta = std::cos(Deg(50));
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "t " << row.at("t"));
    const Vector3 e1 = Column3(row, "e1"), e2 = Column3(row, "e2"), w = Column3(row, "w");
    const double e = row.at("e");
    EXPECT_LE(Norm(e1 + e2 - Column3(row, "e")), 1e-14 * e);
    // Divided by both norms the cross product is the sine of the angle between the vectors, and
    // the dot product below is the cosine, so the bounds do not depend on how fast the cone turns.
    EXPECT_LE(Norm(Cross(e1, w)), 1e-14 * Norm(e1) * Norm(w));
    EXPECT_LE(std::abs(Dot(e2, w)), 1e-14 * Norm(e2) * Norm(w));
    // The moduli need abs: fi'' is negative here, and the negative half-angle gives psi' and fi'
    // opposite signs. The tolerance is wider than above because theta and beta are worked out here
    // in doubles, apart from the model's floats.
    EXPECT_NEAR(row.at("e1"), std::abs(row.at("fi_tt")) * std::sin(theta) / cosBeta,
                1e-6 * row.at("e1"));
    EXPECT_NEAR(row.at("e2"), std::abs(row.at("psi_t") * row.at("fi_t")) * std::sin(theta),
                1e-6 * row.at("e2"));
    EXPECT_NEAR(row.at("e1"), Norm(e1), 1e-15 * e);
    EXPECT_NEAR(row.at("e2"), Norm(e2), 1e-15 * e);
  }
}

// Odd inputs still make a table, with a warning on standard error.
TEST(MelovirTable, DegenerateInputsAreWarnedAbout) {
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    const char* warning;  // nullptr: none
  };
  for (const Case& c : {
           Case{"defaults", {}, nullptr},
           Case{"slope 90", {"--slope", "90"}, "the slope is within 1e-6 degrees of 90"},
           Case{"slope a rounding off 90", {"--slope", "89.9999999"}, "the slope is within"},
           Case{"fixed cone of half-angle 0", {"--fixed-half-angle", "0"}, "the slope is within"},
           Case{"slope 89.99", {"--slope", "89.99"}, nullptr},
           Case{"wide cone on a flat fixed cone",
                {"--half-angle", "80", "--slope", "10"},
                "the moving cone reaches past the vertical"},
           Case{"cone reaching just to the vertical",
                {"--half-angle", "70", "--slope", "50"},
                nullptr},
           Case{"cone inside the fixed cone", {"--half-angle", "-30"}, nullptr},
           // The precession is the one given, whatever cos(slope).
           Case{"precession given on a fixed cone of half-angle 0",
                {"--fixed-half-angle", "0", "--precession-rate", "2"},
                nullptr},
           // A disc lies in its own plane: no part of it reaches past the vertical.
           Case{"disc about its centre",
                {"--height", "0", "--radius", "1", "--fixed-half-angle", "60"},
                nullptr},
           Case{"finite input beyond the range of a double",
                {"--B", "1e308"},
                "row 1, column psi_t: a value beyond the range of a double"},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<std::string_view> args = c.args;
    args.insert(args.end(), {"--at", "1", "--columns", "t,psi_t"});
    const Outcome run = RunTable(args);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(Lines(run.out).size(), 2u);
    if (c.warning == nullptr) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_TRUE(
          run.err.starts_with(std::string("melovir-table: warning: ") + std::string(c.warning)))
          << run.err;
      EXPECT_EQ(Lines(run.err).size(), 1u);
    }
  }
}

// The textbook's bodies, typed as the book states them, against closed forms worked out from
// each problem's own geometry (the fixed point where the body's axis meets the vertical
// through the contact circle's centre, the instantaneous axis through it and the contact
// point), independently of the cones the tool makes of them.
TEST(MelovirTable, BodiesOfATextbookChapterGiveTheirClosedForms) {
  struct Expected {
    double fiDot, w, wk, e, v;  // |fi'|, |omega|, |omega . k|, |epsilon|, |v| of the point
  };
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    Expected expected;
  };
  const double root3 = std::sqrt(3.0);
  // A coin of radius r = 1 tilted tau = 60 degrees, its contact on a circle of Rc = 5, the
  // contact point going round at W = 2: the fixed point lies (Rc cos tau - r) / sin tau =
  // sqrt(3) below the table, L = |OP| = sqrt(Rc^2 + 3) from the contact point P. omega lies
  // along OP; its part across the coin's axis is W sin tau, so |omega| = W sin tau L / r and
  // |omega . k| = W sin tau sqrt(L^2 - r^2) / r; fi' = W Rc / r (the rim rolls along the contact
  // circle); |epsilon| = W |omega| sin(OP, vertical) = W^2 Rc sin tau / r; the centre goes
  // round the vertical at radius Rc - r cos tau, the top of the rim twice as far from OP.
  const double coinL = std::sqrt(25 + 3.0), coinW = 2 * (root3 / 2) * coinL;
  const Expected coin{10, coinW, 2 * (root3 / 2) * std::sqrt(27.0), 4 * 5 * (root3 / 2), 9};
  // The same coin on a circle of Rc = 0.2: its centre lies beyond the vertical, the fixed
  // point (r - Rc cos tau) / sin tau above the table.
  const double nearH = (1 - 0.1) / (root3 / 2), nearL = std::sqrt(0.04 + nearH * nearH);
  const Expected nearCoin{2 * 0.2, 2 * (root3 / 2) * nearL,
                          2 * (root3 / 2) * std::sqrt(nearL * nearL - 1), 4 * 0.2 * (root3 / 2),
                          2 * (0.5 - 0.2)};
  // A wheel of r = 0.5 on a horizontal axle of l = 2 turning at W = 1 about the vertical:
  // v_C = W l = omega_r r, so omega_r = W l / r = 4, |omega| = sqrt(W^2 + omega_r^2),
  // |epsilon| = W omega_r; the top of the rim at 2 v_C.
  const Expected wheelTop{4, std::sqrt(17.0), 4, 4, 4};
  // A disc of r = 1 about its fixed centre, tilted 30 degrees, the contact going round at
  // W = 1: omega along the radius to the contact point, in the disc's plane, so omega . k = 0,
  // |omega| = W sin 30, fi' = W cos 30; epsilon = W x omega with omega at 60 degrees from the
  // vertical; the rim point a quarter turn from the contact is r from the axis.
  const Expected discQuarter{root3 / 2, 0.5, 0, 0.5 * root3 / 2, 0.5};
  for (const Case& c : {
           Case{"coin: centre",
                {"--radius", "1", "--axis-tilt", "60", "--contact-circle", "5", "--precession-rate",
                 "2", "--point", "center"},
                coin},
           Case{"coin: top of the rim",
                {"--radius", "1", "--axis-tilt", "60", "--contact-circle", "5", "--precession-rate",
                 "2", "--point", "rim", "--rim-angle", "180"},
                {coin.fiDot, coin.w, coin.wk, coin.e, 18}},
           Case{"coin round its contact circle: centre",
                {"--radius", "1", "--axis-tilt", "60", "--contact-circle", "0.2",
                 "--precession-rate", "2", "--point", "center"},
                nearCoin},
           Case{"wheel on an axle: top of the rim",
                {"--radius", "0.5", "--axis-tilt", "90", "--height", "2", "--precession-rate", "1",
                 "--point", "rim", "--rim-angle", "180"},
                wheelTop},
           Case{"wheel by its contact circle: centre",
                {"--radius", "0.5", "--axis-tilt", "90", "--contact-circle", "2",
                 "--precession-rate", "1", "--point", "center"},
                {4, std::sqrt(17.0), 4, 4, 2}},
           Case{"disc about its centre: a quarter turn from the contact",
                {"--radius", "1", "--height", "0", "--axis-tilt", "30", "--precession-rate", "1",
                 "--point", "rim", "--rim-angle", "90"},
                discQuarter},
           Case{"disc about its centre: opposite the contact",
                {"--radius", "1", "--height", "0", "--axis-tilt", "30", "--precession-rate", "1",
                 "--point", "rim", "--rim-angle", "180"},
                {discQuarter.fiDot, discQuarter.w, 0, discQuarter.e, 0}},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<std::string_view> args = c.args;
    args.insert(args.end(), {"--at", "0,1.7", "--columns", "all"});
    const Outcome run = RunTable(args);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.err, "");
    for (const auto& row : NamedRows(run)) {
      const auto near = [](double actual, double expected, const char* what) {
        EXPECT_NEAR(actual, expected, 1e-6 * (1 + expected)) << what;
      };
      near(std::abs(row.at("fi_t")), c.expected.fiDot, "|fi'|");
      near(row.at("w"), c.expected.w, "|omega|");
      near(std::abs(row.at("wk")), c.expected.wk, "|omega . k|");
      near(row.at("e"), c.expected.e, "|epsilon|");
      near(row.at("v"), c.expected.v, "|v|");
      // The axis k is a unit vector, omega . k its projection.
      const Vector3 k = Column3(row, "k"), w = Column3(row, "w");
      near(Norm(k), 1, "|k|");
      near(row.at("wk"), Dot(w, k), "omega . k");
    }
  }
}

// A disc keeps its radius where the height is 0, and so does a nearly flat cone given by its
// radius: at t = 0 the rim point a quarter turn from the contact lies R across the plane of
// the axis, py = R (the window's float half-angle gave 6 % off at H = 1e-6).
TEST(MelovirTable, FlatConesKeepTheRadiusGiven) {
  for (const std::string_view height : {"30", "1e-3", "1e-5", "1e-6", "0"}) {
    SCOPED_TRACE(height);
    const Outcome run =
        RunTable({"--radius", "1", "--height", height, "--point", "rim", "--rim-angle", "90",
                  "--spin-rate", "1", "--at", "0", "--columns", "py"});
    ASSERT_EQ(run.status, kExitOk) << run.err;
    EXPECT_NEAR(Values("," + Lines(run.out).at(1)).at(0), 1, 1e-15);
  }
  // The disc of a fixed half-angle of 60 degrees: its rim 1 from the centre, the apex, moving
  // at |omega| r = sin(30 degrees) for psi' = 1.
  const auto rows = NamedRows(RunTable(
      {"--height", "0", "--radius", "1", "--fixed-half-angle", "60", "--precession-rate", "1",
       "--point", "rim", "--rim-angle", "90", "--at", "1", "--columns", "px,py,pz,v"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(std::hypot(rows[0].at("px"), rows[0].at("py"), rows[0].at("pz") - 0.5), 1, 1e-7);
  EXPECT_NEAR(rows[0].at("v"), 0.5, 1e-7);
  // A fixed half-angle above 90 degrees: the apex 0.5 below the plane, the disc touching the
  // plane from below on the circle of radius cos(30 degrees), where its point of contact rests.
  const auto below = NamedRows(RunTable(
      {"--height", "0", "--radius", "1", "--fixed-half-angle", "120", "--precession-rate", "1",
       "--point", "rim", "--rim-angle", "0", "--at", "0.3", "--columns", "px,py,pz,v"}));
  ASSERT_EQ(below.size(), 1u);
  EXPECT_NEAR(below[0].at("pz"), 0, 1e-7);
  EXPECT_NEAR(std::hypot(below[0].at("px"), below[0].at("py")), std::sqrt(3.0) / 2, 1e-7);
  EXPECT_NEAR(below[0].at("v"), 0, 1e-7);
}

// The rim angle runs the way the base turns while fi' > 0: the rim point 90 degrees from the
// contact is, in the cone frame spun with the base, at (0, R, -H), placed by the tilt theta, the
// lift to the apex and the precession psi as the model's pose places every point.
TEST(MelovirTable, RimAngleRunsTheWayTheBaseTurns) {
  const double deg = std::numbers::pi / 180, t = 0.5;
  const double h = 30, r = h * std::tan(20 * deg), theta = 60 * deg;
  const double apex = h / std::cos(20 * deg) * std::sin(50 * deg);
  const double psi = t * std::sin(20 * deg) / std::cos(50 * deg);
  const double x1 = -h * std::sin(theta), z = apex - h * std::cos(theta);
  const auto rows = NamedRows(RunTable({"--spin-rate", "1", "--point", "rim", "--rim-angle", "90",
                                        "--at", "0.5", "--columns", "px,py,pz"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0].at("px"), x1 * std::cos(psi) - r * std::sin(psi), 1e-5);
  EXPECT_NEAR(rows[0].at("py"), x1 * std::sin(psi) + r * std::cos(psi), 1e-5);
  EXPECT_NEAR(rows[0].at("pz"), z, 1e-5);
}

// A uniform precession of a cone of negative half-angle (rolling inside the fixed cone) is the
// precession given: psi' = W, and the spin fi' = W cos(beta) / sin(alpha) turns the other way.
TEST(MelovirTable, PrecessionRateKeepsTheSignOfANegativeHalfAngle) {
  const double deg = std::numbers::pi / 180;
  const auto rows = NamedRows(RunTable({"--half-angle", "-15", "--precession-rate", "2", "--at",
                                        "1", "--columns", "psi,psi_t,fi_t"}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_NEAR(rows[0].at("psi_t"), 2, 1e-12);
  EXPECT_NEAR(rows[0].at("psi"), 2, 1e-12);
  EXPECT_NEAR(rows[0].at("fi_t"), 2 * std::cos(50 * deg) / std::sin(-15 * deg), 1e-6);
}

// A finite input whose row comes out infinite or NaN for no cause the README names: one
// warning with the first row and column, and the table still written.
TEST(MelovirTable, ValuesBeyondTheRangeOfADoubleAreWarnedOf) {
  struct Case {
    std::vector<std::string_view> args;
    const char* where;
  };
  for (const Case& c : {
           Case{{"--at", "1e308", "--columns", "t,v,a"}, "row 1, column v"},
           Case{{"--spin-rate", "1e300", "--at", "1,1e10", "--columns", "t,fi,v"},
                "row 2, column fi"},
           Case{{"--duration", "1e308", "--step", "1e307", "--columns", "t,v"}, "row 1, column v"},
           Case{{"--A", "1e308", "--B", "1e308", "--at", "2", "--columns", "t,fi"},
                "row 1, column fi"},
       }) {
    SCOPED_TRACE(c.where);
    const Outcome run = RunTable(c.args);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.err, std::string("melovir-table: warning: ") + std::string(c.where) +
                           ": a value beyond the range of a double (about 1.8e308) from finite "
                           "input\n");
  }
  // The causes the README names are no overflow: a point at rest, t = 0 with n < 1.
  EXPECT_EQ(RunTable({"--columns", "all", "--at", "0"}).err, "");
  EXPECT_EQ(RunTable({"--columns", "all", "--at", "0", "--n", "0.5"}).err, "");
}

// Undefined values print as "nan" (never "-nan"), whatever sign the NaN carries.
TEST(MelovirTable, UndefinedValuesPrintAsNan) {
  // The contact point rests; at t = 0 the powers of t with n < 1 have no finite limit; the
  // apex never moves.
  for (const std::vector<std::string_view>& args :
       {std::vector<std::string_view>{"--columns", "all", "--at", "0"},
        {"--columns", "all", "--at", "0", "--point", "center", "--n", "0.5"},
        {"--columns", "at,an,rho,h", "--at", "1", "--point", "surface", "--percent", "0"}}) {
    const Outcome run = RunTable(args);
    ASSERT_EQ(run.status, kExitOk);
    // "-nan" is looked for first, because a plain search for "nan" would find it too and pass.
    EXPECT_EQ(run.out.find("-nan"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("nan"), std::string::npos) << run.out;
  }
  // A resting point has no direction of motion, hence no tangent, normal or curvature radius. Its
  // distance from the momentary axis is still defined, and is 0 as the axis goes through the apex.
  EXPECT_EQ(Lines(RunTable({"--columns", "at,an,rho,h", "--at", "1", "--point", "surface",
                            "--percent", "0"})
                      .out)[1],
            "nan,nan,nan,0");
}

// A file of the test's own, removed at the end; the name is unique to this process, as
// other test runs may share the folder.
class ParamsFile {
 public:
  explicit ParamsFile(const std::string& text)
      : path_((std::filesystem::temp_directory_path() /
               ("melovir-table-test-" + kRunName + std::string("-") + std::to_string(++count_) +
                ".txt"))
                  .string()) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~ParamsFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  // Drawn once for the process; the counter below then tells apart the files made within it,
  // several of which can exist at once.
  static inline const std::string kRunName = std::to_string(std::random_device{}());
  static inline int count_ = 0;
  std::string path_;
};

TEST(MelovirTable, ParamsFileGivesTheOptionsAndTheCommandLineOverrides) {
  // The text mixes what the reader has to accept: a byte order mark, CR LF and LF ends, an empty
  // line, comments on their own and after a value, spaces and tabs around names and values, and a
  // last line without an end.
  const ParamsFile file(
      "\xEF\xBB\xBF# variant 3 of the exercise\r\n"
      "height = 45\r\n"
      "\n"
      "  point=surface   # on the surface\n"
      "percent\t=\t50\n"
      "A = 2\n"
      "duration = 0.5\n"
      "columns = t,x,v,w");
  const std::string_view path = file.path();
  const Outcome fromFile = RunTable({"--params", path});
  ASSERT_EQ(fromFile.status, kExitOk) << fromFile.err;
  EXPECT_EQ(fromFile.out, RunTable({"--height", "45", "--point", "surface", "--percent", "50",
                                    "--A", "2", "--duration", "0.5", "--columns", "t,x,v,w"})
                              .out);
  // Options given on the command line win, before the file's name or after it.
  const std::string overridden =
      RunTable({"--height", "45", "--point", "surface", "--percent", "50", "--A", "3", "--duration",
                "0.5", "--columns", "t,x,v,w"})
          .out;
  // The precedence comes from where an option was given, not from the order of the arguments, so
  // both places of --params must give the same table.
  EXPECT_EQ(RunTable({"--A", "3", "--params", path}).out, overridden);
  EXPECT_EQ(RunTable({"--params", path, "--A=3"}).out, overridden);
}

TEST(MelovirTable, ParamsFileWithABadLineIsRefused) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // after "melovir-table: <path>:"
  };
  const std::vector<Case> cases = {
      {"no equals sign", "height = 45\nslope 40\n",
       "2: no '=' in 'slope 40'; lines are name = value"},
      {"no name", "# comment\n = 40\n", "2: no name before '='"},
      {"unknown name", "\n\nspeed = 3\n", "3: unknown name 'speed'"},
      {"option without a value", "header = yes\n", "1: unknown name 'header'"},
      {"nested file", "params = other.txt\n", "1: unknown name 'params'"},
      {"dashes kept", "--height = 45\n", "1: unknown name '--height'"},
      {"bad number", "height = 45\nslope = 4O\n",
       "2: slope: '4O' is not a valid floating point value"},
      {"empty value", "A =\n", "1: A: '' is not a valid floating point value"},
      {"comma decimal", "step = 0,01\n", "1: step: '0,01' is not a valid floating point value"},
      {"bad choice", "point = apex\n",
       "1: point: 'apex' is not one of default, contact, center, surface, rim"},
      {"bad column", "columns = t,omega\n", "1: columns: unknown column 'omega'"},
      {"NUL byte", std::string("A = 1\0 2\n", 9), "1: a NUL byte in the line"},
      {"beyond a double", "A = 1e309\n",
       "1: A: '1e309' is out of range; it must be 0 or of magnitude 4.9e-324 to 1.8e+308"},
      {"line ends of CR alone", "height = 45\rslope 40\r",
       "2: no '=' in 'slope 40'; lines are name = value"},
      {"CR LF after CR", "\r\n\rA = x\n", "3: A: 'x' is not a valid floating point value"},
      {"percent without its use", "A = 2\npercent = 50\n",
       "2: percent is used only with height or point = surface"},
      {"second byte order mark",
       "point = \xEF\xBB\xBF"
       "apex\n",
       "1: point: '\\uFEFFapex' is not one of default, contact, center, surface, rim"},
      {"not UTF-8",
       "point = ap\xC0\x80"
       "ex\n",
       "1: point: 'ap\\xC0\\x80ex' is not one of default, contact, center, surface, rim"},
      {"long value", std::string("B = ") + std::string(100, '7') + "x\n",
       std::string("1: B: '") + std::string(60, '7') + "...' is not a valid floating point value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ParamsFile file(c.text);
    const Outcome run = RunTable({"--duration", "0.1", "--params", file.path()});
    EXPECT_EQ(run.status, kExitBadUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "melovir-table: " + file.path() + ":" + c.message + "\n");
  }
}

// A parameter file's percent without its use is refused as its line, while the command line
// gives the height it goes with.
TEST(MelovirTable, PercentOfAParamsFileGoesWithTheCommandLinesHeight) {
  const ParamsFile file("percent = 50\n");
  const Outcome run = RunTable({"--params", file.path(), "--height", "45", "--duration", "0.1"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  EXPECT_EQ(run.out, RunTable({"--height", "45", "--percent", "50", "--duration", "0.1"}).out);
}

// A name given twice in one file: a warning naming both lines, and the later value in force.
TEST(MelovirTable, ParamsFileWithANameGivenTwiceIsWarnedOf) {
  const ParamsFile file("A = 2\nduration = 0.1\n\nA = 3\n");
  const Outcome run = RunTable({"--params", file.path()});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "melovir-table: " + file.path() +
                         ":4: warning: 'A' given again (first on line 1); the value of this line "
                         "is used\n");
  EXPECT_EQ(run.out, RunTable({"--A", "3", "--duration", "0.1"}).out);
}

// A value of nearly 1 MiB is quoted in part: the message stays a line to read.
TEST(MelovirTable, LongValuesAreQuotedInPart) {
  const std::string value(variant::kMaxVariantFileBytes - 16, '9');
  const ParamsFile file("B = " + value + "x\n");
  const Outcome fromFile = RunTable({"--params", file.path()});
  EXPECT_EQ(fromFile.status, kExitBadUsage);
  EXPECT_LT(fromFile.err.size(), file.path().size() + 200) << fromFile.err.substr(0, 300);
  const std::string option = "--B=" + value + "x";
  const Outcome fromCommandLine = RunTable({option});
  EXPECT_EQ(fromCommandLine.status, kExitBadUsage);
  EXPECT_TRUE(fromCommandLine.err.starts_with(std::string("melovir-table: --B: '") +
                                              std::string(60, '9') +
                                              "...' is not a valid floating point value\n"))
      << fromCommandLine.err.substr(0, 300);
}

TEST(MelovirTable, ParamsFileThatCannotBeRead) {
  const std::string folder = std::filesystem::temp_directory_path().string();
  const Outcome run = RunTable({"--params", folder});
  EXPECT_EQ(run.status, kExitBadUsage);
  EXPECT_TRUE(run.err.starts_with("melovir-table: " + folder + ": ")) << run.err;
  const ParamsFile huge(std::string(variant::kMaxVariantFileBytes + 1, '#'));
  EXPECT_EQ(RunTable({"--params", huge.path()}).err,
            "melovir-table: " + huge.path() + ": larger than 1 MiB; not a variant file\n");
}

#ifndef _WIN32
// A FIFO without a writer and a device are refused unopened: reading would never end (or,
// for /dev/null, give nothing that was meant).
TEST(MelovirTable, ParamsFromAFifoOrADeviceAreRefused) {
  const ParamsFile placeholder("");
  const std::string fifo = placeholder.path() + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    const Outcome run = RunTable({"--params", path});
    EXPECT_EQ(run.status, kExitBadUsage);
    EXPECT_EQ(run.err, "melovir-table: " + path +
                           ": not a regular file (a FIFO or a device); not a variant file\n");
  }
  std::filesystem::remove(fifo);
}
#endif

// The "# name=value" lines of --header, stripped of their "# ", make the same table again.
TEST(MelovirTable, HeaderRoundTripsThroughAParamsFile) {
  const std::vector<std::vector<std::string_view>> runs = {
      {"--duration", "0.1"},
      {"--height", "45.1", "--point", "surface", "--percent", "37.5", "--A", "-0.5", "--n", "1.5",
       "--duration", "0.3", "--step", "0.01"},
      {"--half-angle", "30", "--slope", "40", "--point", "center", "--B", "1e-3", "--step", "0.1"},
      {"--height", "0.333333333333333333333", "--point", "contact", "--duration", "0.04"},
  };
  for (const std::vector<std::string_view>& options : runs) {
    std::vector<std::string_view> args = options;
    args.insert(args.end(), {"--header", "--columns", "all"});
    const Outcome made = RunTable(args);
    ASSERT_EQ(made.status, kExitOk) << made.err;
    std::string params, table;
    for (const std::string& line : Lines(made.out)) {
      (line.starts_with("# ") ? params : table) +=
          (line.starts_with("# ") ? line.substr(2) : line) + "\n";
    }
    EXPECT_EQ(Lines(params).size(), 10u) << params;
    const ParamsFile file(params);
    EXPECT_EQ(RunTable({"--params", file.path(), "--header", "--columns", "all"}).out, made.out);
    EXPECT_EQ(RunTable({"--params", file.path(), "--columns", "all"}).out, table);
  }
  EXPECT_EQ(RunTable({"--header", "--at", "1", "--columns", "t"}).out,
            "# height = 30\n# half-angle = 20\n# slope = 50\n# A = 1\n# B = 3\n# n = 2\n"
            "# duration = 10.8\n# step = 0.02\n# point = default\n# percent = 100\n"
            "# at = 1\nt\n1\n");
}

// The header of a run given in the problem's terms holds the model's values, and reads back
// as a parameter file to the same table.
TEST(MelovirTable, HeaderOfProblemTermsRoundTrips) {
  const Outcome made =
      RunTable({"--header", "--radius", "10", "--fixed-half-angle", "30", "--precession-rate", "2",
                "--point", "rim", "--rim-angle", "135", "--at", "0.5,1.5", "--columns", "all"});
  ASSERT_EQ(made.status, kExitOk) << made.err;
  std::string params, table;
  for (const std::string& line : Lines(made.out)) {
    (line.starts_with("# ") ? params : table) +=
        (line.starts_with("# ") ? line.substr(2) : line) + "\n";
  }
  for (const char* line : {"radius = 10\n", "fixed-half-angle = 30\n", "precession-rate = 2\n",
                           "rim-angle = 135\n", "at = 0.5,1.5\n"}) {
    EXPECT_NE(params.find(line), std::string::npos) << params;
  }
  const ParamsFile file(params);
  EXPECT_EQ(RunTable({"--params", file.path(), "--at", "0.5,1.5", "--columns", "all"}).out, table);
}

// A run of exactly --max-rows rows is written, one row more is refused, however the time's
// additions round.
TEST(MelovirTable, MaxRowsCountsTheRowsAsTheRunMakesThem) {
  struct Case {
    const char* duration;
    const char* step;
  };
  for (const Case& c :
       {Case{"10.8", "0.02"}, Case{"4096", "0.02"}, Case{"3000", "0.3333333"}, Case{"1000", "0.1"},
        Case{"2.5", "1"}, Case{"0.01", "0.02"}, Case{"0", "0.02"}, Case{"70000.7", "0.7"}}) {
    SCOPED_TRACE(std::string(c.duration) + " by " + c.step);
    // The number of rows comes from a real run, less the header line, and not from dividing the
    // duration by the step: 10.8 / 0.02 would say 540 where the run makes 541.
    const std::size_t rows =
        Lines(RunTable({"--duration", c.duration, "--step", c.step, "--columns", "step"}).out)
            .size() -
        1;
    // For no rows the subtraction wraps round to the largest size_t; the continue below leaves
    // before that text is used.
    const std::string exact = std::to_string(rows), fewer = std::to_string(rows - 1);
    const Outcome allowed = RunTable(
        {"--duration", c.duration, "--step", c.step, "--columns", "step", "--max-rows", exact});
    EXPECT_EQ(allowed.status, kExitOk);
    EXPECT_EQ(Lines(allowed.out).size(), rows + 1);
    if (rows == 0) continue;
    const Outcome refused =
        RunTable({"--duration", c.duration, "--step", c.step, "--max-rows", fewer});
    EXPECT_EQ(refused.status, kExitBadUsage);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "melovir-table: the run would write more than " + fewer +
                               " rows; --max-rows N allows more\n");
  }
  // --at writes one row whatever the limit.
  EXPECT_EQ(RunTable({"--max-rows", "0", "--at", "1"}).status, kExitOk);
}

std::string FileName(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The rows of one run's table, each after its variant's name.
std::string KeyRows(const std::string& name, std::vector<std::string_view> args) {
  std::string rows;
  const std::vector<std::string> lines = Lines(RunTable(args).out);
  for (std::size_t i = 1; i < lines.size(); ++i) rows += name + ";" + lines[i] + "\n";
  return rows;
}

// An answer key: one row per variant and moment, each the row its variant makes alone.
TEST(MelovirTable, VariantsMakeOneAnswerKey) {
  const ParamsFile first("title = Вариант 1\nheight = 45\nat = 0.5,1\n");
  // A file as Windows editors write it: UTF-16 with its byte order mark, lines ending in CR LF.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string_view("point = center\r\nat = 1.25\r\n")) utf16 += {c, '\0'};
  const ParamsFile second(utf16);
  const std::string a = first.path(), b = second.path();
  const Outcome key = RunTable({"--variants", a, b, "--format", "panel", "--columns", "t,v,a"});
  ASSERT_EQ(key.status, kExitOk) << key.err;
  EXPECT_EQ(key.err, "");
  EXPECT_EQ(key.out,
            "variant;t;v;a\n" +
                KeyRows(FileName(a), {"--params", a, "--format", "panel", "--columns", "t,v,a"}) +
                KeyRows(FileName(b), {"--point", "center", "--at", "1.25", "--format", "panel",
                                      "--columns", "t,v,a"}));
  EXPECT_EQ(Lines(key.out).size(), 4u);

  // --at overrides the files' moments; --header gives each variant's lines.
  const Outcome at = RunTable({"--variants", a, b, "--at", "2", "--columns", "t", "--header"});
  ASSERT_EQ(at.status, kExitOk) << at.err;
  const std::vector<std::string> lines = Lines(at.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"variant,t", FileName(a) + ",2", FileName(b) + ",2"}));
  EXPECT_NE(
      at.out.find(std::string("# # ") + FileName(a) + "\n# title = Вариант 1\n# height = 45\n"),
      std::string::npos)
      << at.out;
}

TEST(MelovirTable, VariantsStopAtABadFileBeforeAnyRow) {
  const ParamsFile good("at = 1\n");
  const ParamsFile bad("at = 1\nslope = 4O\n");
  const ParamsFile timeless("height = 45\n");
  for (const auto& [file, message] :
       {std::pair{&bad, ":2: slope: '4O' is not a valid floating point value\n"},
        std::pair{&timeless,
                  ": no moments: an answer key needs an 'at' line in each file, or --at\n"}}) {
    const Outcome run = RunTable({"--variants", good.path(), file->path(), good.path()});
    EXPECT_EQ(run.status, kExitBadUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "melovir-table: " + file->path() + message);
  }
}

// A name holding the separator is quoted as csv quotes it.
TEST(MelovirTable, VariantNamesAreQuotedWhereTheyHoldTheSeparator) {
  const ParamsFile source("at = 1\n");
  // A quote cannot be part of a file's name on Windows.
#ifdef _WIN32
  const std::string prefix = "вариант, 3-", field = "\"вариант, 3-";
#else
  const std::string prefix = "вариант, \"3\"-", field = "\"вариант, \"\"3\"\"-";
#endif
  const std::string name = prefix + FileName(source.path());
  const std::filesystem::path named =
      std::filesystem::path(source.path()).parent_path() / std::u8string(name.begin(), name.end());
  std::filesystem::copy_file(source.path(), named);
  const std::u8string path = named.u8string();
  const Outcome run =
      RunTable({"--variants", std::string(path.begin(), path.end()), "--columns", "t"});
  std::filesystem::remove(named);
  EXPECT_EQ(run.out, "variant,t\n" + field + FileName(source.path()) + "\",1\n");
}

// --output writes the whole table or leaves the old file; the folder keeps no other file.
TEST(MelovirTable, OutputReplacesTheFileOnlyWhenAllIsWritten) {
  const ParamsFile target("old\n");
  const std::filesystem::path folder = std::filesystem::path(target.path()).parent_path();
  const auto content = [&] {
    std::ifstream in(target.path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const auto files = [&] {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      count += entry.path().filename().string().find(FileName(target.path())) != std::string::npos;
    }
    return count;
  };
  const Outcome written = RunTable({"--duration", "0.1", "--output", target.path()});
  EXPECT_EQ(written.status, kExitOk) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(content(), RunTable({"--duration", "0.1"}).out);
  EXPECT_EQ(files(), 1u);

  const std::string missing = (folder / "no such folder" / "run.csv").string();
  const Outcome refused = RunTable({"--output", missing, "--at", "1"});
  EXPECT_EQ(refused.status, kExitOutputFailed);
  EXPECT_EQ(refused.err,
            "melovir-table: " + missing + ": cannot be written: " + std::strerror(ENOENT) + "\n");
  const Outcome toFolder = RunTable({"--output", folder.string(), "--at", "1"});
  EXPECT_EQ(toFolder.status, kExitOutputFailed);
  EXPECT_EQ(toFolder.err,
            "melovir-table: " + folder.string() + ": a folder; --output writes a file\n");
  // A bad option touches no file.
  EXPECT_EQ(RunTable({"--output", target.path(), "--height", "x"}).status, kExitBadUsage);
  EXPECT_EQ(content(), RunTable({"--duration", "0.1"}).out);
  EXPECT_EQ(files(), 1u);
}

TEST(MelovirTable, VersionIsThePackagesVersion) {
  const Outcome run = RunTable({"--version"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out, "melovir-table " MELOVIR_VERSION "\n");
}

// Output whose every write fails with the given error number.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(int error) : error_(error) {}

 protected:
  // The buffer has no space of its own, so single characters arrive here and blocks in xsputn.
  // Both must fail, whichever way the tool writes.
  int overflow(int) override {
    errno = error_;
    return traits_type::eof();
  }
  std::streamsize xsputn(const char*, std::streamsize) override {
    // Set at each failure, as a failing system write would do, because the tool takes its reason
    // from errno. Reporting 0 characters written then puts the stream in a failed state.
    errno = error_;
    return 0;
  }

 private:
  int error_;
};

TEST(MelovirTable, FailedOutputEndsQuietlyWithStatus1) {
  FailingBuffer closedPipe(EPIPE);  // the reader has gone, as after "| head"
  std::ostringstream err;
  // 1000 / 0.02 is about 50000 rows, so this covers a failure in the middle of a long run, and
  // --at the single-row path.
  const std::vector<std::string_view> long_run{"--duration", "1000"};
  for (const std::vector<std::string_view>& args :
       {long_run, std::vector<std::string_view>{"--at", "1"}}) {
    // A new stream for each run, since the failed state of the last one would stick. The error
    // stream is shared and checked once at the end.
    std::ostream closed(&closedPipe);
    EXPECT_EQ(table::Run(args, closed, err), kExitOutputFailed);
  }
  EXPECT_EQ(err.str(), "");
}

TEST(MelovirTable, FailedOutputOtherwiseSaysWhy) {
  for (const int error : {ENOSPC, EBADF, EIO}) {
    SCOPED_TRACE(error);
    FailingBuffer failing(error);
    const std::string message = std::string("melovir-table: the output failed: ") +
                                std::string(std::strerror(error)) + "\n";
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{}, {"--at", "1"}, {"--help"}}) {
      std::ostream out(&failing);
      std::ostringstream err;
      EXPECT_EQ(table::Run(args, out, err), kExitOutputFailed);
      EXPECT_EQ(err.str(), message);
    }
  }
}

}  // namespace
}  // namespace melovir::table
