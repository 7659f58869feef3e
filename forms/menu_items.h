// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own menus and their items, each with an object name by which the tests
// and the windows that share the items find it.
#pragma once

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;

namespace forms {

// A menu with title put into bar before the menu whose action is before.
QMenu* InsertBarMenu(QMenuBar* bar, QAction* before, const char* name, const char* title);
// An item at the end of menu.
QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption);
// An item with a shortcut.
QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys);
// A checkable item.
QAction* AddCheckItem(QMenu* menu, const char* name, const char* caption);

}  // namespace forms
