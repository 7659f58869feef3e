// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of a program body run in-process, outside Qt Test: each printed as PASS or FAIL
// and counted for the exit status.
#pragma once

#include <cstdio>

namespace test_program {

class Checks {
 public:
  void Check(bool passed, const char* what) {
    std::printf("%s: %s\n", passed ? "PASS" : "FAIL", what);
    ++checks_;
    if (!passed) ++failures_;
  }
  // The tally printed; the exit status of the test.
  int Finish() const {
    std::printf("%d passed, %d failed\n", checks_ - failures_, failures_);
    return failures_ == 0 ? 0 : 1;
  }

 private:
  int checks_ = 0;
  int failures_ = 0;
};

}  // namespace test_program
