// Fonts of the program's windows. The windows are laid out for an 11-pixel sans-serif
// face with Cyrillic glyphs; Liberation Sans has the metrics that fit those boxes.
#pragma once

#include <QFont>

namespace forms {

// The sans-serif face the windows use, at a character height of pixelSize pixels.
QFont SansSerifFont(int pixelSize, bool bold = false, bool underline = false);

}  // namespace forms
