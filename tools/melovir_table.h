// SPDX-License-Identifier: GPL-3.0-or-later
// melovir-table: the run of the window program computed without a window, as a table of
// the tracked point's time, position, velocity and acceleration and the rolling body's
// kinematics, one row per step, or the closed-form state at one given time.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace melovir::table {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitOutputFailed = 1;  // the table could not be written
inline constexpr int kExitBadUsage = 2;      // a bad option or value, or a run that never ends

// Runs the tool on its arguments (the program name left out): the table or the usage goes
// to out, messages to err. Returns the exit status.
int Run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace melovir::table
