// SPDX-License-Identifier: GPL-3.0-or-later
// The variant reader on any bytes: a file is a variant or one error with a reason in both
// languages; a variant written and read again is the same run (the same values of the window's
// and the table's models bit for bit, the same point, moments and title), and so is the
// window's state it opens to, saved and read again.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "variant/variant.h"

namespace {

using melovir::variant::Variant;

// The parameters, geometry and point of two models, compared whole.
bool SameParameters(const melovir::MotionParameters& a, const melovir::MotionParameters& b) {
  return a == b;
}

void CheckSameVariant(const Variant& a, const Variant& b) {
  Check(melovir::variant::VariantText(a) == melovir::variant::VariantText(b),
        "the values read back otherwise");
  Check(SameParameters(melovir::variant::WindowModel(a), melovir::variant::WindowModel(b)),
        "the window's model read back otherwise");
  Check(SameParameters(melovir::variant::TableModel(a), melovir::variant::TableModel(b)),
        "the table's model read back otherwise");
  Check(a.Point == b.Point && a.At == b.At && a.Title == b.Title && a.RimAngle == b.RimAngle,
        "the point, moments or title read back otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace variant = melovir::variant;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Variant v;
  try {
    v = variant::ReadVariantText("fuzz.melovir", bytes);
  } catch (const variant::VariantError& error) {
    Check(!error.Reason().English.empty() && !error.Reason().Russian.empty(), "an empty reason");
    Check(error.Where().File == "fuzz.melovir", "an error elsewhere than in the file");
    return 0;
  }
  CheckSameVariant(v, variant::ReadVariantText("fuzz.melovir", variant::VariantText(v)));

  const variant::WindowVariant window = variant::ForWindow(v);
  std::string saved;
  try {
    saved = variant::SaveVariantText(window.Model, window.Point, window.Percent, window.Moment,
                                     window.Title);
  } catch (const variant::VariantError&) {
    return 0;  // a state no variant holds, such as a disc's height 0 without its radius
  }
  Check(SameParameters(variant::WindowModel(variant::ReadVariantText("saved.melovir", saved)),
                       window.Model),
        "the window's state saved and read back otherwise");
  return 0;
}
