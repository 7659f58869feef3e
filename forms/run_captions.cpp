// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/run_captions.h"

#include "platform/locale_numbers.h"

namespace forms {

namespace {

// A parameter's value as short as it reads exactly enough for a title: "30", "0,02".
QString Short(double value) { return platform::GeneralText(value, 6); }

}  // namespace

// The rules put the base circle's points at the depth of the height itself.
QString PointCaption(const melovir::MotionParameters& m) {
  if (m.PointDepth == m.ConeHeight) {
    return m.PointX == 0 ? QStringLiteral("центр основания")
                         : QStringLiteral("точка контакта на основании");
  }
  return QStringLiteral("на поверхности конуса, %1 % высоты от вершины")
      .arg(Short(static_cast<double>(melovir::Extended{m.PointDepth} * 100 / m.ConeHeight)));
}

QString RunParametersText(const melovir::MotionParameters& m) {
  return QStringLiteral(
             "H = %1, α = %2°, β = %3°, φ = %4·t + %5·t^%6, точка: %7, Длительность %8, "
             "Дельта t %9")
      .arg(Short(m.ConeHeight), Short(m.HalfAngleDeg), Short(m.SlopeDeg), Short(m.CoefA),
           Short(m.CoefB), Short(m.PowerN), PointCaption(m), Short(m.Duration), Short(m.TimeStep));
}

QString WithVariantTitle(const QString& caption, const QString& title) {
  return title.isEmpty() ? caption : QStringLiteral("%1 — %2").arg(caption, title);
}

}  // namespace forms
