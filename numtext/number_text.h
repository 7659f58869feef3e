// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between numbers and the texts the user types and reads, with the decimal
// separator as a parameter (the window passes the user's locale's; the tools pass ".").
// Independent of the C library's locale.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace numtext {

// A text that is not a number: what() is "'<text>' is not a valid floating point value".
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::string_view text);
};

// The whole text as a number: optional spaces, an optional sign, digits with at most one
// decimal separator anywhere among them (at least one digit or the separator), an optional
// exponent ("E" or "e", optional sign, digits), optional spaces, nothing else. A value
// beyond the long double range is an error. Throws ConversionError.
long double StrToFloat(std::string_view text, std::string_view decimalSeparator);

// The shortest text that StrToFloat reads back, rounded to the value's own type, as the value
// itself (its sign of zero included), with the given separator in place of the point: "45.1"
// for the float 45.1f, "0,02" for the double 0.02 with a comma, "1e+300" (for the texts of a
// field, a variant file or a message that names a value the user may type). Where the shortest text
// of the type would round otherwise through the extended reading, the exact text of the long
// double. The texts of infinities and NaN ("inf", "nan") read back as no number.
std::string ShortestText(float value, std::string_view decimalSeparator);
std::string ShortestText(double value, std::string_view decimalSeparator);
std::string ShortestText(long double value, std::string_view decimalSeparator);

// Fixed format, 6 significant digits, 4 decimals: "10,8000", "0,0000", "-20,5212";
// magnitudes from 999999.5 up in scientific form ("1,23457E0006"); "INF", "-INF", "NAN".
std::string FloatToStrF(long double value, std::string_view decimalSeparator);

// A value with the digits it has, for reading rather than for a column of the panel: rounded
// to kSignificantTextDigits significant digits (exact halves to even), without trailing zeros
// ("1061,1664", "-1011,3017", "0,02", "30"); in scientific form from 10^8 up and below 10^-4
// ("7,1054274E-16", "1,5E+20"). Zero has no sign; "INF", "-INF", "NAN".
inline constexpr int kSignificantTextDigits = 8;
std::string SignificantText(double value, std::string_view decimalSeparator);

// Appends a double in the tables' csv form: 17 significant digits in the shortest of fixed
// and scientific notation ("0.040000000000000001", "1e+300"), which read back to the same
// double; "inf", "-inf", and "nan" for every NaN, whose sign means nothing.
void AppendCsvNumber(std::string& text, double value);

// At most `digits` significant digits, in the shorter of fixed and scientific notation as
// printf's %g writes them: "30", "0,02", "1e+06" (for a line of parameters).
std::string GeneralText(double value, int digits, std::string_view decimalSeparator);

// The two forms of a table of numbers: csv (fields separated by ',', numbers as
// AppendCsvNumber writes them) and the results panel's (fields separated by ';', numbers as
// FloatToStrF writes them with a decimal comma), which Russian spreadsheets read as numbers.
enum class TableForm { Csv, Panel };

char FieldSeparator(TableForm form);
void AppendTableNumber(std::string& text, double value, TableForm form);

}  // namespace numtext
