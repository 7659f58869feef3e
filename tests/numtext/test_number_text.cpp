// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "numtext/number_text.h"

namespace numtext {
namespace {

// Checks the conversions between numbers and text in both directions, with the decimal separator
// passed in as a string. Tables pin the accepted and rejected inputs of StrToFloat and the layouts
// of FloatToStrF and SignificantText, while random values are compared with digits taken from the
// C library. The last tests cover AppendCsvNumber, ShortestText and GeneralText, where finite
// values are also read back to show that the text still names the same number. The library
// references are written and read with a point, so they need the C locale, which the one test that
// changes the locale puts back.
struct ParseCase {
  const char* name;
  const char* text;
  long double expected;
};

class StrToFloatAccepts : public testing::TestWithParam<ParseCase> {};

// The sign is compared separately because -0 == 0 holds, and "-," has to read as negative zero.
TEST_P(StrToFloatAccepts, WholeText) {
  const ParseCase& c = GetParam();
  const long double value = StrToFloat(c.text, ",");
  EXPECT_EQ(value, c.expected) << c.text;
  EXPECT_EQ(std::signbit(value), std::signbit(c.expected)) << c.text;
}

// A separator needs no digits on either side, and alone it reads as 0. Leading zeros in an
// exponent do not count towards its size, so the long one here is just 2 and gives 100. Too small
// a value quietly becomes 0, and a zero mantissa stays 0 under any exponent; only too large a
// value is an error.
INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatAccepts,
    testing::Values(ParseCase{"integer", "5", 5}, ParseCase{"separator_after_digits", "5,", 5},
                    ParseCase{"separator_before_digits", ",5", 0.5L},
                    ParseCase{"separator_alone", ",", 0}, ParseCase{"plus_separator", "+,", 0},
                    ParseCase{"minus_separator_is_negative_zero", "-,", -0.0L},
                    ParseCase{"spaces_sign_exponent", "  -1,5e3  ", -1500},
                    ParseCase{"upper_exponent_with_plus", "+2E+2", 200},
                    ParseCase{"negative_exponent", "25e-1", 2.5L},
                    ParseCase{"separator_then_exponent", ",e5", 0},
                    ParseCase{"leading_zeros", "007,50", 7.5L},
                    ParseCase{"extended_not_double", "0,1", 0.1L},
                    ParseCase{"long_exponent", "1e0000000000000000000000000002", 100},
                    ParseCase{"underflow_reads_as_zero", "1e-5000", 0},
                    ParseCase{"subnormal_kept", "1e-4940", 1e-4940L},
                    ParseCase{"largest_extended", "1,18973149535723176502e4932",
                              std::numeric_limits<long double>::max()},
                    ParseCase{"zero_with_huge_exponent", "0e999999999999", 0}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// The text is a std::string and not a char pointer, so that a NUL inside it does not end it.
struct RejectCase {
  const char* name;
  std::string text;
};

class StrToFloatRejects : public testing::TestWithParam<RejectCase> {};

// The exception is caught by hand because its message matters too: it quotes the input as given,
// with its spaces.
TEST_P(StrToFloatRejects, WithTheOffendingText) {
  const std::string& text = GetParam().text;
  try {
    StrToFloat(text, ",");
    FAIL() << "accepted '" << text << "'";
  } catch (const ConversionError& error) {
    EXPECT_STREQ(error.what(), ("'" + text + "' is not a valid floating point value").c_str());
  }
}

// Only the space counts as blank, and only at the ends; a tab, a no-break space or a space between
// digits is refused. 1,2e4932 is just over the largest value, about 1,18973e4932. The literal with
// the NUL is split because "\02" would be a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatRejects,
    testing::Values(RejectCase{"empty", ""}, RejectCase{"spaces_only", "   "},
                    RejectCase{"lone_plus", "+"}, RejectCase{"lone_minus", " - "},
                    RejectCase{"other_separator", "1.5"},
                    RejectCase{"thousands_with_space", "1 000"},
                    RejectCase{"thousands_with_no_break_space", "1\u00a0000,5"},
                    RejectCase{"two_separators", "1,000,5"},
                    RejectCase{"exponent_without_digits", "1e"},
                    RejectCase{"exponent_sign_without_digits", "1e+"},
                    RejectCase{"exponent_without_mantissa", "e5"}, RejectCase{"two_signs", "+-1"},
                    RejectCase{"trailing_sign", "1-"}, RejectCase{"hexadecimal", "0x10"},
                    RejectCase{"infinity_word", "inf"}, RejectCase{"nan_word", "nan"},
                    RejectCase{"tab_is_not_a_space", "1\t"},
                    RejectCase{"embedded_nul", std::string("1\0"
                                                           "2",
                                                           3)},
                    RejectCase{"beyond_extended_range", "1,2e4932"},
                    RejectCase{"negative_beyond_range", "-1e99999999999999999999"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

// The separator is matched as a whole sequence of bytes. U+066B is D9 AB in UTF-8, so D9 alone is
// refused, and a comma is no substitute once another separator is given. The literal with D9 is
// split so that the 5 does not become part of the hexadecimal escape.
TEST(StrToFloat, MultiByteSeparator) {
  const std::string momayyez = "\u066b";  // two bytes in UTF-8
  EXPECT_EQ(StrToFloat("1" + momayyez + "5", momayyez), 1.5L);
  EXPECT_EQ(StrToFloat(momayyez, momayyez), 0);
  EXPECT_THROW(StrToFloat("1,5", momayyez), ConversionError);
  EXPECT_THROW(StrToFloat("1\xd9"
                          "5",
                          momayyez),
               ConversionError);  // half a separator
  EXPECT_EQ(StrToFloat("2.25", "."), 2.25L);
  EXPECT_THROW(StrToFloat("2,25", "."), ConversionError);
}

// Shared by the tables of FloatToStrF and SignificantText. The second converts the value to
// double, which loses nothing for its entries, as they start out as doubles or whole numbers.
struct FormatCase {
  const char* name;
  long double value;
  const char* expected;
};

class FloatToStrFShows : public testing::TestWithParam<FormatCase> {};

// At most six significant digits and at most four decimals are kept, then the decimals are filled
// with zeros to four: 123.456789 becomes 123.457 and is shown as 123,4570.
TEST_P(FloatToStrFShows, FixedPrecision6Digits4) {
  EXPECT_EQ(FloatToStrF(GetParam().value, ","), GetParam().expected);
}

constexpr long double kInf = std::numeric_limits<long double>::infinity();

// Ties go away from zero, so 12345.25 gives 12345,3000. The form is chosen after rounding:
// 999999.4999999999 still rounds to six digits, while 999999.5 would need seven and turns into
// 1E0006. The scientific form drops trailing zeros and has at least four exponent digits. A
// negative value that rounds to zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Layout, FloatToStrFShows,
    testing::Values(
        FormatCase{"duration", 10.8, "10,8000"}, FormatCase{"time_step", 0.02, "0,0200"},
        FormatCase{"six_significant", 123.456789, "123,4570"},
        FormatCase{"negative", -20.52121, "-20,5212"},
        FormatCase{"six_integer_digits", 123456.7, "123457,0000"},
        FormatCase{"rounds_to_zero_without_sign", -0.00004, "0,0000"},
        FormatCase{"negative_zero", -0.0L, "0,0000"},
        FormatCase{"smallest_negative_shown", -0.00006, "-0,0001"},
        FormatCase{"double_half_unit_lies_above_half", 0.00005, "0,0001"},
        FormatCase{"just_below_half_unit", 0.0000499999999999999999L, "0,0000"},
        FormatCase{"subnormal", std::numeric_limits<long double>::denorm_min(), "0,0000"},
        FormatCase{"tie_at_integer_away_from_zero", 123456.5L, "123457,0000"},
        FormatCase{"negative_tie_away_from_zero", -123456.5L, "-123457,0000"},
        FormatCase{"tie_at_one_decimal", 12345.25L, "12345,3000"},
        FormatCase{"tie_at_two_decimals", 1234.125L, "1234,1300"},
        FormatCase{"tie_at_four_decimals", 12.03125L, "12,0313"},
        FormatCase{"carry_into_integer", 9.99996, "10,0000"},
        FormatCase{"carry_to_six_digits", 99999.96, "100000,0000"},
        FormatCase{"largest_usual_form", 999999.4999999999L, "999999,0000"},
        FormatCase{"scientific_from_half_below_million", 999999.5L, "1E0006"},
        FormatCase{"scientific", 1234567, "1,23457E0006"},
        FormatCase{"scientific_one_digit", 1000000, "1E0006"},
        FormatCase{"scientific_negative", -25000000, "-2,5E0007"},
        FormatCase{"scientific_tie_away", 1234565, "1,23457E0006"},
        FormatCase{"scientific_below_tie", 1234564.9999, "1,23456E0006"},
        FormatCase{"scientific_carry_to_next_power", 9999995, "1E0007"},
        FormatCase{"scientific_tie_beyond_64_bits", 1000005e18L, "1,00001E0024"},
        FormatCase{"two_to_the_seventy", 0x1p70L, "1,18059E0021"},
        FormatCase{"largest_extended", std::numeric_limits<long double>::max(), "1,18973E4932"},
        FormatCase{"infinity", kInf, "INF"}, FormatCase{"negative_infinity", -kInf, "-INF"},
        FormatCase{"not_a_number", std::numeric_limits<long double>::quiet_NaN(), "NAN"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(FloatToStrF, SeparatorIsAParameter) {
  EXPECT_EQ(FloatToStrF(-2.5, "."), "-2.5000");
  EXPECT_EQ(FloatToStrF(2.5e7, "\u066b"), "2\u066b5E0007");
  EXPECT_EQ(FloatToStrF(3, ""), "30000");
}

// The usual form rebuilt from the C library's exact decimal expansion of the value.
std::string ReferenceFixedText(long double value) {
  // Values from 1e-6 up have at most 83 decimals with a 64-bit significand, so 90 show them
  // exactly and the digit after the cut decides without any earlier rounding.
  char exact[128];
  std::snprintf(exact, sizeof exact, "%.90Lf", std::fabs(value));
  const std::string text(exact);
  const std::size_t point = text.find('.');
  const std::string integer = text.substr(0, point);
  // An integer part of 0 uses up none of the six significant digits. For 123.456789 three decimals
  // remain, so kept is 123456, the next digit 7 raises it to 123457, and unit is 1000.
  const int decimals = std::min(4, 6 - (integer == "0" ? 0 : static_cast<int>(integer.size())));
  unsigned long long kept = std::stoull(integer + text.substr(point + 1, decimals));
  if (text[point + 1 + decimals] >= '5') ++kept;  // halves away from zero
  unsigned long long unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  // Adding unit before cutting off the first character preserves leading zeros: for 0.02 kept is
  // 200 and unit 10000, so "10200" gives "0200". With 457 and 1000 the result is "457", filled up
  // to "4570".
  std::string fraction = std::to_string(kept % unit + unit).substr(1) + "0000";
  fraction.resize(4);
  // Dividing the rounded number lets a carry reach the integer part: 9.99996 gives kept 100000 and
  // so 10,0000. The sign appears only if a nonzero digit is left.
  return (value < 0 && kept != 0 ? "-" : "") + std::to_string(kept / unit) + "," + fraction;
}

TEST(FloatToStrF, AgreesWithTheExactDecimalExpansionOverMagnitudes) {
  std::mt19937_64 random(20240601);
  std::uniform_real_distribution<double> exponent(-6, 6);
  std::uniform_int_distribution<int> sign(0, 1);
  for (int i = 0; i < 20000; ++i) {
    long double value = std::pow(10.0L, exponent(random)) * (sign(random) ? -1 : 1);
    // Every fourth value is moved to a multiple of 0.0001 plus 0.00005, where the last bits decide
    // the rounding if four decimals are shown.
    if (i % 4 == 0) value = std::nearbyint(value * 1e4L) / 1e4L + 0.00005L;  // near a half
    // From here on FloatToStrF uses the scientific form, which the reference does not build.
    if (std::fabs(value) >= 999999.5L) continue;
    ASSERT_EQ(FloatToStrF(value, ","), ReferenceFixedText(value)) << static_cast<double>(value);
  }
}

// The process locale (which the window program sets from the environment) must not
// change what either conversion reads or writes.
TEST(NumberText, IndependentOfTheCLocale) {
  // The Russian locale by its glibc name, else by its Windows name.
  if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr &&
      std::setlocale(LC_ALL, "Russian_Russia.1251") == nullptr) {
    // A failed setlocale leaves the locale as it was, so nothing has to be put back before
    // skipping.
    GTEST_SKIP() << "no Russian locale on this machine";
  }
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  EXPECT_STREQ(probe, "0,5");  // the locale is really in force
  EXPECT_EQ(StrToFloat("1.25", "."), 1.25L);
  EXPECT_THROW(StrToFloat("1,25", "."), ConversionError);
  EXPECT_EQ(FloatToStrF(1.25, "."), "1.2500");
  EXPECT_EQ(FloatToStrF(2.5e7, "."), "2.5E0007");
  // The locale belongs to the whole process; left in force, it would put commas into the snprintf
  // references of later tests and make strtod expect them. The checks above are non-fatal, so a
  // failed comparison still gets here.
  std::setlocale(LC_ALL, "C");
}

class SignificantTextShows : public testing::TestWithParam<FormatCase> {};

TEST_P(SignificantTextShows, EightDigitsUnpadded) {
  EXPECT_EQ(SignificantText(static_cast<double>(GetParam().value), ","), GetParam().expected);
}

constexpr double kDoubleInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Digits, SignificantTextShows,
    testing::Values(
        // |a| and a_τ of the default run at t = 1.25 (1061.1664063393366, -1011.3016672950301)
        FormatCase{"acceleration_not_padded", 1061.1664063393366, "1061,1664"},
        FormatCase{"negative_rounded_up", -1011.3016672950301, "-1011,3017"},
        FormatCase{"time_step", 0.02, "0,02"}, FormatCase{"whole_number", 30, "30"},
        FormatCase{"eight_integer_digits", 12345678, "12345678"},
        FormatCase{"scientific_from_10_to_8", 123456789, "1,2345679E+8"},
        FormatCase{"carry_into_next_power", 99999999.5, "1E+8"},
        FormatCase{"smallest_fixed", 0.0001, "0,0001"},
        FormatCase{"small_keeps_its_digits", 0.000123456789, "0,00012345679"},
        FormatCase{"scientific_below_10_to_minus_4", 0.00001234, "1,234E-5"},
        FormatCase{"rounding_noise_shown_as_it_is", 7.105427357601002e-16, "7,1054274E-16"},
        FormatCase{"tie_to_even_down", 1234567.25, "1234567,2"},
        FormatCase{"tie_to_even_up", 1234567.75, "1234567,8"},
        FormatCase{"negative_zero_unsigned", -0.0, "0"}, FormatCase{"large", 1.5e20, "1,5E+20"},
        FormatCase{"largest_double", std::numeric_limits<double>::max(), "1,7976931E+308"},
        FormatCase{"subnormal", std::numeric_limits<double>::denorm_min(), "4,9406565E-324"},
        FormatCase{"infinity", kDoubleInf, "INF"},
        FormatCase{"negative_infinity", -kDoubleInf, "-INF"},
        FormatCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), "NAN"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

TEST(SignificantText, SeparatorIsAParameter) {
  EXPECT_EQ(SignificantText(-2.5, "."), "-2.5");
  EXPECT_EQ(SignificantText(2.5e-7, "\u066b"), "2\u066b5E-7");
  EXPECT_EQ(SignificantText(7, "."), "7");
}

// The digits are the C library's exact %.8g rounding, over many magnitudes.
TEST(SignificantText, AgreesWithTheCLibrarysEightDigits) {
  std::mt19937_64 random(20240602);
  std::uniform_real_distribution<double> exponent(-12, 12);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    char reference[64];
    std::snprintf(reference, sizeof reference, "%.8g", value);
    std::string expected(reference);
    for (char& c : expected) c = c == 'e' ? 'E' : c;
    // C writes at least two exponent digits: "E-05" is "E-5" here.
    const std::size_t e = expected.find('E');
    // The character after the E is the sign, so e + 2 is the first exponent digit. One zero at
    // most has to go: "E-05" becomes "E-5", while "E+10" stays.
    if (e != std::string::npos && expected[e + 2] == '0') expected.erase(e + 2, 1);
    ASSERT_EQ(SignificantText(value, "."), expected) << value;
  }
}

struct CsvCase {
  double value;
  const char* text;
};

// The shortest notation at 17 significant digits, every NaN alike.
TEST(AppendCsvNumber, SeventeenDigitsAndOneNan) {
  // Seventeen digits are enough to recover any double but can show its binary error, as 0.04 does.
  // Zero keeps its sign here, whereas a NaN loses it.
  const CsvCase cases[] = {
      {0.02, "0.02"},
      {0.04, "0.040000000000000001"},
      {10.819999999999858, "10.819999999999858"},
      {-20.521212, "-20.521211999999998"},
      {1e300, "1.0000000000000001e+300"},
      {5e-324, "4.9406564584124654e-324"},
      {0.0, "0"},
      {-0.0, "-0"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::numeric_limits<double>::quiet_NaN(), "nan"},
      {-std::numeric_limits<double>::quiet_NaN(), "nan"},
  };
  for (const CsvCase& c : cases) {
    // The text already present shows that the number is appended and does not replace it; the
    // reading below skips these two characters.
    std::string text = "x,";
    AppendCsvNumber(text, c.value);
    EXPECT_EQ(text, std::string("x,") + c.text);
    // Infinities and NaN are checked by their text alone; a NaN would not equal itself after
    // reading.
    if (std::isfinite(c.value)) {
      EXPECT_EQ(std::strtod(text.c_str() + 2, nullptr), c.value);
    }
  }
}

// The shortest texts that read back, through the extended reading and the rounding to the
// value's type, as the value itself.
TEST(ShortestText, ReadsBackAsTheValueOfItsType) {
  // The type of the argument decides how many digits are needed: 45.1f is 45.09999847412109375,
  // yet 45.1 is enough to name it among floats.
  EXPECT_EQ(ShortestText(45.1f, "."), "45.1");
  EXPECT_EQ(ShortestText(45.1f, ","), "45,1");
  EXPECT_EQ(ShortestText(0.1, ","), "0,1");
  EXPECT_EQ(ShortestText(-0.0, "."), "-0");
  EXPECT_EQ(ShortestText(1e300, "."), "1e+300");
  EXPECT_EQ(ShortestText(0.1L, "."), "0.1");
  // The double 0.1 is no long double 0.1: its own text has every digit.
  EXPECT_EQ(ShortestText(static_cast<long double>(0.1), "."), "0.10000000000000000555");
  // The shortest double text of this value lies so near the edge of its rounding interval that
  // the extended reading lands on the halfway point and rounds to the neighbour.
  const double edge = -1.706777165336792e-07;
  // Confirms that the plain shortest text really fails for this value, so that the next line tests
  // the case it is meant for.
  ASSERT_NE(static_cast<double>(StrToFloat("-1.706777165336792e-07", ".")), edge);
  EXPECT_EQ(static_cast<double>(StrToFloat(ShortestText(edge, ","), ",")), edge);

  std::mt19937_64 random(7);
  for (int i = 0; i < 50000; ++i) {
    // Random bits reach doubles of any magnitude, subnormals included; patterns for infinity or
    // NaN are left out by isfinite. The float is taken from the first four bytes of the same
    // number.
    const std::uint64_t bits = random();
    double d = 0;
    float f = 0;
    std::memcpy(&d, &bits, sizeof d);
    std::memcpy(&f, &bits, sizeof f);
    if (std::isfinite(d)) {
      ASSERT_EQ(static_cast<double>(StrToFloat(ShortestText(d, ","), ",")), d)
          << ShortestText(d, ",");
    }
    if (std::isfinite(f)) {
      ASSERT_EQ(static_cast<float>(StrToFloat(ShortestText(f, "."), ".")), f)
          << ShortestText(f, ".");
    }
  }
}

struct ShortCase {
  double value;
  const char* shortest;     // the shortest text that reads back
  const char* significant;  // at 6 significant digits
};

// Both the texts that name a value: the separator given stands for the point, and the
// shortest text reads back as the value itself.
TEST(ShortTexts, ShortestAndSignificant) {
  // The two texts part where six digits are too few: 10.819999999999858 is 10,82 at six digits,
  // and 0.1 + 0.2 is 0,3. Both write the exponent with a small e and at least two digits, e-07,
  // where SignificantText has E-7.
  const ShortCase cases[] = {
      {10.8, "10,8", "10,8"},
      {0.02, "0,02", "0,02"},
      {30, "30", "30"},
      {10.819999999999858, "10,819999999999858", "10,82"},
      {0.1 + 0.2, "0,30000000000000004", "0,3"},
      {1e6, "1e+06", "1e+06"},
      {1e300, "1e+300", "1e+300"},
      {-2.5e-7, "-2,5e-07", "-2,5e-07"},
      {std::numeric_limits<double>::infinity(), "inf", "inf"},
  };
  for (const ShortCase& c : cases) {
    EXPECT_EQ(ShortestText(c.value, ","), c.shortest);
    EXPECT_EQ(GeneralText(c.value, 6, ","), c.significant);
    // Written again with a point because strtod expects one in the C locale. It rounds straight to
    // double, without the extended step that StrToFloat takes.
    std::string point = ShortestText(c.value, ".");
    EXPECT_EQ(std::strtod(point.c_str(), nullptr), c.value) << point;
  }
  EXPECT_EQ(ShortestText(1.5, "٫"), "1٫5");
}

}  // namespace
}  // namespace numtext
