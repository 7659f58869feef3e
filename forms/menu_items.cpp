// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/menu_items.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace forms {

QMenu* InsertBarMenu(QMenuBar* bar, QAction* before, const char* name, const char* title) {
  auto* menu = new QMenu(QString::fromUtf8(title), bar);
  menu->setObjectName(QString::fromUtf8(name));
  bar->insertMenu(before, menu);
  return menu;
}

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

QAction* AddCheckItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = AddMenuItem(menu, name, caption);
  item->setCheckable(true);
  return item;
}

QMenu* AddFactorMenu(QMenu* menu, const char* name, const char* title,
                     std::span<const FactorItem> rows, std::size_t first,
                     std::vector<QAction*>& items) {
  QMenu* submenu = menu->addMenu(QString::fromUtf8(title));
  submenu->setObjectName(QString::fromUtf8(name));
  auto* choice = new QActionGroup(submenu);
  for (const FactorItem& row : rows) {
    QAction* item = AddCheckItem(submenu, row.name, row.caption);
    choice->addAction(item);
    items.push_back(item);
  }
  items[first]->setChecked(true);
  return submenu;
}

const FactorItem& ChosenFactor(std::span<const FactorItem> rows,
                               const std::vector<QAction*>& items) {
  std::size_t k = 0;
  while (k + 1 < items.size() && !items[k]->isChecked()) ++k;
  return rows[k];
}

}  // namespace forms
