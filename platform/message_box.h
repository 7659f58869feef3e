// The application's title and its two kinds of message box.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// The application title: the caption of every message box of the program.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// A modal box with the application title as caption, no icon and one OK button. Timers and
// repaints go on while it is open.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

// The default report of an error nobody handled: a modal box with an error icon, the
// application title as caption, the error's own text and one OK button.
void ShowErrorReport(const QString& text, QWidget* parent = nullptr);

}  // namespace platform
