// SPDX-License-Identifier: GPL-3.0-or-later
// The relative luminance of a colour and the contrast ratio of two, as WCAG defines them.
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace contrast {

inline double Luminance(const QColor& c) {
  const auto linear = [](double v) {
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

inline double Ratio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace contrast
