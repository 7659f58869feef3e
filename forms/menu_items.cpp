// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/menu_items.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace forms {

// The bar is the menu's parent and deletes it with itself. With a null before, insertMenu appends
// the menu at the end.
QMenu* InsertBarMenu(QMenuBar* bar, QAction* before, const char* name, const char* title) {
  auto* menu = new QMenu(QString::fromUtf8(title), bar);
  menu->setObjectName(QString::fromUtf8(name));
  bar->insertMenu(before, menu);
  return menu;
}

// The menu owns the returned item. Both texts are read as UTF-8, so a caption may hold Cyrillic.
QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = menu->addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromUtf8(name));
  return item;
}

QAction* AddMenuItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& keys) {
  QAction* item = AddMenuItem(menu, name, caption);
  item->setShortcut(keys);
  return item;
}

// The item starts unchecked; a caller that wants it on must check it afterwards.
QAction* AddCheckItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = AddMenuItem(menu, name, caption);
  item->setCheckable(true);
  return item;
}

}  // namespace forms
