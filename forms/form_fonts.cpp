#include "forms/form_fonts.h"

namespace forms {

QFont SansSerifFont(int pixelSize, bool bold, bool underline) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

}  // namespace forms
