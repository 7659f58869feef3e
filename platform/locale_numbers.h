// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts in the user's locale: the number-text rules with the decimal separator of
// the default QLocale (the system locale unless a test pins another with QLocale::setDefault).
#pragma once

#include <QString>

namespace platform {

// The decimal separator in force, e.g. "," for Russian.
QString DecimalSeparator();

// The whole text as a number; throws numtext::ConversionError.
long double StrToFloat(const QString& text);

// Fixed format, precision 6, 4 digits, with the locale's separator.
QString FloatToStrF(long double value);

// The value to its significant digits (numtext::SignificantText) with the locale's separator.
QString SignificantText(double value);
// The shortest text that reads back as value in its own type (what an entry field shows for
// a value it is to store: "45,1" for the float 45.1f), and value in at most `digits`
// significant digits as printf's %g writes them, with the locale's separator.
QString ShortestText(float value);
QString ShortestText(double value);
QString ShortestText(long double value);
QString GeneralText(double value, int digits);

}  // namespace platform
