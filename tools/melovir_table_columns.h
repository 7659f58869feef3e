// The columns that melovir-table can print: the tracked point's motion, the run values of
// the spin law and the precession, and the rolling body's own kinematics.
#pragma once

#include <span>
#include <string_view>

#include "model/body_kinematics.h"
#include "model/motion_model.h"

namespace melovir::table {

// What one row is made from: the model's parameters, the state after a step (or at a
// given time) and, when a column needs them, the body kinematics of that state.
struct RowState {
  const MotionModel& model;
  const MotionState& state;
  const BodyKinematics& kinematics;
};

struct Column {
  std::string_view name;
  // The column's value; none for the step number, which is a count, not a value.
  double (*value)(const RowState&);
  bool needsKinematics;  // whether value reads the body kinematics
};

// Every column, in the order of "--columns all".
std::span<const Column> AllColumns();
// The columns printed when --columns is not given.
std::span<const Column> DefaultColumns();
// The column of that name, or nullptr.
const Column* FindColumn(std::string_view name);

}  // namespace melovir::table
