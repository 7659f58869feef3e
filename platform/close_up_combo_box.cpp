// SPDX-License-Identifier: GPL-3.0-or-later
// A selection-only combo box with a signal for the closing of its list.
#include "platform/close_up_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace platform {

TCloseUpComboBox::TCloseUpComboBox(QWidget* parent) : QComboBox(parent) {}

// The list lives in a pop-up window of its own around the view.
bool TCloseUpComboBox::isListOpen() const {
  const QWidget* list = view()->window();
  return list != window() && list->isVisible();
}

// The view may have been replaced since the last opening, so it is watched anew each time.
void TCloseUpComboBox::showPopup() {
  view()->installEventFilter(this);
  QComboBox::showPopup();
}

void TCloseUpComboBox::hidePopup() {
  const bool wasOpen = isListOpen();
  QComboBox::hidePopup();
  if (wasOpen && !isListOpen()) emit closedUp();
}

// Alt+Up closes the open list, as Alt+Down and F4 already do.
bool TCloseUpComboBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view() && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up && (key->modifiers() & Qt::AltModifier)) {
      hidePopup();
      return true;
    }
  }
  return QComboBox::eventFilter(watched, event);
}

}  // namespace platform
