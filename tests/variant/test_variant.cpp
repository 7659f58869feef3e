// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "model/motion_model.h"
#include "tests/variant/variant_files.h"
#include "variant/variant.h"

namespace melovir::variant {
namespace {

// Checks variants from text to motion and back: text is parsed into a Variant, made into a
// MotionModel, written out again, and refused with a place and a reason when it is wrong. Read
// parses under the fixed name v.melovir, which the expected errors and warnings then carry. Two
// routes lead from a Variant to a model, WindowModel and TableModel, and models are compared by
// exact equality, so one lost digit fails a test. The tests share no state; those that open a file
// write their own TestFile, which has to outlive the opening.
Variant Read(std::string_view text) { return ReadVariantText("v.melovir", text); }

// The parameters, geometry and point of two models, compared whole.
bool SameParameters(const MotionParameters& a, const MotionParameters& b) { return a == b; }

// Each line's value in the type the window's field stores it in.
TEST(Variant, ValuesAreKeptAsTheModelKeepsThem) {
  // Twelve lines, one name on each; percent is the eleventh, the number its source must give
  // below.
  const Variant v = Read(
      "title = Вариант 3\nheight = 45.1\nhalf-angle = 30\nslope = 40\nA = 0.1\nB = 2\nn = 1.5\n"
      "duration = 5\nstep = 0.01\npoint = surface\npercent = 0.1\nat = 0,1.25\n");
  EXPECT_EQ(v.Title, "Вариант 3");
  // 45.1 has no exact binary form, so the float and the double nearest to it differ. The suffix f
  // makes this a check that the height went through a float, while A below is compared as a
  // double.
  EXPECT_EQ(v.Height, 45.1f);
  EXPECT_EQ(v.CoefA, 0.1);
  EXPECT_EQ(v.Percent, 0.1L);  // the percent unrounded, as the percent field passes it on
  EXPECT_EQ(v.At, (std::vector<double>{0, 1.25}));
  EXPECT_EQ(v.Sources.at("percent").Line, 11);

  // The expected model goes through the model's own setters, and the point is placed last, on the
  // cone that the height and half-angle have already shaped. SetConeHeight also places the point,
  // so an earlier placing would be lost.
  MotionModel m;
  SetDefaults(m);
  SetConeHeight(m, 45.1L, 0.1L);
  SetHalfAngle(m, 30);
  SetSlope(m, 40);
  m.CoefA = 0.1;
  m.CoefB = 2;
  m.PowerN = 1.5;
  m.Duration = 5;
  m.TimeStep = 0.01;
  PlaceSurfacePoint(m, 0.1L);
  // With height, half-angle and slope given directly both routes must agree exactly; they may part
  // once a radius is given, as KeepsTheRadiusOfADisc shows.
  EXPECT_TRUE(SameParameters(WindowModel(v), m));
  EXPECT_TRUE(SameParameters(TableModel(v), m));
}

// A variant written and read again is the same variant: the same text, the same runs.
TEST(Variant, WrittenTextReadsBackToTheSameRun) {
  // The texts cover an empty variant, more digits than the field can hold, a title with '#',
  // negative and very small values, and bodies given by radius with different companions: the
  // fixed cone's half-angle, the axis tilt, the contact circle or the height.
  for (const char* text : {
           "",
           "height = 0.333333333333333333333\npoint = contact\n",
           "title = Вариант #3\nheight = 1e-30\nhalf-angle = -15\nslope = 89.999999\nA = "
           "-1.706777165336792e-07\npercent = 37.5\npoint = surface\n",
           "radius = 10\nfixed-half-angle = 30\nprecession-rate = 2\npoint = rim\nrim-angle = "
           "135\nat = 0.5,1.5\n",
           "radius = 1\nheight = 0\nfixed-half-angle = 120\nspin-rate = -3\n",
           "radius = 1\naxis-tilt = 60\ncontact-circle = 5\npercent = 50\n",
           "radius = 2\naxis-tilt = 90\nheight = 7\npoint = center\n",
       }) {
    SCOPED_TRACE(text);
    const Variant v = Read(text);
    // The first writing may differ from the source text, since 0.333333333333333333333 is cut to
    // what the field stores. So the second writing is compared with the first, not with the
    // source.
    const std::string written = VariantText(v);
    const Variant back = Read(written);
    EXPECT_EQ(VariantText(back), written);
    EXPECT_TRUE(SameParameters(WindowModel(back), WindowModel(v)));
    EXPECT_TRUE(SameParameters(TableModel(back), TableModel(v)));
    // The title and the moments are no part of the model's parameters, and two point rules can
    // give the same point, so the model comparisons above would not notice a change in these
    // three.
    EXPECT_EQ(back.Title, v.Title);
    EXPECT_EQ(back.At, v.At);
    EXPECT_EQ(back.Point, v.Point);
  }
}

// The window's states, saved and opened again: the same run, and the point as a rule the
// window shows.
TEST(SaveVariantText, RepeatsTheWindowsRun) {
  struct Case {
    const char* name;
    // Edits a model that already holds the defaults; lambdas without captures convert to this
    // pointer.
    void (*make)(MotionModel&);
    // What the window's point list shows, which may disagree with the point the model really
    // holds.
    PointRule shown;
    long double percent;
    const char* pointLines;  // the point and percent lines written
  };
  // The written point follows the model first. The first two cases pass the same rule and percent,
  // yet give "default" for the untouched model and "contact" once PlaceContactPoint has run.
  const Case cases[] = {
      {"the program's start", [](MotionModel&) {}, PointRule::Contact, 100,
       "point = default\npercent = 100\n"},
      {"the contact point chosen", [](MotionModel& m) { PlaceContactPoint(m); }, PointRule::Contact,
       100, "point = contact\npercent = 100\n"},
      {"a surface point", [](MotionModel& m) { PlaceSurfacePoint(m, 37.5L); }, PointRule::Surface,
       37.5L, "point = surface\npercent = 37.5\n"},
      // The height field places the point on the surface whatever the list shows.
      {"the centre, then a height",
       [](MotionModel& m) {
         PlaceBaseCenter(m);
         // This moves the point from the centre to the surface at 50 percent while the list still
         // shows the centre, so "surface" with 50 must be written.
         SetConeHeight(m, 45.1L, 50);
       },
       PointRule::Center, 50, "point = surface\npercent = 50\n"},
      // The defaults button leaves the fields' texts: the percent field still says 50.
      {"the defaults after other values",
       [](MotionModel& m) {
         SetConeHeight(m, 60, 50);
         SetHalfAngle(m, 35);
         // The point returns to the rim, so percent = 100 is written against the 50 passed in;
         // taking the field's number would reopen with another point.
         SetDefaults(m);
       },
       PointRule::Surface, 50, "point = surface\npercent = 100\n"},
      {"odd values",
       [](MotionModel& m) {
         // Values near the ends of their ranges or without a short binary form: 1e-30 still fits a
         // float, 1e300 only a double. Each must come back bit for bit.
         SetConeHeight(m, 1e-30L, 100);
         SetHalfAngle(m, -89.999L);
         SetSlope(m, 123.456L);
         m.CoefA = -1.706777165336792e-07;
         m.CoefB = 1e300;
         m.PowerN = 0.1;
         m.Duration = 1e-3;
         m.TimeStep = 3e-9;
         // Placed after the height, because SetConeHeight would put the point back on the surface.
         PlaceBaseCenter(m);
       },
       PointRule::Center, 100, "point = center\npercent = 100\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MotionModel m;
    SetDefaults(m);
    c.make(m);
    const std::string text = SaveVariantText(m, c.shown, c.percent, 1.25, "Вариант 3");
    EXPECT_NE(text.find(c.pointLines), std::string::npos) << text;
    const TestFile file(text);
    const OpenResult opened = OpenVariantFile(file.path());
    // Stops the test before std::get below could throw on the wrong alternative. The streamed text
    // is evaluated only on failure, when the result does hold the error.
    ASSERT_TRUE(std::holds_alternative<WindowVariant>(opened))
        << std::get<VariantError>(opened).what();
    const WindowVariant& w = std::get<WindowVariant>(opened);
    EXPECT_TRUE(SameParameters(w.Model, m));
    EXPECT_EQ(w.ConeHeight, m.ConeHeight);
    EXPECT_EQ(w.HalfAngleDeg, m.HalfAngleDeg);
    EXPECT_EQ(w.CoefA, m.CoefA);
    EXPECT_EQ(w.Moment, 1.25);
    EXPECT_EQ(w.Title, "Вариант 3");
    // Whatever the window saves it must also be able to show, so a saved file opens with nothing
    // left over.
    EXPECT_TRUE(w.NotShown.empty());
  }
}

TEST(SaveVariantText, NamesWhatNoVariantCanHold) {
  MotionModel flat;
  SetDefaults(flat);
  // Height 0 is accepted only beside a radius, as for a disc. The window's state is saved by
  // height and half-angle, so this model has no text that would read back.
  SetConeHeight(flat, 0, 100);
  MotionModel infinite;
  SetDefaults(infinite);
  infinite.CoefB = std::numeric_limits<double>::infinity();
  // std::pair turns both string literals into const char*, which gives the two elements one type,
  // as the braced list needs.
  for (const auto& [m, reason] : {std::pair{flat, "height: '0' is out of range; a height must"},
                                  std::pair{infinite, "B = inf cannot be written"}}) {
    try {
      SaveVariantText(m, PointRule::Contact, 100, std::nullopt, "");
      // ADD_FAILURE rather than FAIL, which would return and leave the second model untried.
      ADD_FAILURE() << "saved";
    } catch (const VariantError& error) {
      // The values came from the window, not from a file, so the error has no file or line to
      // name.
      EXPECT_TRUE(error.Where().FromCommandLine());
      EXPECT_TRUE(error.Reason().English.starts_with(reason)) << error.what();
      EXPECT_FALSE(error.Reason().Russian.empty());
    }
  }
}

// What the window cannot show is named, with its line, after everything else has opened.
TEST(ForWindow, NamesWhatTheWindowCannotShow) {
  const Variant v = Read(
      "title = Диск\nradius = 1\nheight = 0\nfixed-half-angle = 60\nprecession-rate = 1\n"
      "point = rim\nrim-angle = 90\nat = 1,2\ncolumns = t,v\nformat = panel\n");
  const WindowVariant w = ForWindow(v);
  // A disc: the window's fields hold height 0 and a half-angle of 90 degrees.
  EXPECT_EQ(w.ConeHeight, 0);
  EXPECT_EQ(w.HalfAngleDeg, 90);
  // The slope and the fixed cone's half-angle add up to 90 degrees: 90 - 60 = 30.
  EXPECT_EQ(w.SlopeDeg, 30);
  // The window has no rim rule, so it falls back to the default point, and of the two moments it
  // takes the first. Both losses are listed in NotShown.
  EXPECT_EQ(w.Point, PointRule::Default);
  EXPECT_EQ(w.Moment, 1);
  EXPECT_EQ(w.Title, "Диск");
  std::vector<std::string> english, russian;
  // Keeps the part before the first colon, the name and its line, so the explanations can be
  // reworded freely. The expected order is not the order of lines: columns and format come first,
  // radius last.
  for (const Wording& entry : w.NotShown) {
    english.push_back(entry.English.substr(0, entry.English.find(':')));
    russian.push_back(entry.Russian.substr(0, entry.Russian.find(':')));
  }
  EXPECT_EQ(english,
            (std::vector<std::string>{"columns (line 9)", "format (line 10)",
                                      "point = rim (line 6)", "at (line 8)", "radius (line 2)"}));
  EXPECT_EQ(russian[0], "columns (строка 9)");
}

// The problem's terms as the cones they give, against closed forms: a disc of radius 1 about
// its centre on a fixed cone of half-angle 60 degrees, L = 1, the apex at sin 30, the
// contact circle cos 30 from the axis; a uniform precession psi' = 1 is fi' = cos 30.
TEST(TableModel, KeepsTheRadiusOfADisc) {
  const MotionModel m =
      TableModel(Read("radius = 1\nheight = 0\nfixed-half-angle = 60\nprecession-rate = 1\n"));
  EXPECT_EQ(m.ConeHeight, 0);
  EXPECT_EQ(m.BaseRadius, 1);
  EXPECT_EQ(m.SlantLength, 1);
  // Values that pass through sines and cosines get a tolerance; the disc's radius and slant are
  // expected exactly.
  EXPECT_NEAR(m.FixedHeight, 0.5, 1e-7);
  EXPECT_NEAR(m.FixedRadius, std::sqrt(3.0) / 2, 1e-7);
  EXPECT_NEAR(m.CoefA, std::sqrt(3.0) / 2, 1e-7);
  EXPECT_EQ(m.PointX, 1);  // the default point: the rim, where it touches
  EXPECT_EQ(m.PointDepth, 0);
  // A nearly flat cone keeps its radius where the window's float half-angle loses it.
  const Variant flat = Read("radius = 1\nheight = 1e-6\npoint = contact\n");
  EXPECT_EQ(TableModel(flat).PointX, 1);
  // The half-angle is atan(10^6), about 0.000057 degrees short of 90, while floats just below 90
  // lie about 0.0000076 apart. A radius worked back from the rounded angle is therefore off by
  // more than a thousandth.
  EXPECT_GT(std::abs(WindowModel(flat).PointX - 1), 1e-3);
  ASSERT_EQ(ForWindow(flat).NotShown.size(), 1u);
}

struct Refusal {
  // Becomes part of the test's name, so it holds only letters, digits and underscores and is used
  // once in the suite.
  const char* name;
  const char* text;
  int line;
  const char* reason;  // the start of the English reason
};

class ReadVariantTextRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ReadVariantTextRefuses, WithTheLineAndTheReason) {
  const Refusal& c = GetParam();
  try {
    Read(c.text);
    // FAIL returns instead of throwing, so the handler below cannot swallow it.
    FAIL() << "accepted";
  } catch (const VariantError& error) {
    EXPECT_EQ(error.Where().File, "v.melovir");
    EXPECT_EQ(error.Where().Line, c.line);
    EXPECT_TRUE(error.Reason().English.starts_with(c.reason)) << error.Reason().English;
    EXPECT_FALSE(error.Reason().Russian.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    BadFiles, ReadVariantTextRefuses,
    testing::Values(
        Refusal{"unknown_name", "\n\nspeed = 3\n", 3, "unknown name 'speed'"},
        Refusal{"dashes_kept", "--height = 45\n", 1, "unknown name '--height'"},
        Refusal{"bad_number", "height = 45\nslope = 4O\n", 2,
                "slope: '4O' is not a valid floating point value"},
        Refusal{"beyond_a_float", "height = 1e39\n", 1,
                "height: '1e39' is out of range; it must be 0 or of magnitude 1.4e-45 to 3.4e+38"},
        Refusal{"beyond_a_double", "A = 1e309\n", 1, "A: '1e309' is out of range"},
        Refusal{"percent_beyond_its_depth", "height = 30\npercent = 1e4000\n", 2,
                "percent: '1e+4000' is out of range; the point's depth"},
        Refusal{"negative_height", "height = -1\n", 1,
                "height: '-1' is out of range; a height must be greater than 0 (0 with radius"},
        Refusal{"height_zero_without_radius", "A = 1\nheight = 0\n", 2,
                "height: '0' is out of range"},
        Refusal{"moment_before_the_start", "at = 1,-2\n", 1, "at: '-2' is before the run's start"},
        Refusal{"bad_point", "point = apex\n", 1,
                "point: 'apex' is not one of default, contact, center, surface, rim"},
        Refusal{"title_too_long",
                "title = "
                "ВариантВариантВариантВариантВариантВариантВариантВариантВариантВариантВариант"
                "ВариантВариантВариантВариантВариантВариантВариантВариантВариантВариантВариант"
                "ВариантВариантВариантВариантВариантВариантВариантВариант!\n",
                1, "title: longer than 200 characters"},
        Refusal{"title_not_utf8", "title = Вар\xFF\n", 1, "title: 'Вар\\xFF' holds a control"},
        Refusal{"radius_and_half_angle", "radius = 5\nhalf-angle = 10\n", 2,
                "radius and half-angle both set the half-angle"},
        Refusal{"slope_disagrees", "slope = 45\nfixed-half-angle = 40\n", 2,
                "slope and fixed-half-angle disagree"},
        Refusal{"precession_with_a_law", "A = 2\nprecession-rate = 1\n", 2,
                "precession-rate sets the spin law"},
        Refusal{"rim_without_its_angle", "point = rim\n", 1,
                "point = rim and rim-angle go together"},
        Refusal{"percent_without_its_use", "A = 2\npercent = 50\n", 2,
                "percent is used only with height or point = surface"},
        Refusal{"radius_rounds_the_half_angle_to_0", "radius = 1e-50\n", 1,
                "radius: '1e-50' is out of range; against the height 30"},
        Refusal{"precession_beyond_a_double", "precession-rate = 1e308\n", 1,
                "precession-rate: '1e+308' is out of range; it sets A"},
        Refusal{"body_without_radius", "axis-tilt = 60\ncontact-circle = 5\n", 2,
                "axis-tilt and contact-circle describe a body by its rolling circle"},
        Refusal{"body_terms_too_few", "radius = 1\n\naxis-tilt = 60\n", 3,
                "radius with axis-tilt does not fix the motion: give one more of height, "
                "fixed-half-angle, contact-circle"},
        Refusal{"body_terms_too_many", "radius = 1\nheight = 2\naxis-tilt = 60\nslope = 10\n", 4,
                "radius with height, fixed-half-angle, axis-tilt says too much"},
        Refusal{"tilt_that_cannot_touch", "radius = 1\nheight = 1\naxis-tilt = 150\n", 3,
                "axis-tilt 150 and the body's half-angle atan(radius / height) add up to 180"},
        Refusal{"contact_circle_out_of_reach", "radius = 3\nheight = 4\ncontact-circle = 5.5\n", 3,
                "contact-circle 5.5 is wider than the body's slant sqrt(radius^2 + height^2) = 5"},
        Refusal{"vertical_axis", "radius = 1\nheight = 1\naxis-tilt = 0\n", 3,
                "axis-tilt: '0' is out of range; the tilt must be greater than 0"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// The command line names the options with their dashes and no line.
TEST(SetParameter, NamesOptionsOnTheCommandLine) {
  Variant v;
  try {
    // The empty source stands for the command line, which is what puts the dashes before the name.
    SetParameter(v, "height", "1e39", {});
    FAIL() << "accepted";
  } catch (const VariantError& error) {
    EXPECT_EQ(std::string(error.what()).substr(0, 18), "--height: '1e39' i");
  }
  SetParameter(v, "radius", "5", {});
  SetParameter(v, "half-angle", "10", {"v.melovir", 4});
  try {
    // SetParameter takes each value by itself; terms that contradict each other are found only
    // here.
    CheckVariant(v);
    FAIL() << "accepted";
  } catch (const VariantError& error) {
    EXPECT_EQ(std::string(error.what()),
              "--radius and --half-angle both set the half-angle; give one of them");
  }
}

TEST(ReadVariantText, WarnsOfANameGivenTwice) {
  const Variant v = Read("A = 2\nduration = 0.1\n\nA = 3\n");
  EXPECT_EQ(v.CoefA, 3);
  ASSERT_EQ(v.Warnings.size(), 1u);
  EXPECT_EQ(std::string(v.Warnings[0].what()),
            "v.melovir:4: warning: 'A' given again (first on line 1); the value of this line is "
            "used");
}

TEST(OpenVariantFile, GivesOneErrorForABadFile) {
  const TestFile file("height = 45\r\nslope = 4O\r\n");
  const OpenResult opened = OpenVariantFile(file.path());
  ASSERT_TRUE(std::holds_alternative<VariantError>(opened));
  EXPECT_EQ(std::get<VariantError>(opened).Message(Language::Russian),
            file.path() + ":2: slope: '4O' — не число (целая и дробная части разделяются точкой)");
}

// With every model parameter in force written out the variant makes the same run.
TEST(WithDefaults, WritesTheParametersInForce) {
  // percent can stand beside point = default only because height is written too; without height or
  // point = surface it would be refused.
  EXPECT_EQ(VariantText(WithDefaults(Read(""))),
            "height = 30\nhalf-angle = 20\nslope = 50\nA = 1\nB = 3\nn = 2\nduration = 10.8\n"
            "step = 0.02\npoint = default\npercent = 100\n");
  for (const char* text : {"point = center\n", "radius = 1\naxis-tilt = 60\ncontact-circle = 5\n",
                           "precession-rate = 2\nradius = 3\n"}) {
    const Variant v = Read(text);
    // Defaults must not be added against terms already given: half-angle = 20 beside radius = 3,
    // or A beside precession-rate, would make Read throw here.
    EXPECT_TRUE(SameParameters(TableModel(Read(VariantText(WithDefaults(v)))), TableModel(v)))
        << text;
  }
}

}  // namespace
}  // namespace melovir::variant
