// SPDX-License-Identifier: GPL-3.0-or-later
// Elementary functions of the model in extended precision, with the argument reduction
// that the model relies on for speed and for the same digits on every platform.
#pragma once

#include "model/motion_model.h"

namespace melovir {

struct SineCosine {
  Extended sin, cos;
};

// sin and cos of one angle in radians.
SineCosine SinCos(Extended x);

// tan of an angle in radians.
Extended Tan(Extended x);

// e^y.
Extended Exp(Extended y);

}  // namespace melovir
