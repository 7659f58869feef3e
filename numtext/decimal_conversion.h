// SPDX-License-Identifier: GPL-3.0-or-later
// Decimal to binary conversion of our own, correctly rounded, so that a text reads as the
// same long double on every system and in every C locale.
#pragma once

#include <string_view>

namespace numtext {

// The long double nearest to (negative ? -1 : 1) * digits * 10^exponent, halfway cases to
// the even significand: infinity beyond the range, gradual underflow to a signed zero.
// `digits` holds only '0'..'9' and may be empty (zero).
long double NearestLongDouble(bool negative, std::string_view digits, long long exponent);

}  // namespace numtext
