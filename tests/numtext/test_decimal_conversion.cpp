// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal reading is correctly rounded: pinned values on every system, and on glibc
// (whose strtold_l rounds correctly) the same bits as the C library over large tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "numtext/decimal_conversion.h"
#include "numtext/number_text.h"

#ifdef __GLIBC__
#include <locale.h>
#include <stdlib.h>
#endif

namespace numtext {
namespace {

using Limits = std::numeric_limits<long double>;

// Checks the rounding of decimal text to long double down to the last bit, comparing values
// through their exact hexadecimal text. A table of pinned texts goes through StrToFloat, and
// NearestLongDouble is also called directly with digits and a power of ten. On glibc, exact
// expansions are added, halved and trimmed as digit strings, which gives texts on, just under and
// just over rounding boundaries. Those texts and random ones end in ExpectAsTheLibrary, which
// demands the library's bits, or a ConversionError where the library overflows to infinity.
std::string Hex(long double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%La", value);
  return text;
}

struct PinnedCase {
  const char* name;
  std::string text;
  long double expected;
};

class DecimalReadingPins : public testing::TestWithParam<PinnedCase> {};

// The hexadecimal texts make a failure show which bits differ. They also keep 0 and -0 apart,
// which a plain == would treat as equal.
TEST_P(DecimalReadingPins, Bits) {
  const PinnedCase& c = GetParam();
  const long double value = StrToFloat(c.text, ".");
  EXPECT_EQ(Hex(value), Hex(c.expected)) << c.text;
  EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text;
}

// 1 + 2^-64 written out in full: with a 64-bit significand the next value after 1 is 1 + 2^-63, so
// this is an exact tie, and it goes to the even neighbour, 1.
const std::string kOnePlusHalfUlp =
    "1.0000000000000000000542101086242752217003726400434970855712890625";
// 1 + 3 * 2^-64, the tie between 1 + 2^-63 and 1 + 2^-62; here the upper neighbour is the even
// one. The text has 66 characters, so substr(0, 65) + "49" replaces its final 5 by 49 and falls
// just under the tie.
const std::string kOnePlusThreeHalfUlps =
    "1.0000000000000000001626303258728256651011179201304912567138671875";

INSTANTIATE_TEST_SUITE_P(
    Rounding, DecimalReadingPins,
    testing::Values(
        PinnedCase{"tenth", "0.1", 0xc.ccccccccccccccdp-7L},
        PinnedCase{"default_step", "0.02", 0xa.3d70a3d70a3d70ap-9L},
        PinnedCase{"needs_more_than_double", "9007199254740993", 0x8.0000000000004p+50L},
        PinnedCase{"thirty_digits", "123456789012345678901234567890e-30", 0xf.cd6e9ba37b2f8e2p-7L},
        PinnedCase{"tie_to_even_down", "18446744073709551617", 0x1p64L},
        PinnedCase{"tie_to_even_up", "18446744073709551619", 0x1p64L + 4},
        PinnedCase{"above_tie", "18446744073709551617.0000000000000000000000000001", 0x1p64L + 2},
        PinnedCase{"below_integer", "18446744073709551616.9999999999999999999999", 0x1p64L},
        PinnedCase{"fraction_tie_down", kOnePlusHalfUlp, 1},
        PinnedCase{"fraction_tie_up", kOnePlusThreeHalfUlps, 1 + 0x1p-62L},
        PinnedCase{"fraction_just_below_tie", kOnePlusThreeHalfUlps.substr(0, 65) + "49",
                   1 + 0x1p-63L},
        PinnedCase{"far_digit_breaks_tie", kOnePlusHalfUlp + std::string(30000, '0') + "1",
                   1 + 0x1p-63L},
        PinnedCase{"many_digits_no_fraction", "1" + std::string(5000, '0') + "e-5000", 1},
        PinnedCase{"smallest_normal", "3.3621031431120935063e-4932", Limits::min()},
        PinnedCase{"least_subnormal", "3.6451995318824746025e-4951", Limits::denorm_min()},
        PinnedCase{"just_below_half_least_subnormal", "1.8225997659412373012e-4951", 0},
        PinnedCase{"just_above_half_least_subnormal", "1.8225997659412373013e-4951",
                   Limits::denorm_min()},
        PinnedCase{"subnormal_through_exponent",
                   "0.00000000000000000000000000000000000000000000000000000000001e-4890",
                   27 * Limits::denorm_min()},
        PinnedCase{"below_all_subnormals", "1e-4951", 0},
        PinnedCase{"negative_underflow_keeps_sign", "-1e-99999", -0.0L},
        PinnedCase{"largest", "1.18973149535723176505e4932", Limits::max()},
        PinnedCase{"negative_largest", "-1.18973149535723176505e4932", -Limits::max()}),
    [](const testing::TestParamInfo<PinnedCase>& info) { return info.param.name; });

// The arguments are the sign, the digits and the power of ten of the last digit: "0000025" with -1
// is 2.5. Zero digits win over any exponent and keep the sign, and exponents at the ends of long
// long must not overflow on the way. A value that is too large comes back as infinity here,
// whereas StrToFloat throws for it.
TEST(NearestLongDouble, DigitsAndExponentAtTheirLimits) {
  constexpr long long kHuge = std::numeric_limits<long long>::max();
  EXPECT_EQ(NearestLongDouble(false, "", 5), 0);
  EXPECT_TRUE(std::signbit(NearestLongDouble(true, "000", kHuge)));
  EXPECT_EQ(NearestLongDouble(false, "1", kHuge), Limits::infinity());
  EXPECT_EQ(NearestLongDouble(true, "1", kHuge), -Limits::infinity());
  EXPECT_EQ(NearestLongDouble(false, "1", -kHuge - 1), 0);
  EXPECT_EQ(NearestLongDouble(false, "1" + std::string(9000, '0'), -9000), 1);
  EXPECT_EQ(NearestLongDouble(false, "0000025", -1), 2.5L);
  EXPECT_EQ(NearestLongDouble(false, "1", 4933), Limits::infinity());
  EXPECT_EQ(NearestLongDouble(false, "11897314953572317650", 4913), Limits::max());
}

// The boundary lies half an ulp above the largest value, near 1.1897314953572317650535e4932. The
// pinned text ending in 505 is below it and still reads as the largest value; the one ending in
// 508 is above it.
TEST(StrToFloat, ValueJustBeyondTheLargestIsRejected) {
  EXPECT_THROW(StrToFloat("1.18973149535723176508e4932", "."), ConversionError);
  EXPECT_THROW(StrToFloat("1" + std::string(40000, '0'), "."), ConversionError);
}

#ifdef __GLIBC__

// Texts here can run to thousands of digits, so a failure message shows the first and last 40
// characters of a long one.
std::string Shortened(const std::string& text) {
  return text.size() <= 80 ? text : text.substr(0, 40) + "..." + text.substr(text.size() - 40);
}

// The C library's reading in the C locale; glibc rounds correctly in every case.
long double LibraryReading(const std::string& text) {
  // Created on the first call and kept for the later ones. strtold_l takes the locale as an
  // argument, so the process locale has no influence on the reference.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtold_l(text.c_str(), nullptr, c);
}

void ExpectAsTheLibrary(const std::string& text) {
  const long double expected = LibraryReading(text);
  // StrToFloat reports overflow by throwing, so there is no value to compare when the library
  // returns infinity.
  if (std::isinf(expected)) {
    EXPECT_THROW(StrToFloat(text, "."), ConversionError) << Shortened(text);
    return;
  }
  const long double value = StrToFloat(text, ".");
  EXPECT_EQ(Hex(value), Hex(expected)) << Shortened(text);
  EXPECT_EQ(std::signbit(value), std::signbit(expected)) << Shortened(text);
}

// The exact decimal expansion of a finite value, in fixed form with enough decimals for
// any long double and for half the least subnormal.
std::string ExactFixed(long double value) {
  // The least subnormal, 2^-16445, has 16445 decimals and its half one more. The extra 5000
  // characters of the buffer hold the up to 4933 integer digits, the sign, the point and the
  // terminator.
  constexpr int kDecimals = 16500;
  std::vector<char> text(kDecimals + 5000);
  std::snprintf(text.data(), text.size(), "%.*Lf", kDecimals, value);
  return text.data();
}

// Leading zeros of the integer part and trailing zeros of the fraction removed.
std::string Trimmed(std::string fixed) {
  // The point stops this erasure, so zeros of the integer part survive: "10.000" becomes "10.".
  // The next line may remove the whole integer part, turning "0.50" into ".5", a form StrToFloat
  // accepts.
  fixed.erase(fixed.find_last_not_of('0') + 1);
  fixed.erase(0, std::min(fixed.find_first_not_of('0'), fixed.find('.')));
  return fixed;
}

// The digit sum of two expansions of ExactFixed, which have the same number of decimals.
std::string DigitSum(std::string a, std::string b) {
  // Padding both integer parts to one width puts the points at the same index. As the decimals are
  // equally many, one index then serves both strings.
  const std::size_t width = std::max(a.find('.'), b.find('.'));
  a.insert(0, width - a.find('.'), '0');
  b.insert(0, width - b.find('.'), '0');
  std::string sum(a.size(), '.');
  int carry = 0;
  // Runs from the last digit and carries across the point: "9.5" and "0.7" give 2 carry 1, then 0
  // carry 1, and the final carry in front makes "10.2". A carry of 0 leaves a leading zero, which
  // Trimmed removes.
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] == '.') continue;
    const int digit = (a[i] - '0') + (b[i] - '0') + carry;
    sum[i] = static_cast<char>('0' + digit % 10);
    carry = digit / 10;
  }
  return static_cast<char>('0' + carry) + sum;
}

// Long division by 2 from the left. The appended 0 takes up a last remainder, so nothing is lost:
// "2.5" is read as "2.50" and gives "1.25".
std::string Halved(const std::string& fixed) {
  std::string half;
  int remainder = 0;
  for (char c : fixed + "0") {
    if (c == '.') {
      half += '.';
      continue;
    }
    const int value = remainder * 10 + (c - '0');
    half += static_cast<char>('0' + value / 2);
    remainder = value % 2;
  }
  return half;
}

// The exact halfway point between two non-negative values.
std::string Midpoint(long double low, long double high) {
  // Worked out on digits because the point between two neighbours needs one bit more than a long
  // double has.
  return Trimmed(Halved(DigitSum(ExactFixed(low), ExactFixed(high))));
}

// Values on both sides of every kind of boundary: subnormals, the smallest normals, the
// powers of two around one, ordinary magnitudes, the largest values.
std::vector<long double> BoundaryValues() {
  std::vector<long double> values = {Limits::denorm_min(),
                                     2 * Limits::denorm_min(),
                                     Limits::min() - Limits::denorm_min(),
                                     Limits::min(),
                                     1,
                                     0x1p64L,
                                     Limits::max()};
  std::mt19937_64 random(19);
  // The lowest exponents lie below half the least subnormal, so some of these values become 0, and
  // the tie between 0 and the least subnormal is tried too.
  std::uniform_int_distribution<int> exponent(Limits::min_exponent - 70, Limits::max_exponent);
  std::uniform_real_distribution<long double> fraction(0.5L, 1);
  for (int i = 0; i < 60; ++i) values.push_back(std::ldexp(fraction(random), exponent(random)));
  std::uniform_int_distribution<int> ordinary(-60, 60);
  for (int i = 0; i < 60; ++i) values.push_back(std::ldexp(fraction(random), ordinary(random)));
  // Keeps each value below the largest, so that its upper neighbour is finite and has a decimal
  // expansion.
  for (long double& value : values) value = std::fmin(value, std::nextafter(Limits::max(), 0.0L));
  return values;
}

TEST(DecimalReadingAsTheLibrary, HalfwayPointsAndTheirNeighbours) {
  for (const long double low : BoundaryValues()) {
    // With low = 1 the neighbour is 1 + 2^-63, and the point between them is the text of
    // kOnePlusHalfUlp.
    const long double high = std::nextafter(low, Limits::infinity());
    const std::string half = Midpoint(low, high);
    std::string below = half;
    below.back() = '4';  // an exact halfway point ends in 5
    for (const std::string& text : {half, below + "9999", half + "0000000001", ExactFixed(low)})
      ExpectAsTheLibrary(text);
    ExpectAsTheLibrary("-" + half);
  }
}

TEST(DecimalReadingAsTheLibrary, TheLargestAndHalfAnUlpMore) {
  // 2^16319, as neighbours at the top lie 2^16320 apart. The largest value has an odd significand,
  // so the tie above it rounds up to 2^16384, which is out of range.
  const long double halfUlp = std::ldexp(1.0L, Limits::max_exponent - Limits::digits - 1);
  // Trimmed leaves the point at the end of a whole number, so the digits appended below are
  // decimals and do not make the number ten times larger.
  const std::string largest = Trimmed(ExactFixed(Limits::max()));
  const std::string beyond = Trimmed(DigitSum(ExactFixed(Limits::max()), ExactFixed(halfUlp)));
  for (const std::string& text : {largest, largest + "1", beyond, beyond + "0001"})
    ExpectAsTheLibrary(text);
  EXPECT_THROW(StrToFloat(beyond, "."), ConversionError);
}

TEST(DecimalReadingAsTheLibrary, RandomTexts) {
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<int> digitCount(1, 45), digit(0, 9), coin(0, 1);
  std::uniform_int_distribution<int> exponent(-4990, 4960), smallExponent(-30, 30);
  for (int i = 0; i < 6000; ++i) {
    std::string text = coin(random) ? "-" : "";
    const int count = digitCount(random);
    std::uniform_int_distribution<int> pointAt(0, count);
    const int point = pointAt(random);
    for (int d = 0; d < count; ++d) {
      // When point equals count this is not reached, and the text has no point; point 0 gives a
      // text that starts with one.
      if (d == point) text += '.';
      text += static_cast<char>('0' + digit(random));
    }
    // Odd rounds take exponents that reach past both ends of the range, even rounds ordinary ones.
    text += "e" + std::to_string(i % 2 ? exponent(random) : smallExponent(random));
    ExpectAsTheLibrary(text);
  }
}

TEST(DecimalReadingAsTheLibrary, ShortestTextsOfRandomValues) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> exponent(Limits::min_exponent - 64, Limits::max_exponent);
  std::uniform_real_distribution<long double> fraction(0.5L, 1);
  for (int i = 0; i < 1000; ++i) {
    const long double value = std::ldexp(fraction(random), exponent(random));
    // A 64-bit significand needs up to 21 digits to be recovered. Shorter texts may name a
    // neighbour, so the library's reading is the reference and not the value itself.
    for (int precision : {17, 19, 20, 21, 25}) {
      char text[64];
      std::snprintf(text, sizeof text, "%.*Lg", precision, value);
      ExpectAsTheLibrary(text);
    }
  }
}

#else

// Keeps the suite visible in the results on other systems, as skipped.
TEST(DecimalReadingAsTheLibrary, NeedsGlibc) {
  GTEST_SKIP() << "the reference reading (strtold_l of glibc) exists on glibc systems only";
}

#endif

}  // namespace
}  // namespace numtext
