// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a program body run in-process, outside Qt Test: each printed as PASS or FAIL
// and counted for the exit status.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <cstdio>

namespace test_program {

struct Tally {
  int checks = 0;
  int failures = 0;
};

inline Tally& ProgramTally() {
  static Tally tally;
  return tally;
}

inline void Check(bool passed, const char* what) {
  std::printf("%s: %s\n", passed ? "PASS" : "FAIL", what);
  ++ProgramTally().checks;
  if (!passed) ++ProgramTally().failures;
}

// True, with the program told to end, once a minute has passed since the first call: the
// program has not come to what the test waits for.
inline bool TimedOut() {
  static const QDeadlineTimer deadline(60000);
  if (!deadline.hasExpired()) return false;
  QCoreApplication::exit(1);
  return true;
}

// The tally printed; the exit status of the test.
inline int Finish() {
  const Tally& tally = ProgramTally();
  std::printf("%d passed, %d failed\n", tally.checks - tally.failures, tally.failures);
  return tally.failures == 0 ? 0 : 1;
}

}  // namespace test_program
