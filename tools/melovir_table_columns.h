// SPDX-License-Identifier: GPL-3.0-or-later
// The columns that melovir-table can print: the step number, then each quantity of the
// catalogue (model/quantities.h) that the table prints, a vector as its x, y and z and its
// modulus.
#pragma once

#include <span>
#include <string_view>

#include "model/quantities.h"

namespace melovir::table {

// What one row is made from: the model's parameters, the state after a step (or at a
// given time) and, when a column needs them, the body kinematics of that state.
using RowState = QuantitySource;

struct Column {
  std::string_view name;
  // The quantity shown; none for the step number, which is a count, not a value.
  const Quantity* quantity;
  int component;  // 0, 1, 2: x, y, z of a vector; -1: the value or the modulus

  bool needsKinematics() const { return quantity != nullptr && quantity->NeedsKinematics; }
  double ValueOf(const RowState& row) const;
};

// Every column, in the order of "--columns all".
std::span<const Column> AllColumns();
// The columns printed when --columns is not given: step, t, x .. z, vx .. v, ax .. a.
std::span<const Column> DefaultColumns();
// The column of that name, or nullptr.
const Column* FindColumn(std::string_view name);

}  // namespace melovir::table
