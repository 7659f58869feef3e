// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/melovir_table_columns.h"

#include <algorithm>
#include <vector>

namespace melovir::table {

namespace {

// The step number, then each quantity's components and its value or modulus.
std::vector<Column> MakeColumns() {
  // The null quantity marks the step number: ValueOf would dereference it, so callers have to
  // print this column on their own.
  std::vector<Column> columns{{"step", nullptr, -1}};
  for (const Quantity& quantity : Quantities()) {
    if (!quantity.Tabled) continue;
    for (int k = 0; k < 3; ++k) {
      const std::string_view name = quantity.Components[static_cast<std::size_t>(k)];
      // A column keeps the catalogue entry's address, so the entry has to outlive this table.
      if (!name.empty()) columns.push_back({name, &quantity, k});
    }
    if (quantity.Value != nullptr) columns.push_back({quantity.Key, &quantity, -1});
  }
  return columns;
}

const std::vector<Column>& Columns() {
  // Built on the first call and never changed, so the spans and pointers handed out stay valid.
  static const std::vector<Column> columns = MakeColumns();
  return columns;
}

}  // namespace

double Column::ValueOf(const RowState& row) const {
  if (component < 0) return quantity->Value(row);
  const Vector3 v = quantity->Vector(row);
  return component == 0 ? v.X : component == 1 ? v.Y : v.Z;
}

std::span<const Column> AllColumns() { return Columns(); }

std::span<const Column> DefaultColumns() {
  const auto end = std::ranges::find(Columns(), "a", &Column::name);
  // The + 1 takes in "a" itself: found at index 12, it would give a span of 13. The catalogue has
  // to table a quantity under that name.
  return AllColumns().first(static_cast<std::size_t>(end - Columns().begin()) + 1);
}

const Column* FindColumn(std::string_view name) {
  const auto found = std::ranges::find(Columns(), name, &Column::name);
  return found == Columns().end() ? nullptr : &*found;
}

}  // namespace melovir::table
