// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "model/float_environment.h"

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
#include <fpu_control.h>
#endif

namespace melovir {
namespace {

// Checks that after MaskFloatingPointExceptions a division by zero, a logarithm of a negative
// number and an overflow give infinity or NaN instead of trapping, and that an x87 unit rounds to
// nearest with its full significand.
volatile double zero = 0;

TEST(FloatEnvironment, FaultsBecomeInfinitiesAndNaNs) {
  MaskFloatingPointExceptions();
#if defined(__GLIBC__)
  EXPECT_EQ(fegetexcept(), 0);
#endif
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(1 / zero, std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(zero / zero));
  EXPECT_TRUE(std::isnan(std::log(-1.0L)));
  EXPECT_EQ(std::exp(1e6L), std::numeric_limits<long double>::infinity());
}

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
TEST(FloatEnvironment, X87ComputesWithTheFullSignificand) {
  MaskFloatingPointExceptions();
  fpu_control_t word;
  _FPU_GETCW(word);
  EXPECT_EQ(word & 0x3F, 0x3F);                    // every exception masked
  EXPECT_EQ(word & _FPU_EXTENDED, _FPU_EXTENDED);  // 64-bit significand
  EXPECT_EQ(word & 0xC00, _FPU_RC_NEAREST);
  volatile long double one = 1;
  // 0x1p-63 is the last bit of a 64-bit significand at 1; with 53 bits the sum would round back to
  // 1.
  EXPECT_NE(one + 0x1p-63L, one);
}
#endif

}  // namespace
}  // namespace melovir
