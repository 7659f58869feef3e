// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/decimal_conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace numtext {

namespace {

using Limits = std::numeric_limits<long double>;
using Wide = unsigned __int128;

static_assert(Limits::radix == 2 && Limits::digits <= 64,
              "the significand and its rounding bit fit in 128 bits");

// Bits of the significand, and the weight (a power of two) of the least subnormal's bit.
constexpr long long kPrecision = Limits::digits;
constexpr long long kLeastBit = Limits::min_exponent - Limits::digits;

// Decimal magnitudes beyond which the result is infinity or zero whatever the digits:
// 10^(max_exponent10 + 1) exceeds the largest value, 10^kZeroBelow lies under half the
// least subnormal, 2^(kLeastBit - 1) (log10 2 < 0.302).
constexpr long long kZeroBelow = (kLeastBit - 1) * 302 / 1000 - 1;

// No exactly representable value nor halfway point between two of them has more significant
// digits than this (an odd multiple m of 2^-k, m below 2^(precision+1), has as many as m*5^k;
// log10 5 < 0.7, log10 2 < 0.302). Digits beyond it only tell on which side of such a point
// the value lies, which one nonzero digit in their place tells as well.
constexpr std::size_t kMaxDigits =
    static_cast<std::size_t>(((1 - kLeastBit) * 700 + (kPrecision + 1) * 302) / 1000 + 2);

// Exponents are bounded far beyond any text's length, so sums with digit counts stay exact.
constexpr long long kFarExponent = 1LL << 40;

// A natural number of any size, in 32-bit limbs, least significant first, no zero on top.
class Natural {
 public:
  explicit Natural(std::uint32_t value) {
    if (value != 0) limbs_.push_back(value);
  }

  static Natural FromDigits(std::string_view digits) {
    Natural n(0);
    constexpr std::size_t kChunk = 9;
    std::size_t chunk = digits.size() % kChunk == 0 ? kChunk : digits.size() % kChunk;
    for (std::size_t at = 0; at < digits.size(); at += chunk, chunk = kChunk) {
      std::uint32_t value = 0, scale = 1;
      for (char c : digits.substr(at, chunk)) {
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        scale *= 10;
      }
      n.MultiplyAdd(scale, value);
    }
    return n;
  }

  void MultiplyByPowerOfTen(long long power) {
    for (; power >= 9; power -= 9) MultiplyAdd(1000000000, 0);
    std::uint32_t rest = 1;
    for (; power > 0; --power) rest *= 10;
    MultiplyAdd(rest, 0);
  }

  void ShiftLeft(long long bits) {
    if (limbs_.empty()) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = static_cast<int>(bits % 32);
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  void ShiftRightOne() {
    std::uint32_t carry = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb) {
      const std::uint32_t next = *limb << 31;
      *limb = (*limb >> 1) | carry;
      carry = next;
    }
    Trim();
  }

  long long BitLength() const {
    if (limbs_.empty()) return 0;
    long long top = 0;
    for (std::uint32_t limb = limbs_.back(); limb != 0; limb >>= 1) ++top;
    return static_cast<long long>(limbs_.size() - 1) * 32 + top;
  }

  bool IsZero() const { return limbs_.empty(); }

  int Compare(const Natural& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

  // *this -= other, for other <= *this.
  void Subtract(const Natural& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t take = borrow + (i < other.limbs_.size() ? other.limbs_[i] : 0);
      borrow = limbs_[i] < take ? 1 : 0;
      limbs_[i] = static_cast<std::uint32_t>((std::uint64_t{1} << 32) * borrow + limbs_[i] - take);
    }
    Trim();
  }

 private:
  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// floor(dividend / divisor) for a quotient below 2^bits, one bit at a time; the dividend
// is left holding the remainder.
Wide DivideBits(Natural& dividend, Natural divisor, int bits) {
  divisor.ShiftLeft(bits - 1);
  Wide quotient = 0;
  for (int bit = bits - 1; bit >= 0; --bit) {
    if (dividend.Compare(divisor) >= 0) {
      dividend.Subtract(divisor);
      quotient |= Wide{1} << bit;
    }
    divisor.ShiftRightOne();
  }
  return quotient;
}

// The nearest long double to a positive digits * 10^exponent whose digits have neither
// leading nor trailing zeros.
long double NearestPositive(std::string_view digits, long long exponent) {
  const long long magnitude = static_cast<long long>(digits.size()) + exponent;
  if (exponent > kFarExponent || magnitude - 1 > Limits::max_exponent10) return Limits::infinity();
  if (exponent < -kFarExponent || magnitude < kZeroBelow) return 0;

  std::string kept(digits.substr(0, kMaxDigits));
  if (digits.size() > kMaxDigits) kept += '1';  // the last digit dropped is not zero
  exponent += static_cast<long long>(digits.size()) - static_cast<long long>(kept.size());

  // value = numerator / denominator, then scaled by 2^-leastBit so that the quotient holds
  // the significand and one bit more, or as many bits as a subnormal keeps.
  Natural numerator = Natural::FromDigits(kept), denominator(1);
  if (exponent >= 0) {
    numerator.MultiplyByPowerOfTen(exponent);
  } else {
    denominator.MultiplyByPowerOfTen(-exponent);
  }
  // The value lies in [2^(bits - 1), 2^(bits + 1)).
  const long long bits = numerator.BitLength() - denominator.BitLength();
  long long leastBit = std::max(bits - kPrecision, kLeastBit);
  if (leastBit < 0) {
    numerator.ShiftLeft(-leastBit);
  } else {
    denominator.ShiftLeft(leastBit);
  }
  Wide significand = DivideBits(numerator, denominator, kPrecision + 1);

  bool roundUp = false;
  if (significand >> kPrecision != 0) {  // one bit more than the significand holds
    const bool half = (significand & 1) != 0;
    significand >>= 1;
    ++leastBit;
    roundUp = half && (!numerator.IsZero() || (significand & 1) != 0);
  } else {
    numerator.ShiftLeft(1);  // twice the remainder against the divisor
    const int side = numerator.Compare(denominator);
    roundUp = side > 0 || (side == 0 && (significand & 1) != 0);
  }
  if (roundUp && (++significand >> kPrecision) != 0) {  // carried to the next power of two
    significand >>= 1;
    ++leastBit;
  }
  return std::ldexp(static_cast<long double>(static_cast<std::uint64_t>(significand)),
                    static_cast<int>(leastBit));
}

}  // namespace

long double NearestLongDouble(bool negative, std::string_view digits, long long exponent) {
  const std::size_t first = digits.find_first_not_of('0');
  long double magnitude = 0;
  if (first != std::string_view::npos) {
    const std::size_t last = digits.find_last_not_of('0');
    const auto trailingZeros = static_cast<long long>(digits.size() - 1 - last);
    exponent = std::clamp(exponent, -kFarExponent - 1, kFarExponent + 1) + trailingZeros;
    magnitude = NearestPositive(digits.substr(first, last + 1 - first), exponent);
  }
  return negative ? -magnitude : magnitude;
}

}  // namespace numtext
