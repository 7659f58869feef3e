// SPDX-License-Identifier: GPL-3.0-or-later
// The tracked point's motion in the default run, worked out apart from the model's code, in
// doubles, as a textbook writes it: the cone-frame point (x, 0, -d) turned by fi about the
// moving cone's axis, tilted by theta, lifted to the common apex and turned by psi about the
// vertical; its velocity omega x r and acceleration epsilon x r + omega x (omega x r) of the
// rigid body, with omega = psi' e_z + fi' k and epsilon = psi'' e_z + fi'' k + psi' fi' e_z x k.
// The window's texts are checked against it within the rounding of what they show.
#pragma once

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>

#include "model/motion_model.h"
#include "platform/locale_numbers.h"

namespace reference {

using Vec = std::array<double, 3>;

inline Vec Minus(const Vec& a, const Vec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec Plus(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec Times(double s, const Vec& a) { return {s * a[0], s * a[1], s * a[2]}; }
inline Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Norm(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

struct State {
  Vec position, velocity, acceleration;  // world frame, model units
  Vec omega, epsilon;                    // the body's angular velocity and acceleration
};

// The default run (H 30, alpha 20°, beta 50°, fi = t + 3 t^2) with its default point, the
// base-rim contact point, at time t > 0.
inline State DefaultRunAt(double t) {
  const double pi = std::acos(-1.0);
  const double alpha = 20 * pi / 180, beta = 50 * pi / 180, theta = 60 * pi / 180;
  const double height = 30, x = std::tan(alpha) * height, d = height;
  const double apexHeight = height / std::cos(alpha) * std::sin(beta);
  const double fi = t + 3 * t * t, fiDot = 1 + 6 * t, fiDDot = 6;
  const double ratio = std::sin(alpha) / std::cos(beta);
  const double psi = ratio * fi, psiDot = ratio * fiDot, psiDDot = ratio * fiDDot;

  // Position: spin, tilt and lift, precession.
  const double a = x * std::cos(fi), b = x * std::sin(fi);
  const double x1 = a * std::cos(theta) - d * std::sin(theta);
  const double z1 = apexHeight - a * std::sin(theta) - d * std::cos(theta);
  const Vec position{x1 * std::cos(psi) - b * std::sin(psi), x1 * std::sin(psi) + b * std::cos(psi),
                     z1};

  // The rigid body about the apex.
  const Vec ez{0, 0, 1};
  const Vec k{std::sin(theta) * std::cos(psi), std::sin(theta) * std::sin(psi), std::cos(theta)};
  const Vec omega = Plus(Times(psiDot, ez), Times(fiDot, k));
  const Vec epsilon =
      Plus(Plus(Times(psiDDot, ez), Times(fiDDot, k)), Times(psiDot * fiDot, Cross(ez, k)));
  const Vec r = Minus(position, {0, 0, apexHeight});
  const Vec velocity = Cross(omega, r);
  const Vec acceleration = Plus(Cross(epsilon, r), Cross(omega, velocity));
  return {position, velocity, acceleration, omega, epsilon};
}

// Whether a field's text in the results panel's form (6 significant digits, at most 4
// decimals), read under the locale's rule, shows value: within half a unit of its last
// digit, with a little room, a share of the value, for the model's float32 lengths.
inline bool Shows(const QString& text, double value, double room = 1e-6) {
  const double shown = static_cast<double>(platform::StrToFloat(text));
  const double digits = shown == 0 ? 0 : std::floor(std::log10(std::abs(shown)));
  const double unit = std::max(1e-4, std::pow(10.0, digits - 5));
  return std::abs(shown - value) <= 0.5 * unit + room * std::abs(value);
}

// Whether a trajectory entry (scene units, float32) is the point at position (model units).
inline bool EntryIsAt(const melovir::TPoint3& entry, const Vec& position) {
  constexpr double kScale = 60;
  return std::abs(entry.X - position[0] / kScale) < 1e-6 &&
         std::abs(entry.Y - position[1] / kScale) < 1e-6 &&
         std::abs(entry.Z - position[2] / kScale) < 1e-6;
}

}  // namespace reference
