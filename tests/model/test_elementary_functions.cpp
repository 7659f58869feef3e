// SPDX-License-Identifier: GPL-3.0-or-later
// The model's own range reduction: beyond pi/4 the C library only ever sees the reduced
// angle, so sines, cosines and tangents of large angles are right to about an ulp on every
// system, not only where the library reduces exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "model/elementary_functions.h"

namespace melovir {
namespace {

// The distance of value from expected in units of expected's last place.
long double Ulps(long double value, long double expected) {
  // frexp writes expected as f * 2^exponent with |f| in [0.5, 1), so its last place is 2^(exponent
  // - digits). With 64 digits, expected = 1 gives exponent 1 and a unit of 2^-63. A zero expected
  // leaves exponent 0, and the result is then an absolute error in units of 2^-digits.
  int exponent = 0;
  std::frexp(expected, &exponent);
  return std::fabs(value - expected) /
         std::ldexp(1.0L, exponent - std::numeric_limits<long double>::digits);
}

// The hexadecimal literals give x exactly in a 64-bit significand, so the reference values belong
// to the very angle passed in and not to a rounded neighbour.
struct Angle {
  long double x, sin, cos, tan;  // the values to 23 digits
};

class LargeAngles : public testing::TestWithParam<Angle> {};

TEST_P(LargeAngles, WithinAnUlpOrTwo) {
  const Angle& a = GetParam();
  const SineCosine sc = SinCos(a.x);
  // Two long doubles of the same binade differ by whole units, so 1.5 admits a neighbouring value
  // and rejects the next one; 2.5 gives the tangent one step more. A NaN result fails too, since
  // its comparisons are false.
  EXPECT_LE(Ulps(sc.sin, a.sin), 1.5L) << static_cast<double>(a.x);
  EXPECT_LE(Ulps(sc.cos, a.cos), 1.5L) << static_cast<double>(a.x);
  EXPECT_LE(Ulps(Tan(a.x), a.tan), 2.5L) << static_cast<double>(a.x);
}

// The magnitudes run from 1.5 * 2^20 up to 2^64 - 1, the last with all 64 significand bits set.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheShortReduction, LargeAngles,
    testing::Values(Angle{0x1.8p20L, 4.8401662934071857416660e-1L, 8.7505879946529847319197e-1L,
                          5.5312469246235246333325e-1L},
                    Angle{0x8.5d1a2b3c4d5e6f7p+29L, 1.6296589435829504756010e-1L,
                          -9.8663170295505962845935e-1L, -1.6517398931150910727284e-1L},
                    Angle{0xb.ebc2p+29L, -9.7143801105952283096358e-1L,
                          2.3729346950288875987323e-1L, -4.0938253087816087272624e+0L},
                    Angle{0x1p40L, -4.0570501153282871982065e-1L, -9.1400407199155700229972e-1L,
                          4.4387659088741605612531e-1L},
                    Angle{-0xa.bcdef0123456789p+47L, 6.6098209109293945967865e-1L,
                          7.5040167594056257025086e-1L, 8.8083770637166619144319e-1L},
                    Angle{0xd.b6db6db6db6db6dp+55L, 9.8500454999220157237836e-1L,
                          -1.7252836431920541853154e-1L, -5.7092325304248732864017e+0L},
                    Angle{0x8.0000000000001p+60L, -5.1578720820753089059180e-2L,
                          9.9866893190811478842444e-1L, -5.1647467116258231113671e-2L},
                    Angle{0xf.fffffffffffffffp+60L, 8.5398697824556635386780e-1L,
                          -5.2029437916145757557525e-1L, -1.6413534576750778311397e+0L}));

TEST(SinCos, OddAndEvenOverEveryRange) {
  // The fixed seed repeats the same angles on each run with a given library.
  std::mt19937_64 random(3);
  std::uniform_int_distribution<int> exponent(-4, 70);
  std::uniform_real_distribution<long double> fraction(0.5L, 1);
  for (int i = 0; i < 3000; ++i) {
    // The fraction in [0.5, 1) and exponents from -4 to 70 give x from 2^-5 to 2^70, which covers
    // both sides of pi/4, where the reduction sets in.
    const long double x = std::ldexp(fraction(random), exponent(random));
    const SineCosine plus = SinCos(x), minus = SinCos(-x);
    // Equality is exact, with no tolerance: a reduction that rounds its quotient the same way for
    // both signs could change the last digits here.
    ASSERT_EQ(minus.sin, -plus.sin) << static_cast<double>(x);
    ASSERT_EQ(minus.cos, plus.cos) << static_cast<double>(x);
    ASSERT_EQ(Tan(-x), -Tan(x)) << static_cast<double>(x);
  }
}

TEST(SinCos, InfinityAndNaNGiveNaN) {
  for (long double x : {std::numeric_limits<long double>::infinity(),
                        std::numeric_limits<long double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(SinCos(x).sin));
    EXPECT_TRUE(std::isnan(SinCos(x).cos));
    EXPECT_TRUE(std::isnan(Tan(x)));
  }
}

struct ExpCase {
  long double y, exp;  // e^y to 25 digits
};

class ExpValues : public testing::TestWithParam<ExpCase> {};

// Within half an ulp but for rare near-halves; none of these is one.
TEST_P(ExpValues, CorrectlyRounded) {
  // The decimal literal is itself rounded to the nearest long double, so equality asks Exp for
  // that same rounding.
  EXPECT_EQ(Exp(GetParam().y), GetParam().exp) << static_cast<double>(GetParam().y);
}

// The fifth y is -ln 2 rounded: e^y lies about 5.7e-21 under 0.5, less than half the 2^-65 spacing
// there, so the expected value becomes exactly 0.5. The arguments of +-11000 give results far
// outside double's range but still normal in an 80-bit long double.
INSTANTIATE_TEST_SUITE_P(
    OverTheRange, ExpValues,
    testing::Values(ExpCase{0x1p0L, 2.718281828459045235360287e+0L},
                    ExpCase{-0x1p0L, 3.678794411714423215955238e-1L},
                    ExpCase{0x8p-4L, 1.648721270700128146848651e+0L},
                    ExpCase{0x9.8a5f3c2b1d0e4f7p-1L, 1.179496496636846163995195e+2L},
                    ExpCase{-0xb.17217f7d1cf79acp-4L, 4.999999999999999999942708e-1L},
                    ExpCase{0xa.4d4b2f0e1c3a5b7p+3L, 6.202481514660570986343404e+35L},
                    ExpCase{-0xc.9f1e2d3c4b5a697p+4L, 1.979057704814987948237589e-88L},
                    ExpCase{0xa.be0p+10L, 1.735005819277738509638425e+4777L},
                    ExpCase{-0xa.be0p+10L, 5.763669429168183696272823e-4778L},
                    ExpCase{0xd.6bf94d5e57a42bdp-37L, 1.000000000097656250004768e+0L},
                    ExpCase{0x8.0000000000001p-7L, 1.064494458917859431409994e+0L}));

TEST(Exp, ExactPointsAndTheEndsOfTheRange) {
  constexpr long double kInf = std::numeric_limits<long double>::infinity();
  EXPECT_EQ(Exp(0), 1);
  EXPECT_EQ(Exp(-0.0L), 1);
  // The largest 80-bit long double is about e^11356, and the smallest subnormal about e^-11399, so
  // +-12000 lie past both ends.
  EXPECT_EQ(Exp(12000), kInf);
  EXPECT_EQ(Exp(-12000), 0);
  EXPECT_EQ(Exp(kInf), kInf);
  EXPECT_EQ(Exp(-kInf), 0);
  EXPECT_TRUE(std::isnan(Exp(std::numeric_limits<long double>::quiet_NaN())));
}

#ifdef __GLIBC__
// glibc reduces every argument exactly, to more than a long double's precision.
TEST(SinCos, WithinAnUlpOfGlibcFromTwoToTheNineteenToTwoToTheSixtyFour) {
  std::mt19937_64 random(5);
  std::uniform_int_distribution<int> exponent(20, 64);
  std::uniform_real_distribution<long double> fraction(0.5L, 1);
  for (int i = 0; i < 20000; ++i) {
    // Odd i take the negative angle, so both signs are sampled over the same range of exponents.
    const long double x = std::ldexp(fraction(random), exponent(random)) * (i % 2 ? -1 : 1);
    const SineCosine sc = SinCos(x);
    // The reference is a rounded long double as well, so the bound allows one step between the two
    // results; ASSERT stops at the first angle that breaks it.
    ASSERT_LE(Ulps(sc.sin, std::sin(x)), 1) << static_cast<double>(x);
    ASSERT_LE(Ulps(sc.cos, std::cos(x)), 1) << static_cast<double>(x);
    ASSERT_LE(Ulps(Tan(x), std::tan(x)), 2) << static_cast<double>(x);
  }
}
#endif

}  // namespace
}  // namespace melovir
