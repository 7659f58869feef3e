// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts of the program's windows. The windows are laid out for an 11-pixel sans-serif
// face with Cyrillic glyphs; Liberation Sans has the metrics that fit those boxes.
#pragma once

#include <QFont>

namespace forms {

// The sans-serif face the windows use, at a character height of pixelSize pixels. Where
// Liberation Sans is missing, Tahoma, the face of the document windows and their texts.
QFont SansSerifFont(int pixelSize, bool bold = false, bool underline = false);

// One family for all text: the windows' face becomes the face of what the toolkit shows on
// its own (menus, message boxes, context menus, standard dialogs) and stands in for the
// faces the layout and the documents name ("Tahoma", "MS Sans Serif") where the system
// lacks them; documents keep their own sizes and styles. Called before any window exists.
void UseWindowFaceEverywhere();

}  // namespace forms
