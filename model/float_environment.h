// SPDX-License-Identifier: GPL-3.0-or-later
// The floating-point environment in which the whole process computes.
#pragma once

namespace melovir {

// Clears pending exception flags, masks every floating-point exception (invalid,
// denormal, division by zero, overflow, underflow, inexact), selects rounding to nearest
// and, on x87, the 64-bit significand. Divisions by zero then give infinities and invalid
// operations NaNs, which flow on instead of failing. Call once, before any window exists.
void MaskFloatingPointExceptions();

}  // namespace melovir
