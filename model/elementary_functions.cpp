// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/elementary_functions.h"

#include <cmath>
#include <cstdint>

namespace melovir {

namespace {

using Wide = unsigned __int128;

// An angle as r + quadrant * pi/2, |r| <= pi/4 (up to rounding).
struct Reduced {
  Extended r;
  int quadrant;  // 0..3
};

// Up to 2^19 by the nearest multiple of pi/2, split in three parts: the first two short
// enough that their products with the multiple are exact, the third carrying the rest of
// pi/2 to well below an ulp.
Reduced ReduceShort(Extended x) {
  constexpr Extended kTwoOverPi = 0xa2f9836e4e44152ap-64L;
  constexpr Extended kHalfPi1 = 0xc90fdaa221700000p-63L;
  constexpr Extended kHalfPi2 = -0xe7b9676733b00000p-108L;
  constexpr Extended kHalfPi3 = 0xb80dc1cd129024e1p-155L;
  // Adding and removing 1.5 * 2^63 rounds to a whole number, halves to even.
  constexpr Extended kRoundingShift = 0x1.8p63L;
  const Extended k = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  const Extended r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  return {r, static_cast<int>(static_cast<long long>(k) & 3)};
}

// fraction * 2^-128 * pi/2, from the upper half of the 256-bit product of the fraction with
// the leading 128 bits of pi/2, rounded once to the long double (the half below decides only
// exact halves, which an irrational factor never gives).
Extended TimesHalfPi(Wide fraction) {
  constexpr Wide kHalfPi = Wide{0xc90fdaa22168c234} << 64 | 0xc4c6628b80dc1cd1;  // pi/2 * 2^127
  auto high = [](Wide w) { return w >> 64; };
  auto low = [](Wide w) { return static_cast<std::uint64_t>(w); };
  const Wide a1 = high(fraction), a0 = low(fraction);
  const Wide b1 = high(kHalfPi), b0 = low(kHalfPi);
  const Wide p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const Wide middle = high(p00) + low(p01) + low(p10);
  const Wide upper = p11 + high(p01) + high(p10) + high(middle);
  return std::ldexp(static_cast<Extended>(upper), -127);
}

// From 2^19 up to 2^64 exactly, in integers: the 64-bit significand times the leading 320
// bits of 2/pi gives the quadrant and 128 bits of the fraction beyond it, enough however
// close the angle comes to a multiple of pi/2.
Reduced ReduceLong(Extended x) {
  constexpr std::uint64_t kTwoOverPiBits[5] = {
      // 2/pi = 0.a2f9836e... in hexadecimal
      0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561,
      0xb7246e3a424dd2e0};
  // |x| = significand * 2^(exponent - 64)
  int exponent = 0;
  const Extended fraction = std::frexp(std::fabs(x), &exponent);
  const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, 64));

  // product = significand * bits, 384 bits in six limbs, least significant first.
  std::uint64_t product[6] = {};
  Wide carry = 0;
  for (int i = 4; i >= 0; --i) {
    carry += Wide{significand} * kTwoOverPiBits[i];
    product[4 - i] = static_cast<std::uint64_t>(carry);
    carry >>= 64;
  }
  product[5] = static_cast<std::uint64_t>(carry);

  // |x| * 2/pi = product * 2^(exponent - 384): the whole part ends at bit 384 - exponent.
  const int point = 384 - exponent;  // 320..364
  auto bitsFrom = [&](int low) {     // the 128 bits of product from bit `low` up
    auto limb = [&](int i) { return i < 6 ? Wide{product[i]} : Wide{0}; };
    const int first = low / 64, shift = low % 64;
    Wide bits = limb(first) >> shift | limb(first + 1) << (64 - shift);
    if (shift != 0) bits |= limb(first + 2) << (128 - shift);
    return bits;
  };
  Wide fractionBits = bitsFrom(point - 128);
  int quadrant = static_cast<int>(bitsFrom(point) & 3);
  const bool pastHalf = fractionBits >> 127 != 0;  // the next multiple is nearer
  if (pastHalf) {
    ++quadrant;
    fractionBits = -fractionBits;
  }
  const Extended magnitude = TimesHalfPi(fractionBits);
  const Extended r = pastHalf ? -magnitude : magnitude;
  if (std::signbit(x)) return {-r, (4 - quadrant) & 3};
  return {r, quadrant & 3};
}

constexpr Extended kQuarterPi = 0xc90fdaa22168c235p-64L;

// A sum or product split into its rounded value and the exact error of that rounding.
struct Pair {
  Extended value, error;
};

Pair TwoSum(Extended a, Extended b) {
  const Extended sum = a + b;
  const Extended bPart = sum - a;
  return {sum, (a - (sum - bPart)) + (b - bPart)};
}

// a * a exactly, by Veltkamp's split of a into two halves of 32 bits.
Pair TwoSquare(Extended a) {
  constexpr Extended kSplitter = 0x1p32L + 1;
  const Extended t = kSplitter * a;
  const Extended high = t - (t - a), low = a - high;
  const Extended square = a * a;
  return {square, ((high * high - square) + 2 * high * low) + low * low};
}

// 1/n! for n = 3..17, the Taylor coefficients beyond r^2/2 that reach below 2^-70 of e^r
// for |r| <= ln2/2.
constexpr Extended InverseFactorial(int n) { return n <= 1 ? 1 : InverseFactorial(n - 1) / n; }

}  // namespace

// The C library reduces every long double argument beyond pi/4 by its general, slow method,
// and not every library does it exactly: arguments up to 2^64 are reduced here, so that the
// library only sees arguments within pi/4. Beyond, a long double is a whole multiple of
// more than 2^12 pi, and its sine means nothing; inf and NaN go to the library too.
SineCosine SinCos(Extended x) {
  if (!(std::fabs(x) < 0x1p64L)) return {std::sin(x), std::cos(x)};
  const Reduced reduced = std::fabs(x) <= 0x1p19L ? ReduceShort(x) : ReduceLong(x);
  const Extended s = std::sin(reduced.r), c = std::cos(reduced.r);
  switch (reduced.quadrant) {
    case 0:
      return {s, c};
    case 1:
      return {c, -s};
    case 2:
      return {-s, -c};
    default:
      return {-c, s};
  }
}

Extended Tan(Extended x) {
  if (!(std::fabs(x) > kQuarterPi && std::fabs(x) < 0x1p64L)) return std::tan(x);
  const Reduced reduced = std::fabs(x) <= 0x1p19L ? ReduceShort(x) : ReduceLong(x);
  const Extended t = std::tan(reduced.r);
  return reduced.quadrant % 2 == 0 ? t : -1 / t;
}

// e^y = 2^k * e^r with r = y - k ln2, |r| <= ln2/2: ln2 in two parts, the first short enough
// that its products with k are exact; e^r by its Taylor series, the leading terms r and
// r^2/2 and the sums carried with their rounding errors, rounded once at the end.
Extended Exp(Extended y) {
  if (!(std::fabs(y) <= 11000)) return std::exp(y);  // also inf and NaN
  constexpr Extended kLog2E = 0xb8aa3b295c17f0bcp-63L;
  constexpr Extended kLn2High = 0xb17217f7d1cf0000p-64L;
  constexpr Extended kLn2Low = 0xf35793c7673007e6p-113L;  // ln2 - kLn2High
  constexpr Extended kRoundingShift = 0x1.8p63L;
  const Extended k = (y * kLog2E + kRoundingShift) - kRoundingShift;
  const Pair r = TwoSum(y - k * kLn2High, -(k * kLn2Low));

  Extended tail = InverseFactorial(17);
  for (int n = 16; n >= 3; --n) tail = tail * r.value + InverseFactorial(n);
  const Pair square = TwoSquare(r.value);
  const Pair half = {square.value / 2, square.error / 2};
  // e^r = 1 + r + r^2/2 + r^3 * tail, each sum split into value and error.
  const Pair first = TwoSum(r.value, half.value);
  const Pair second = TwoSum(1, first.value);
  const Extended low = square.value * r.value * tail + half.error + first.error + second.error +
                       r.error * (1 + r.value);
  return std::ldexp(second.value + low, static_cast<int>(k));
}

}  // namespace melovir
