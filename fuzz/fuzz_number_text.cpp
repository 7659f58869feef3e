// SPDX-License-Identifier: GPL-3.0-or-later
// The text-to-number conversion on any text, with either decimal separator: a text is a
// number or is refused with its own message, and what a number is shown as reads back as a
// number shown the same way. A first byte ',' or '.' is the separator and the rest the
// text; any other first byte picks a separator by its lowest bit, and the rest holds the
// bits of a double to show in both forms.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "numtext/number_text.h"

namespace {

// The shown text of a finite value reads back, and shows again, as itself.
void CheckShownTextReadsBack(long double value, const std::string& separator) {
  const std::string shown = numtext::FloatToStrF(value, separator);
  if (!std::isfinite(value)) {
    if (std::isinf(value)) Check(shown == (value < 0 ? "-INF" : "INF"), "infinity shown otherwise");
    return;
  }
  const long double readBack = numtext::StrToFloat(shown, separator);
  Check(numtext::FloatToStrF(readBack, separator) == shown, "shown text reads back otherwise");
}

// A double's significant text reads back within half a unit of its eighth digit, and
// shows again as itself.
void CheckSignificantTextReadsBack(double value, const std::string& separator) {
  const std::string shown = numtext::SignificantText(value, separator);
  if (!std::isfinite(value)) return;
  const auto readBack = static_cast<double>(numtext::StrToFloat(shown, separator));
  Check(std::abs(readBack - value) <= 5e-8 * std::abs(value), "significant text far off");
  Check(numtext::SignificantText(readBack, separator) == shown,
        "significant text reads back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool isText = data[0] == ',' || data[0] == '.';
  const std::string separator = data[0] == ',' || (!isText && (data[0] & 1) != 0) ? "," : ".";
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!isText) {
    double bits = 0;
    std::memcpy(&bits, text.data(), std::min(sizeof bits, text.size()));
    CheckShownTextReadsBack(bits, separator);
    CheckSignificantTextReadsBack(bits, separator);
    return 0;
  }
  long double value = 0;
  try {
    value = numtext::StrToFloat(text, separator);
  } catch (const numtext::ConversionError& error) {
    // As C strings: a NUL in the text ends the message there.
    const std::string message = "'" + text + "' is not a valid floating point value";
    Check(std::strcmp(error.what(), message.c_str()) == 0, "wrong message");
    return 0;
  }
  Check(std::isfinite(value), "a text read as a value beyond the range");
  CheckShownTextReadsBack(value, separator);
  return 0;
}
