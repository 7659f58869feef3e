// The rich-text view of the two document windows, and the loading of its document.
#pragma once

#include <QString>

class QRect;
class QTextEdit;
class QWidget;

namespace forms {

// A rich-text view at geometry in parent: word-wrapped, always with a vertical scroll bar and
// never a horizontal one; Tab moves the focus on, Enter breaks the line.
QTextEdit* CreateDocumentView(QWidget* parent, const QRect& geometry, bool readOnly);

// Loads the document file fileName (relative to the current folder) into view, as RTF or as
// plain text, with the caret and the scroll position at its start. A file that cannot be
// opened is reported at once by the error report, and view is left empty.
void LoadDocument(QTextEdit* view, const QString& fileName);

}  // namespace forms
