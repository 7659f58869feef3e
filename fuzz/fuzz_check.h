// SPDX-License-Identifier: GPL-3.0-or-later
// The fuzz targets' own checks: a failed one names itself and aborts, so the fuzzer keeps
// the input.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}
