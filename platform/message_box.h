// SPDX-License-Identifier: GPL-3.0-or-later
// The application's title and its two kinds of message box.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Object names of the two boxes, so that a caller (or a test) can find an open one among
// QApplication::topLevelWidgets().
inline constexpr char kMessageBoxName[] = "MessageBox";
inline constexpr char kErrorReportName[] = "ErrorReport";

// The application title: the caption of every message box of the program. Until it is
// set, the application's name (by default the program file's name) stands in for it.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// A modal box with the application title as caption, no icon and one OK button. It runs a
// nested event loop, so timers and repaints go on while it is open.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

// The default report of an error nobody handled: a modal box with an error icon, the
// application title as caption, the error's own text and one OK button. A full stop is
// added to a text that does not already end a sentence. Runs a nested event loop too.
void ShowErrorReport(const QString& text, QWidget* parent = nullptr);

// The text ShowErrorReport shows for an error's own text.
QString ErrorReportText(const QString& errorText);

}  // namespace platform
