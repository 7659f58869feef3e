#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "model/motion_model.h"
#include "tools/melovir_table.h"

namespace melovir::table {
namespace {

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunTable(std::vector<std::string_view> args) {
  std::ostringstream out, err;
  const int status = table::Run(args, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  if (!text.empty() && text.back() == separator) parts.emplace_back();
  return parts;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines = Split(text, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// The twelve values of a csv row (after the step), read back as doubles.
std::vector<double> Values(const std::string& row) {
  const std::vector<std::string> fields = Split(row, ',');
  std::vector<double> values;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    double value = 0;
    const auto result =
        std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), value);
    EXPECT_EQ(result.ec, std::errc()) << fields[i];
    values.push_back(value);
  }
  return values;
}

constexpr const char* kHeader = "step,t,x,y,z,vx,vy,vz,v,ax,ay,az,a";

TEST(MelovirTable, DefaultRunIsTheWindowsRun) {
  const Outcome run = RunTable({});
  ASSERT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 542u);  // the header and 541 steps
  EXPECT_EQ(lines[0], kHeader);
  EXPECT_TRUE(lines[541].starts_with("541,10.819999999999858,")) << lines[541];

  // The first row reads back to exactly what the model holds after its first step.
  MotionModel m;
  SetDefaults(m);
  StepMotion(m);
  EXPECT_TRUE(lines[1].starts_with("1,0.02,")) << lines[1];
  const TPoint3 p = CurrentPosition(m);  // scene units; the panel shows it times 60
  EXPECT_EQ(Values(lines[1]),
            (std::vector<double>{m.CurTime, p.X * 60.0, p.Y * 60.0, p.Z * 60.0, m.VelX, m.VelY,
                                 m.VelZ, m.VelModule, m.AccX, m.AccY, m.AccZ, m.AccModule}));
  const std::vector<double> first = Values(lines[1]);
  EXPECT_NEAR(first[1], -20.52374, 5e-6);
  EXPECT_NEAR(first[2], -0.00004099522, 5e-12);
  EXPECT_NEAR(first[3], 0.002125292, 5e-10);
  EXPECT_NEAR(first[7], 0.3492956, 5e-8);
  EXPECT_NEAR(first[11], 20.32655, 5e-6);
}

TEST(MelovirTable, PanelFormatShowsWhatTheResultsPanelShows) {
  const Outcome run = RunTable({"--format", "panel", "--duration", "0.02"});
  ASSERT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.out,
            "step;t;x;y;z;vx;vy;vz;v;ax;ay;az;a\n"
            "1;0,0200;-20,5237;0,0000;0,0021;-0,2675;-0,0065;0,2245;0,3493;"
            "-15,5574;-0,7212;13,0620;20,3265\n");
}

TEST(MelovirTable, AtGivesTheStateTheRunReachesAtThatTime) {
  const std::vector<std::string> run = Lines(RunTable({}).out);
  const Outcome first = RunTable({"--at", "0.02"});
  const Outcome last = RunTable({"--at=10.819999999999858"});
  ASSERT_EQ(first.status, kExitOk);
  EXPECT_EQ(Lines(first.out), (std::vector<std::string>{kHeader, run[1].substr(1)}));
  EXPECT_EQ(Lines(last.out), (std::vector<std::string>{kHeader, run[541].substr(3)}));
}

TEST(MelovirTable, AtIgnoresARunThatWouldNeverEnd) {
  const Outcome at = RunTable({"--step", "0", "--at", "0"});
  EXPECT_EQ(at.status, kExitOk);
  EXPECT_EQ(Lines(at.out).size(), 2u);  // t = 0 gives non-finite values, not a failure
}

// The options applied as the window applies its fields: defaults, height with percent,
// half-angle, slope, plain values, then the point rule.
TEST(MelovirTable, OptionsSetTheModelInTheWindowsOrder) {
  const auto firstRow = [](std::vector<std::string_view> args) {
    args.insert(args.end(), {"--at", "0.02"});
    const Outcome run = RunTable(args);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    return Values(Lines(run.out).at(1));
  };
  // A twice as high cone at percent 100: the same motion at twice the lengths.
  const std::vector<double> defaults = firstRow({});
  const std::vector<double> doubled = firstRow({"--height", "60"});
  for (std::size_t i = 1; i < defaults.size(); ++i) {
    EXPECT_NEAR(doubled[i], 2 * defaults[i], 1e-6 * std::abs(defaults[i]) + 1e-9) << i;
  }
  // Base centre: a horizontal circle of radius H sin(theta).
  const std::vector<double> centre = firstRow({"--height", "60", "--point", "center"});
  EXPECT_NEAR(std::hypot(centre[1], centre[2]), 60 * std::sin(std::numbers::pi / 3), 1e-4);
  EXPECT_EQ(centre[6], 0);
  EXPECT_NEAR(firstRow({"--point", "center"})[7], 15.48296, 5e-6);
  // The apex does not move.
  const std::vector<double> apex = firstRow({"--point", "surface", "--percent", "0"});
  EXPECT_EQ(apex[1], 0);
  EXPECT_NEAR(apex[3], 24.45622, 5e-6);
  EXPECT_EQ(apex[7], 0);
  EXPECT_EQ(apex[11], 0);
  // A cone that does not spin rests on the fixed cone's rim; a slope of 40 widens it.
  const std::vector<double> still = firstRow({"--A", "0", "--B", "0", "--slope", "40"});
  EXPECT_NEAR(still[1], -24.45622, 5e-5);
  EXPECT_EQ(still[7], 0);
  // n = 1.5: the acceleration of the spin is finite at the first step.
  EXPECT_NE(firstRow({"--n", "1.5"}), defaults);
  // The half-angle refits the surface point before the point rule places the centre.
  EXPECT_EQ(firstRow({"--half-angle", "30", "--point", "center"})[6], 0);
  EXPECT_NE(firstRow({"--half-angle", "30"})[6], 0);
}

TEST(MelovirTable, StepAndDurationSetTheRowCount) {
  EXPECT_EQ(Lines(RunTable({"--duration", "2.5", "--step", "1"}).out).size(), 4u);
  EXPECT_EQ(Lines(RunTable({"--duration", "0"}).out).size(), 1u);
  EXPECT_EQ(Lines(RunTable({"--duration", "-3"}).out).size(), 1u);
}

struct Refusal {
  const char* name;
  std::vector<std::string_view> args;
  const char* message;  // the start of the one line on stderr, after the program name
  bool usage;           // whether the usage follows
};

class MelovirTableRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(MelovirTableRefuses, WithStatus2AndAMessageNamingIt) {
  const Refusal& refusal = GetParam();
  const Outcome run = RunTable(refusal.args);
  EXPECT_EQ(run.status, kExitBadUsage);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(run.err.starts_with("melovir-table: " + std::string(refusal.message))) << run.err;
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
                "--point: 'apex' is not one of default, contact, center, surface",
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
                "the run would never end: --step",
                false},
        Refusal{"infinite_duration",
                {"--duration", "1e400"},
                "the run would never end: --duration must be a finite number",
                false},
        Refusal{"time_stops_short_of_duration",
                {"--duration", "1e9", "--step", "1e-9"},
                "the run would never end: --step is too small for the time to reach "
                "--duration",
                false}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(MelovirTable, HelpPrintsTheUsage) {
  const Outcome run = RunTable({"--height", "5", "--help"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_TRUE(run.out.starts_with("Usage: melovir-table")) << run.out;
  EXPECT_EQ(run.err, "");
}

TEST(MelovirTable, FailedOutputEndsQuietlyWithStatus1) {
  std::ostream closed(nullptr);  // every write fails, as on a closed pipe
  std::ostringstream err;
  const std::vector<std::string_view> long_run{"--duration", "1000"};
  EXPECT_EQ(table::Run(long_run, closed, err), kExitOutputFailed);
  EXPECT_EQ(table::Run(std::vector<std::string_view>{"--at", "1"}, closed, err), kExitOutputFailed);
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace melovir::table
