// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's own menus and their items, each with an object name by which the tests
// and the windows that share the items find it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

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

// One of the factors a submenu chooses among ("×2").
struct FactorItem {
  const char* name;
  const char* caption;
  double factor;
};
// A submenu of menu with a checkable item for each row, one of them checked at a time (the
// first-th at first; the items' group tells each choice made). items takes its items in the
// rows' order.
QMenu* AddFactorMenu(QMenu* menu, const char* name, const char* title,
                     std::span<const FactorItem> rows, std::size_t first,
                     std::vector<QAction*>& items);
// The row of the item checked among items (made by AddFactorMenu from rows).
const FactorItem& ChosenFactor(std::span<const FactorItem> rows,
                               const std::vector<QAction*>& items);

}  // namespace forms
