// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts with the decimal separator of the default locale.
#include "platform/locale_numbers.h"

#include <QLocale>

#include "numtext/number_text.h"

namespace platform {

// Passes numbers and texts between QString and the numtext functions as UTF-8 std::string, asking
// the default QLocale for its separator on each call, so that a change by QLocale::setDefault
// takes effect from the next conversion.
QString DecimalSeparator() { return QLocale().decimalPoint(); }

long double StrToFloat(const QString& text) {
  return numtext::StrToFloat(text.toStdString(), DecimalSeparator().toStdString());
}

QString FloatToStrF(long double value) {
  return QString::fromStdString(numtext::FloatToStrF(value, DecimalSeparator().toStdString()));
}

QString SignificantText(double value) {
  return QString::fromStdString(numtext::SignificantText(value, DecimalSeparator().toStdString()));
}

namespace {

// Number stays the caller's own type, so a float reaches numtext::ShortestText as a float and is
// not widened to double on the way.
template <typename Number>
QString Shortest(Number value) {
  return QString::fromStdString(numtext::ShortestText(value, DecimalSeparator().toStdString()));
}

}  // namespace

QString ShortestText(float value) { return Shortest(value); }
QString ShortestText(double value) { return Shortest(value); }
QString ShortestText(long double value) { return Shortest(value); }

QString GeneralText(double value, int digits) {
  return QString::fromStdString(
      numtext::GeneralText(value, digits, DecimalSeparator().toStdString()));
}

}  // namespace platform
