// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of quantities: one entry per quantity, each named once, a vector's modulus the
// length of its components, and each read from the state it is given.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "model/body_kinematics.h"
#include "model/quantities.h"

namespace melovir {
namespace {

TEST(Quantities, EachNameIsTakenOnce) {
  std::set<std::string_view> names;
  for (const Quantity& q : Quantities()) {
    for (const std::string_view name : {q.Key, q.Components[0], q.Components[1], q.Components[2]}) {
      if (!name.empty()) {
        EXPECT_TRUE(names.insert(name).second) << name;
      }
    }
    EXPECT_FALSE(q.Name.empty());
    EXPECT_FALSE(q.PlainName.empty());
    EXPECT_FALSE(q.Symbol.empty());
    EXPECT_FALSE(q.Unit.empty());
    EXPECT_TRUE(q.Value != nullptr || q.Vector != nullptr) << q.Name;
    if (!q.Key.empty()) {
      EXPECT_EQ(FindQuantity(q.Key), &q);
    }
  }
  EXPECT_EQ(FindQuantity(""), nullptr);
  EXPECT_EQ(FindQuantity("vx"), nullptr);
  EXPECT_EQ(FindQuantity("speed"), nullptr);
}

// Over a few states of a run with an off-rim point, each vector's modulus is the length of
// its components, and the parts of a vector add up to it: a = ar + ao, omega = we + wr,
// epsilon = e1 + e2.
TEST(Quantities, VectorsAgreeWithTheirModuliAndParts) {
  MotionModel m;
  SetDefaults(m);
  PlaceSurfacePoint(m, 70);
  for (const double t : {0.3, 1.1, 2.9}) {
    const MotionState state = MotionAt(m, t);
    const BodyKinematics body = CalcBodyKinematics(m, state.Values);
    const QuantitySource source{m, state, body};
    for (const Quantity& q : Quantities()) {
      if (q.Vector == nullptr || q.Value == nullptr) continue;
      const double modulus = q.Value(source);
      EXPECT_NEAR(Norm(q.Vector(source)), modulus, 1e-12 * (1 + modulus)) << q.PlainName;
    }
    const auto vector = [&](const char* key) { return FindQuantity(key)->Vector(source); };
    const auto expectSum = [](const Vector3& whole, const Vector3& a, const Vector3& b) {
      EXPECT_NEAR(Norm(whole - (a + b)), 0, 1e-9 * (1 + Norm(whole)));
    };
    expectSum(vector("a"), vector("ar"), vector("ao"));
    expectSum(vector("w"), vector("we"), vector("wr"));
    expectSum(vector("e"), vector("e1"), vector("e2"));
    EXPECT_EQ(FindQuantity("t")->Value(source), t);
  }
}

}  // namespace
}  // namespace melovir
