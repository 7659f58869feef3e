// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "numtext/decimal_conversion.h"

namespace numtext {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A number as read: (negative ? -1 : 1) * digits * 10^exponent.
struct DecimalNumber {
  bool negative = false;
  std::string digits;
  long long exponent = 0;
};

// Exponent digits beyond this bound make no difference (the value is infinity or zero).
constexpr long long kExponentBound = 1LL << 50;

// Reads the accepted grammar from the text.
class NumberScanner {
 public:
  NumberScanner(std::string_view text, std::string_view separator)
      : text_(text), separator_(separator) {}

  // False when the text is not a number.
  bool Scan(DecimalNumber& number) {
    SkipSpaces();
    number.negative = Accept('-');
    if (!number.negative) Accept('+');
    if (!ScanMantissa(number) || !ScanExponent(number)) return false;
    SkipSpaces();
    return position_ == text_.size();
  }

 private:
  bool AtEnd() const { return position_ >= text_.size(); }
  char Peek() const { return text_[position_]; }

  bool Accept(char c) {
    if (AtEnd() || Peek() != c) return false;
    ++position_;
    return true;
  }

  void SkipSpaces() {
    while (Accept(' ')) {
    }
  }

  bool AcceptSeparator() {
    if (separator_.empty() || !text_.substr(position_).starts_with(separator_)) return false;
    position_ += separator_.size();
    return true;
  }

  // Digits containing at most one separator; the separator alone counts as a number (0).
  bool ScanMantissa(DecimalNumber& number) {
    bool seenSeparator = false;
    bool seenAny = false;
    while (!AtEnd()) {
      if (IsDigit(Peek())) {
        number.digits += text_[position_++];
        if (seenSeparator) --number.exponent;
      } else if (!seenSeparator && AcceptSeparator()) {
        seenSeparator = true;
      } else {
        break;
      }
      seenAny = true;
    }
    return seenAny;
  }

  // "E" or "e", an optional sign and at least one digit; absent is fine.
  bool ScanExponent(DecimalNumber& number) {
    if (!Accept('E') && !Accept('e')) return true;
    const bool negative = Accept('-');
    if (!negative) Accept('+');
    const std::size_t firstDigit = position_;
    long long exponent = 0;
    for (; !AtEnd() && IsDigit(Peek()); ++position_) {
      exponent = std::min(exponent * 10 + (Peek() - '0'), kExponentBound);
    }
    number.exponent += negative ? -exponent : exponent;
    return position_ > firstDigit;
  }

  std::string_view text_;
  std::string_view separator_;
  std::size_t position_ = 0;
};

static_assert(std::numeric_limits<long double>::radix == 2 &&
                  std::numeric_limits<long double>::digits <= 64,
              "the exact digit extraction holds the significand in 64 bits");

using Wide = unsigned __int128;

// A finite positive value as mantissa * 2^exponent with a 64-bit mantissa, exactly.
struct BinaryValue {
  std::uint64_t mantissa;
  int exponent;
};

BinaryValue Decompose(long double magnitude) {
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);
  return {static_cast<std::uint64_t>(std::ldexp(fraction, 64)), exponent - 64};
}

// Values from here up need more than 6 digits before the separator once rounded.
constexpr long double kScientificFrom = 999999.5L;
// Values below this round to zero at 4 decimals (it lies below 0.00005).
constexpr long double kZeroBelow = 0x1p-15L;
constexpr int kSignificantDigits = 6;
constexpr int kDecimals = 4;
constexpr int kMinExponentDigits = 4;

int DigitCount(std::uint64_t n) {
  int count = 0;
  for (; n != 0; n /= 10) ++count;
  return count;
}

void AppendPadded(std::string& out, std::uint64_t n, int width) {
  std::string digits = n == 0 ? std::string() : std::to_string(n);
  out.append(static_cast<std::size_t>(std::max(0, width - static_cast<int>(digits.size()))), '0');
  out += digits;
}

// The fraction bits of mantissa * 2^-shift as a stream of exact decimal digits.
class FractionDigits {
 public:
  FractionDigits(Wide fraction, int shift) : fraction_(fraction), shift_(shift) {}
  unsigned Next() {
    fraction_ *= 10;
    const auto digit = static_cast<unsigned>(fraction_ >> shift_);
    fraction_ &= (Wide{1} << shift_) - 1;
    return digit;
  }

 private:
  Wide fraction_;
  int shift_;
};

// The usual form for magnitudes below kScientificFrom: rounded to 6 significant digits
// and 4 decimals, halves away from zero, decided on the exact binary value.
std::string FixedText(long double magnitude, bool negative, std::string_view separator) {
  std::uint64_t scaled = 0;  // the rounded magnitude times 10^decimals
  int decimals = kDecimals;
  if (magnitude >= kZeroBelow) {
    // 2^-15 <= magnitude < 2^20, so the shift lies between 44 and 78 bits.
    const BinaryValue binary = Decompose(magnitude);
    const int shift = -binary.exponent;
    const Wide mantissa = binary.mantissa;
    scaled = static_cast<std::uint64_t>(mantissa >> shift);
    decimals = std::min(kDecimals, kSignificantDigits - DigitCount(scaled));
    FractionDigits fraction(mantissa & ((Wide{1} << shift) - 1), shift);
    for (int i = 0; i < decimals; ++i) scaled = scaled * 10 + fraction.Next();
    if (fraction.Next() >= 5) ++scaled;
  }
  std::uint64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;

  std::string out;
  if (negative && scaled != 0) out += '-';
  out += std::to_string(scaled / unit);
  out += separator;
  AppendPadded(out, scaled % unit, decimals);
  out.append(static_cast<std::size_t>(kDecimals - decimals), '0');
  return out;
}

// The leading `count` decimal digits (truncated, not rounded) of an exact value of at
// least 1, and the power of ten of the first of them.
struct LeadingDigits {
  std::string digits;
  int exponent;
};

constexpr std::uint32_t kLimbBase = 1000000000;  // base of the big integer, 9 digits a limb
constexpr int kLimbDigits = 9;
constexpr int kDoublingsPerPass = 29;  // a limb times 2^29 plus a carry fits in 64 bits

// mantissa * 2^exponent for exponent >= 0, as decimal digits (all of them).
std::string BigIntegerDigits(std::uint64_t mantissa, int exponent) {
  std::vector<std::uint64_t> limbs;  // little-endian, base kLimbBase
  for (; mantissa != 0; mantissa /= kLimbBase) limbs.push_back(mantissa % kLimbBase);
  for (int left = exponent; left > 0; left -= kDoublingsPerPass) {
    const int bits = std::min(left, kDoublingsPerPass);
    std::uint64_t carry = 0;
    for (std::uint64_t& limb : limbs) {
      const std::uint64_t product = (limb << bits) + carry;
      limb = product % kLimbBase;
      carry = product / kLimbBase;
    }
    for (; carry != 0; carry /= kLimbBase) limbs.push_back(carry % kLimbBase);
  }
  std::string digits = std::to_string(limbs.back());
  for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
    AppendPadded(digits, *limb, kLimbDigits);
  }
  return digits;
}

LeadingDigits LeadingDigitsOf(long double magnitude, int count) {
  const BinaryValue binary = Decompose(magnitude);
  if (binary.exponent >= 0) {
    std::string digits = BigIntegerDigits(binary.mantissa, binary.exponent);
    const int exponent = static_cast<int>(digits.size()) - 1;
    digits.resize(static_cast<std::size_t>(count));
    return {digits, exponent};
  }
  // Below 2^64: a 64-bit integer part, then exact fraction digits as far as needed.
  const int shift = -binary.exponent;
  const Wide mantissa = binary.mantissa;
  std::string digits = std::to_string(static_cast<std::uint64_t>(mantissa >> shift));
  const int exponent = static_cast<int>(digits.size()) - 1;
  FractionDigits fraction(mantissa & ((Wide{1} << shift) - 1), shift);
  while (static_cast<int>(digits.size()) < count)
    digits += static_cast<char>('0' + fraction.Next());
  digits.resize(static_cast<std::size_t>(count));
  return {digits, exponent};
}

// The scientific form: 6 significant digits at most, trailing zeros dropped, an exponent
// of at least 4 digits ("1,23457E0006", "-2,5E0007").
std::string ScientificText(long double magnitude, bool negative, std::string_view separator) {
  const LeadingDigits leading = LeadingDigitsOf(magnitude, kSignificantDigits + 1);
  std::uint32_t rounded = 0;
  for (int i = 0; i < kSignificantDigits; ++i) rounded = rounded * 10 + (leading.digits[i] - '0');
  int exponent = leading.exponent;
  if (leading.digits[kSignificantDigits] >= '5' && ++rounded == 1000000) {
    rounded = 100000;
    ++exponent;
  }
  std::string digits = std::to_string(rounded);
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string out;
  if (negative) out += '-';
  out += digits[0];
  if (digits.size() > 1) {
    out += separator;
    out.append(digits, 1);
  }
  out += 'E';  // the magnitude is at least 10^6 here, so the exponent has no sign
  AppendPadded(out, static_cast<std::uint64_t>(exponent), kMinExponentDigits);
  return out;
}

}  // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(
          std::string(1, '\'').append(text).append("' is not a valid floating point value")) {}

long double StrToFloat(std::string_view text, std::string_view decimalSeparator) {
  DecimalNumber number;
  if (!NumberScanner(text, decimalSeparator).Scan(number)) throw ConversionError(text);
  const long double value = NearestLongDouble(number.negative, number.digits, number.exponent);
  if (std::isinf(value)) throw ConversionError(text);
  return value;
}

std::string FloatToStrF(long double value, std::string_view decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  return magnitude < kScientificFrom ? FixedText(magnitude, negative, decimalSeparator)
                                     : ScientificText(magnitude, negative, decimalSeparator);
}

namespace {

// The characters to_chars writes, with the separator in place of the point.
template <typename Number, typename... Format>
std::string WithSeparator(Number value, std::string_view separator, Format... format) {
  std::array<char, 64> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value, format...);
  std::string text(digits.data(), end.ptr);
  if (const auto point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, separator);
  }
  return text;
}

template <typename Number>
std::string ReadableText(Number value, std::string_view separator) {
  std::string text = WithSeparator(value, separator);
  if (!std::isfinite(value)) return text;
  // A text of the type's shortest digits lies anywhere in the value's rounding interval, so
  // its extended reading may fall on a halfway point that rounds to a neighbour.
  const long double read = StrToFloat(text, separator);
  if (static_cast<Number>(read) == value && std::signbit(read) == std::signbit(value)) return text;
  return WithSeparator(static_cast<long double>(value), separator);
}

}  // namespace

std::string ShortestText(float value, std::string_view decimalSeparator) {
  return ReadableText(value, decimalSeparator);
}

std::string ShortestText(double value, std::string_view decimalSeparator) {
  return ReadableText(value, decimalSeparator);
}

std::string ShortestText(long double value, std::string_view decimalSeparator) {
  return ReadableText(value, decimalSeparator);
}

std::string SignificantText(double value, std::string_view decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  // C's %.8g, exact: fixed while the rounded exponent lies in [-4, 8), trailing zeros dropped.
  std::array<char, 32> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                 std::chars_format::general, kSignificantTextDigits);
  const std::string_view general(digits.data(), static_cast<std::size_t>(end.ptr - digits.data()));
  const std::size_t e = general.find('e');
  std::string out;
  for (const char c : general.substr(0, e)) {
    if (c == '.') {
      out += decimalSeparator;
    } else {
      out += c;
    }
  }
  if (e == std::string_view::npos) return out;
  // The exponent with its sign and without leading zeros: "E-16", "E+20".
  out += 'E';
  out += general[e + 1];
  const std::string_view power = general.substr(e + 2);
  out += power.substr(std::min(power.find_first_not_of('0'), power.size() - 1));
  return out;
}

void AppendCsvNumber(std::string& text, double value) {
  if (std::isnan(value)) {
    text += "nan";
    return;
  }
  std::array<char, 32> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value,
                                 std::chars_format::general, 17);
  text.append(digits.data(), end.ptr);
}

std::string GeneralText(double value, int digits, std::string_view decimalSeparator) {
  return WithSeparator(value, decimalSeparator, std::chars_format::general, digits);
}

char FieldSeparator(TableForm form) { return form == TableForm::Csv ? ',' : ';'; }

void AppendTableNumber(std::string& text, double value, TableForm form) {
  if (form == TableForm::Csv) {
    AppendCsvNumber(text, value);
  } else {
    text += FloatToStrF(value, ",");
  }
}

}  // namespace numtext
