// SPDX-License-Identifier: GPL-3.0-or-later
// A vector of the world frame and the few operations the pose and the kinematics need.
#pragma once

#include <cmath>

namespace melovir {

template <typename Number>
struct BasicVector3 {
  Number X = 0, Y = 0, Z = 0;
};

template <typename Number>
BasicVector3<Number> operator+(const BasicVector3<Number>& p, const BasicVector3<Number>& q) {
  return {p.X + q.X, p.Y + q.Y, p.Z + q.Z};
}
template <typename Number>
BasicVector3<Number> operator-(const BasicVector3<Number>& p, const BasicVector3<Number>& q) {
  return {p.X - q.X, p.Y - q.Y, p.Z - q.Z};
}
template <typename Number>
BasicVector3<Number> operator*(Number s, const BasicVector3<Number>& p) {
  return {s * p.X, s * p.Y, s * p.Z};
}
template <typename Number>
Number Dot(const BasicVector3<Number>& p, const BasicVector3<Number>& q) {
  return p.X * q.X + p.Y * q.Y + p.Z * q.Z;
}
template <typename Number>
BasicVector3<Number> Cross(const BasicVector3<Number>& p, const BasicVector3<Number>& q) {
  return {p.Y * q.Z - p.Z * q.Y, p.Z * q.X - p.X * q.Z, p.X * q.Y - p.Y * q.X};
}
template <typename Number>
Number Norm(const BasicVector3<Number>& p) {
  return std::sqrt(Dot(p, p));
}

// The stored width of the results.
using Vector3 = BasicVector3<double>;

}  // namespace melovir
