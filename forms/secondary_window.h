// SPDX-License-Identifier: GPL-3.0-or-later
// What the secondary windows share: their frame, size and font, and the rich-text view of
// the two document windows with the loading of its document.
#pragma once

#include <QString>
#include <Qt>

class QMargins;
class QRect;
class QSize;
class QTextEdit;
class QWidget;

namespace forms {

// The frame of the two document windows: minimize, maximize and close buttons.
inline constexpr Qt::WindowFlags kDocumentWindowFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

// The geometry of a client area of clientSize whose frame, of these margins, is centred on
// screen.
QRect FrameCentredGeometry(const QRect& screen, const QSize& clientSize, const QMargins& frame);

// The frame margins of the first shown window that has a frame, or none.
QMargins ShownFrameMargins();

// Gives window its caption, a client size the user cannot change and the windows' font.
void SetUpWindow(QWidget* window, const QString& caption, const QSize& clientSize);

// A rich-text view at geometry in parent: word-wrapped, always with a vertical scroll bar and
// never a horizontal one; Tab moves the focus on, Enter breaks the line.
QTextEdit* CreateDocumentView(QWidget* parent, const QRect& geometry, bool readOnly);

// Loads the document file fileName (relative to the current folder) into view, as RTF or as
// plain text, with the caret and the scroll position at its start. A file that cannot be
// opened, or whose document is too long to show, is reported at once by the error report,
// and view is left empty.
void LoadDocument(QTextEdit* view, const QString& fileName);

}  // namespace forms
