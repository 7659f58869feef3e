// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel's digits of a table of runs are the same on every system: each run's
// whole panel-format table is pinned by its row count and a digest (64-bit FNV-1a).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/melovir_table.h"

namespace melovir::table {
namespace {

// Each byte is XORed in before the multiplication, the FNV-1a order; swapping the two steps would
// change the pinned digests. The product wraps modulo 2^64, and empty text gives the starting
// value back.
std::uint64_t Digest(const std::string& text) {
  std::uint64_t hash = 0xcbf29ce484222325;
  // Where char is signed, a byte above 0x7f would sign-extend and flip the upper 56 bits too, so
  // the cast keeps the digest the same on every platform.
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  return hash;
}

// One run: args come after the format option, rows leaves out the one line printed beyond the
// rows, and digest covers the whole output, newlines included.
struct DigitsCase {
  const char* name;
  std::vector<std::string_view> args;
  std::size_t rows;
  std::uint64_t digest;
};

class PanelDigits : public testing::TestWithParam<DigitsCase> {};

TEST_P(PanelDigits, AsPinned) {
  const DigitsCase& c = GetParam();
  std::vector<std::string_view> args = {"--format", "panel"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  std::ostringstream out, err;
  // Stops here on failure, showing the error text, since a count and digest of a failed run would
  // only mislead.
  ASSERT_EQ(table::Run(args, out, err), kExitOk) << err.str();
  const std::string table = out.str();
  // Each line ends in a newline, so 541 rows need 542 of them. The check does not stop the test: a
  // right count with a wrong digest points to changed text rather than lost rows.
  EXPECT_EQ(static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')), c.rows + 1);
  EXPECT_EQ(Digest(table), c.digest) << table.substr(0, 400);
}

// Where a case gives both duration and step, rows is their quotient: 30 / 0.05 = 600, 200 / 0.5 =
// 400. The names become test name suffixes, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, PanelDigits,
    testing::Values(
        DigitsCase{"defaults", {}, 541, 0xea42b67f1a2c8d73},
        DigitsCase{"base_centre", {"--point", "center"}, 541, 0x2281c16aa4b9d6cd},
        DigitsCase{"surface_half_depth",
                   {"--point", "surface", "--percent", "50"},
                   541,
                   0x68ccf19c5763dd39},
        DigitsCase{"other_cones",
                   {"--height", "45", "--half-angle", "30", "--slope", "40"},
                   541,
                   0xb84de9b1c5743a9c},
        DigitsCase{"narrow_cone_steep_slope",
                   {"--half-angle", "10", "--slope", "70"},
                   541,
                   0xc091e8fafc97ca16},
        DigitsCase{"cubic_law", {"--A", "2", "--B", "0.5", "--n", "3"}, 541, 0xa6ae06cd98711219},
        DigitsCase{"power_one_and_a_half",
                   {"--A", "0", "--B", "1", "--n", "1.5"},
                   541,
                   0xe56393190e79625e},
        DigitsCase{
            "negative_spin_rate", {"--A", "-1", "--B", "2", "--n", "2.5"}, 541, 0x7467a35d139eec07},
        DigitsCase{"long_run", {"--duration", "30", "--step", "0.05"}, 600, 0x765c914d84d283e5},
        DigitsCase{"fine_step", {"--duration", "5", "--step", "0.001"}, 5000, 0xffa9b429f7aa64fa},
        DigitsCase{"short_cone_shallow_point",
                   {"--height", "10", "--percent", "30"},
                   541,
                   0x253905e45fd6be3e},
        DigitsCase{"wide_cone_low_slope",
                   {"--slope", "20", "--half-angle", "45"},
                   541,
                   0x0a22dd363ac84991},
        DigitsCase{"large_spin_angles",
                   {"--B", "1e5", "--n", "3", "--duration", "200", "--step", "0.5"},
                   400,
                   0x4a0a1f803bdd40ef},
        DigitsCase{"spin_beyond_two_to_the_thirty",
                   {"--B", "1e3", "--n", "2.5", "--duration", "500", "--step", "0.1"},
                   5000,
                   0x2886dad7c0c8d8cd}),
    [](const testing::TestParamInfo<DigitsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace melovir::table
