// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/float_environment.h"

#include <cfenv>

#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
#include <fpu_control.h>
#endif

namespace melovir {

void MaskFloatingPointExceptions() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
#if defined(__GLIBC__)
  fedisableexcept(FE_ALL_EXCEPT);
#endif
#if defined(__GLIBC__) && (defined(__x86_64__) || defined(__i386__))
  // x87: all six exceptions masked, 64-bit significand, round to nearest.
  fpu_control_t word = _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM |
                       _FPU_MASK_PM | _FPU_EXTENDED | _FPU_RC_NEAREST;
  // Rounding by adding 1.5 * 2^63 in ReduceShort and Exp relies on this significand width and
  // rounding mode.
  _FPU_SETCW(word);
#endif
}

}  // namespace melovir
