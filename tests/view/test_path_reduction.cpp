// SPDX-License-Identifier: GPL-3.0-or-later
// What the reduction of a long path leaves out: only a point or segment every pixel of which
// is covered already, as near or nearer, by what was sent before; and what it cannot place in
// the viewport's pixels it sends as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "view/path_reduction.h"

namespace view {
namespace {

// A point, or a segment from From to To, in window coordinates.
struct Primitive {
  TWindowPoint From;
  std::optional<TWindowPoint> To;
};

Primitive Point(double x, double y, double z = 0.5) { return {{x, y, z, true}, std::nullopt}; }

Primitive Segment(double x1, double y1, double x2, double y2, double z = 0.5) {
  return {{x1, y1, z, true}, TWindowPoint{x2, y2, z, true}};
}

bool Send(TPathReduction& reduction, const Primitive& p) {
  return p.To ? reduction.KeepSegment(p.From, *p.To) : reduction.KeepPoint(p.From);
}

// Lines 20 pixels long at y = 48.3 ... 52.3: together they cover the pixel rows 47 to 52 from
// x = 40 to 60.
std::vector<Primitive> FiveLines() {
  std::vector<Primitive> lines;
  for (double y = 48.3; y < 53; ++y) lines.push_back(Segment(40.3, y, 60.3, y));
  return lines;
}

struct Case {
  const char* Name;
  std::vector<Primitive> Sent;
  Primitive Next;
  bool Kept;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.Name; }

class ReductionOf : public testing::TestWithParam<Case> {};

// In a viewport of 100 by 100 pixels with the screen's point size 5 and line width 1: a
// point covers the pixel centres (x + 1/2, y + 1/2) within 2.5 of its own, a line those
// within 1 of it and up to 1/2 beyond its ends.
TEST_P(ReductionOf, KeepsWhatAddsAPixel) {
  TPathReduction reduction(100, 100, 5, 1);
  for (const Primitive& p : GetParam().Sent) Send(reduction, p);
  EXPECT_EQ(Send(reduction, GetParam().Next), GetParam().Kept);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ReductionOf,
    testing::Values(
        Case{"same_point_again", {Point(50.5, 50.5)}, Point(50.5, 50.5), false},
        Case{"same_point_nearer", {Point(50.5, 50.5)}, Point(50.5, 50.5, 0.4), true},
        Case{"same_point_farther", {Point(50.5, 50.5)}, Point(50.5, 50.5, 0.6), false},
        // Each pixel centre within 2.5 of (50.7, 50.5) lies within 2.24 of (50.5, 50.5).
        Case{"point_moved_a_fifth", {Point(50.5, 50.5)}, Point(50.7, 50.5), false},
        // Both centres in pixel (50, 50), but (52.5, 51.5) lies 1.89 from the second and 2.6
        // from the first: a pixel only the second covers.
        Case{"same_pixel_new_coverage", {Point(50.1, 50.5)}, Point(50.9, 50.5), true},
        Case{"point_under_lines", FiveLines(), Point(50.5, 50.5), false},
        Case{"point_nearer_than_lines", FiveLines(), Point(50.5, 50.5, 0.4), true},
        Case{"point_beside_lines", FiveLines(), Point(50.5, 55.5), true},
        Case{"segment_within_segment",
             {Segment(40.3, 50.3, 60.3, 50.3)},
             Segment(45.3, 50.3, 55.3, 50.3),
             false},
        Case{"segment_beyond_its_end",
             {Segment(40.3, 50.3, 60.3, 50.3)},
             Segment(50.3, 50.3, 62.3, 50.3),
             true},
        // Which way a line of 0.1 pixels lies is not known: it may cover the pixel centres
        // within 1.17 of its middle, which the point covers.
        Case{"short_segment_under_a_point",
             {Point(50.5, 50.5)},
             Segment(50.45, 50.5, 50.55, 50.5),
             false},
        Case{"short_segment_alone", {}, Segment(50.45, 50.5, 50.55, 50.5), true},
        Case{"point_wholly_outside", {}, Point(-4, 50.5), false},
        Case{"point_reaching_outside_again", {Point(1, 50.5)}, Point(1, 50.5), true}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.Name); });

struct End {
  const char* Name;
  TWindowPoint Point;
  bool Kept;
};

void PrintTo(const End& e, std::ostream* out) { *out << e.Name; }

class SegmentFromACoveredPoint : public testing::TestWithParam<End> {};

// A segment from a point already covered to the given end: the same pixels again add nothing;
// an end that no pixel of the viewport places is sent as it is.
TEST_P(SegmentFromACoveredPoint, KeepsWhatItCannotPlace) {
  TPathReduction reduction(100, 100, 5, 1);
  const TWindowPoint start{10.3, 20.7, 0.5, true};
  ASSERT_TRUE(reduction.KeepSegment(start, start));
  ASSERT_FALSE(reduction.KeepSegment(start, start));
  EXPECT_EQ(reduction.KeepSegment(start, GetParam().Point), GetParam().Kept);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Ends, SegmentFromACoveredPoint,
    testing::Values(End{"inside_again", {10.3, 20.7, 0.5, true}, false},
                    End{"behind_the_eye", {10.3, 20.7, 0.5, false}, true},
                    End{"not_a_number", {std::nan(""), 20.5, 0.5, true}, true},
                    End{"infinite", {kInfinity, 20.5, 0.5, true}, true},
                    End{"far_beyond", {1e300, -1e300, 0.5, true}, true},
                    End{"a_new_pixel_at_the_right_edge", {99.5, 20.5, 0.5, true}, true}),
    [](const testing::TestParamInfo<End>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace view
