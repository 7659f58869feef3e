// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue of the quantities the program shows: the tracked point's motion, the spin law
// and the precession, and the rolling body's own kinematics, each with its name, symbol, unit
// and the way it is read from a state. melovir-table's columns, the window "Кинематика тела"
// and the plots take theirs from it.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "model/body_kinematics.h"
#include "model/motion_model.h"

namespace melovir {

// What a quantity is read from: the run's parameters, a state of the run (as MotionAt gives
// it) and, for a quantity that needs them, the body kinematics of that state.
struct QuantitySource {
  const MotionParameters& parameters;
  const MotionState& state;
  const BodyKinematics& kinematics;
};

// A quantity: a vector, with its components and its modulus, or a scalar. Texts are UTF-8;
// Name and Symbol are rich text (real subscripts), PlainName the same as plain text. Units: L
// of length, T of time, рад of angle.
struct Quantity {
  std::string_view Key;                        // melovir-table's name of its value or modulus
  std::array<std::string_view, 3> Components;  // the names of a vector's x, y, z columns
  std::string_view Name;                       // "Скорость точки v"
  std::string_view PlainName;                  // as read out and copied
  std::string_view Symbol;                     // as the plots name it: "|v|", "a<sub>τ</sub>"
  std::string_view Unit;                       // "L/T"
  Vector3 (*Vector)(const QuantitySource&);    // a vector's value; none for a scalar
  double (*Value)(const QuantitySource&);      // a scalar's value or a vector's modulus; none
                                               // for a vector without one (the coordinates)
  bool NeedsKinematics;                        // whether it reads the body kinematics
  bool Tabled;                                 // whether melovir-table prints it
};

// Every quantity, in the order of melovir-table's "--columns all" (step, a count, first).
std::span<const Quantity> Quantities();
// The quantity whose value or modulus is named key, or nullptr.
const Quantity* FindQuantity(std::string_view key);

}  // namespace melovir
