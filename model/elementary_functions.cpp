#include "model/elementary_functions.h"

#include <cmath>

namespace melovir {

// The C library reduces every long double argument beyond pi/4 by its general, slow
// method; arguments up to 2^19 are reduced here by the nearest multiple of pi/2, split in
// three parts: the first two short enough that their products with the multiple are exact,
// the third carrying the rest of pi/2 to well below an ulp.
SineCosine SinCos(Extended x) {
  constexpr Extended kTwoOverPi = 0xa2f9836e4e44152ap-64L;
  constexpr Extended kHalfPi1 = 0xc90fdaa221700000p-63L;
  constexpr Extended kHalfPi2 = -0xe7b9676733b00000p-108L;
  constexpr Extended kHalfPi3 = 0xb80dc1cd129024e1p-155L;
  // Adding and removing 1.5 * 2^63 rounds to a whole number, halves to even.
  constexpr Extended kRoundingShift = 0x1.8p63L;
  if (!(std::abs(x) <= 0x1p19L)) return {std::sin(x), std::cos(x)};  // also inf and NaN
  const Extended k = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
  const Extended r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
  const Extended s = std::sin(r), c = std::cos(r);
  switch (static_cast<long long>(k) & 3) {
    case 0: return {s, c};
    case 1: return {c, -s};
    case 2: return {-s, -c};
    default: return {-c, s};
  }
}

}  // namespace melovir
