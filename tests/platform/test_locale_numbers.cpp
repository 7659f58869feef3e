// SPDX-License-Identifier: GPL-3.0-or-later
// Number texts in the default locale: the separator comes from QLocale, and texts and
// numbers convert with it (the rules themselves are those of numtext).
#include <QApplication>
#include <QLocale>
#include <QTest>
#include <cmath>
#include <limits>
#include <optional>

#include "numtext/number_text.h"
#include "platform/locale_numbers.h"

// Checks that the decimal separator, the reading of numbers and their writing follow the default
// QLocale. The platform functions take no locale argument, so a test sets the default first and
// calls them afterwards. That default is shared by the whole process: it is set to Russian before
// each row and put back to the system's after it. This declaration lets a data column hold an
// optional number, where an empty one stands for an expected conversion error.
Q_DECLARE_METATYPE(std::optional<long double>)

class TestLocaleNumbers : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void separatorFollowsTheDefaultLocale_data();
  void separatorFollowsTheDefaultLocale();
  void textsReadWithTheLocaleSeparator_data();
  void textsReadWithTheLocaleSeparator();
  void conversionErrorQuotesTheTextAsTyped();
  void numbersWriteWithTheLocaleSeparator_data();
  void numbersWriteWithTheLocaleSeparator();
};

// The program's texts assume a Russian locale; rows that need another pin it themselves.
void TestLocaleNumbers::init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

void TestLocaleNumbers::cleanup() {
  QLocale::setDefault(QLocale::system());
  QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestLocaleNumbers::separatorFollowsTheDefaultLocale_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("separator");
  QTest::newRow("russian-comma") << "ru_RU"
                                 << ",";
  QTest::newRow("english-point") << "en_US"
                                 << ".";
  QTest::newRow("german-comma") << "de_DE"
                                << ",";
}

void TestLocaleNumbers::separatorFollowsTheDefaultLocale() {
  QFETCH(QString, locale);
  QFETCH(QString, separator);
  // Replaces the Russian default from init, and has to come before the call, which has no other
  // way to learn the row's locale.
  QLocale::setDefault(QLocale(locale));
  QCOMPARE(platform::DecimalSeparator(), separator);
}

void TestLocaleNumbers::textsReadWithTheLocaleSeparator_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("text");
  QTest::addColumn<std::optional<long double>>("value");
  QTest::newRow("russian-comma") << "ru_RU"
                                 << "10,8" << std::optional(10.8L);
  // The other locale's separator is refused, neither accepted as a decimal point nor skipped as a
  // grouping mark.
  QTest::newRow("russian-point-is-an-error") << "ru_RU"
                                             << "10.8" << std::optional<long double>();
  // A separator without digits reads as 0, while the empty text in the last row is an error.
  QTest::newRow("russian-lone-comma-is-zero") << "ru_RU"
                                              << "," << std::optional(0.0L);
  QTest::newRow("english-point") << "en_US"
                                 << "0.02" << std::optional(0.02L);
  QTest::newRow("english-comma-is-an-error") << "en_US"
                                             << "10,8" << std::optional<long double>();
  QTest::newRow("empty-is-an-error") << "ru_RU"
                                     << "" << std::optional<long double>();
}

void TestLocaleNumbers::textsReadWithTheLocaleSeparator() {
  QFETCH(QString, locale);
  QFETCH(QString, text);
  QFETCH(std::optional<long double>, value);
  QLocale::setDefault(QLocale(locale));
  // An empty optional must not be dereferenced, so the error rows end inside this branch.
  if (!value) {
    QVERIFY_THROWS_EXCEPTION(numtext::ConversionError, platform::StrToFloat(text));
    return;
  }
  // Compared exactly, with no tolerance: "10,8" has to give the very long double that the literal
  // 10.8L gives.
  QVERIFY(platform::StrToFloat(text) == *value);
}

// The message names the text as the user typed it, Cyrillic included.
void TestLocaleNumbers::conversionErrorQuotesTheTextAsTyped() {
  try {
    platform::StrToFloat(QStringLiteral("два"));
    // Reached only when the call above returns normally; the number it would return is of no
    // interest here.
    QFAIL("no error for a text that is not a number");
  } catch (const numtext::ConversionError& error) {
    // The exception carries bytes, which are decoded as UTF-8; in another encoding the Cyrillic
    // word would not match.
    QCOMPARE(QString::fromUtf8(error.what()),
             QStringLiteral("'два' is not a valid floating point value"));
  }
}

void TestLocaleNumbers::numbersWriteWithTheLocaleSeparator_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<long double>("value");
  QTest::addColumn<QString>("text");
  // Fixed notation keeps four decimals, so 10.8 is padded to 10,8000.
  QTest::newRow("russian-fixed") << "ru_RU" << 10.8L << "10,8000";
  // 1234567 is 1.234567 times ten to the sixth; the mantissa is rounded to six significant digits,
  // 1,23457, and the exponent is written with four digits, 0006.
  QTest::newRow("russian-scientific") << "ru_RU" << 1234567.0L << "1,23457E0006";
  QTest::newRow("english-fixed") << "en_US" << 0.02L << "0.0200";
  // Not a number is written as a word, so the locale's separator plays no part.
  QTest::newRow("not-a-number") << "ru_RU" << std::numeric_limits<long double>::quiet_NaN()
                                << "NAN";
}

void TestLocaleNumbers::numbersWriteWithTheLocaleSeparator() {
  QFETCH(QString, locale);
  QFETCH(long double, value);
  QFETCH(QString, text);
  QLocale::setDefault(QLocale(locale));
  QCOMPARE(platform::FloatToStrF(value), text);
}

QTEST_MAIN(TestLocaleNumbers)
#include "test_locale_numbers.moc"
