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

// The frame of the windows that explain the 3D view («Графики», «Кинематика тела»): a dialog
// frame, so that the window system keeps them above the main window that owns them (on X11 a
// plain window gets no WM_TRANSIENT_FOR), with minimize, maximize and close buttons.
inline constexpr Qt::WindowFlags kViewCompanionFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

// Where a window that explains the 3D view first opens (its client geometry, with a frame of
// these margins around it): beside view (in global coordinates) within screen, on the side
// with more room, where that side has room for leastSize; otherwise over the view, against its
// corner, so that the panels beside the view stay in sight as far as the window's size allows.
// At most defaultSize and at least leastSize, as far as the screen has room.
QRect PlaceBesideOrOverView(const QRect& view, const QRect& screen, const QMargins& frame,
                            const QSize& defaultSize, const QSize& leastSize, Qt::Corner corner);

// Opens window (owned by the main window) at PlaceBesideOrOverView of viewWidget on its
// screen, with the main window's frame margins.
void PlaceByView(QWidget* window, const QWidget* viewWidget, const QSize& defaultSize,
                 const QSize& leastSize, Qt::Corner corner);

// Esc closes window (closing it only hides it).
void CloseWithEscape(QWidget* window);

// Gives window its caption, a client size the user cannot change and the windows' font.
void SetUpWindow(QWidget* window, const QString& caption, const QSize& clientSize);

// A rich-text view at geometry in parent: word-wrapped, always with a vertical scroll bar and
// never a horizontal one; Tab moves the focus on, Enter breaks the line.
QTextEdit* CreateDocumentView(QWidget* parent, const QRect& geometry, bool readOnly);

// Loads the document file fileName from the current folder (from the program's own data
// folder where the current one does not hold it) into view, as RTF or as plain text, with the
// caret and the scroll position at its start. A file that cannot be opened, or whose document
// is too long to show, is reported at once by the error report, and view is left empty.
void LoadDocument(QTextEdit* view, const QString& fileName);

}  // namespace forms
