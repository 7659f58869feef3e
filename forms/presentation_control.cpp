// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/presentation_control.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "forms/menu_items.h"

namespace {

// The factors of «Крупный текст», ×1,5 chosen at first.
const forms::FactorItem kFactors[] = {
    {"LargeTextNormalItem", "×1", 1},
    {"LargeTextHalfAgainItem", "×1,5", 1.5},
    {"LargeTextDoubleItem", "×2", 2},
};
constexpr std::size_t kFirstFactor = 1;
// The screen height the window is laid out for (1024 × 768), and the windows' face, pixels.
constexpr double kLaidOutScreenHeight = 768;
constexpr double kFacePixels = 11;

}  // namespace

TPresentationControl::TPresentationControl(QMainWindow* window, QAction* before)
    : QObject(window), window_(window) {
  Menu = forms::InsertBarMenu(window->menuBar(), before, "ViewMenu", "В&ид");
  FullScreenItem = forms::AddMenuItem(Menu, "FullScreenItem", "Во весь экран", Qt::Key_F11);
  FullScreenItem->setCheckable(true);
  LargeTextMenu = forms::AddFactorMenu(Menu, "LargeTextMenu", "Крупный текст", kFactors,
                                       kFirstFactor, LargeTextItems);
  LeaveFullScreenAction = new QAction(window);
  LeaveFullScreenAction->setObjectName(QStringLiteral("LeaveFullScreenAction"));
  LeaveFullScreenAction->setShortcut(Qt::Key_Escape);
  // Disabled outside full screen, so Esc stays free for other uses in the window until eventFilter
  // enables it.
  LeaveFullScreenAction->setEnabled(false);
  // The action sits in no menu, so its shortcut works only because the window itself holds it.
  window->addAction(LeaveFullScreenAction);
  connect(FullScreenItem, &QAction::toggled, this, &TPresentationControl::FullScreenItemToggled);
  // Unchecking the item sends Esc down the same path as F11 and the menu.
  connect(LeaveFullScreenAction, &QAction::triggered, FullScreenItem,
          [this] { FullScreenItem->setChecked(false); });
  connect(LargeTextItems.front()->actionGroup(), &QActionGroup::triggered, this,
          &TPresentationControl::TextScaleChanged);
  window->installEventFilter(this);
}

double TPresentationControl::LargeTextFactor() const {
  return forms::ChosenFactor(kFactors, LargeTextItems).factor;
}

double TPresentationControl::TextScale() const {
  // In a window the chosen factor has no effect.
  if (!window_->isFullScreen()) return 1;
  return TextScaleFor(LargeTextFactor(), window_->screen()->size());
}

double TPresentationControl::TextScaleFor(double factor, QSize screen) {
  // A screen lower than 768 pixels counts as share 1, so text is never shrunk.
  const double share = std::max(1.0, screen.height() / kLaidOutScreenHeight);
  // Rounds the face up to whole pixels: factor 1.5 on a 1080-pixel-high screen gives 11 × 1.5 ×
  // 1.40625 ≈ 23.2, so 24 pixels and a scale of 24/11 ≈ 2.18. The 1e-9 keeps floating-point error
  // just above a whole number from adding a pixel.
  return std::ceil(kFacePixels * factor * share - 1e-9) / kFacePixels;
}

// The window's state is set here; the item follows it there, whoever changed it.
void TPresentationControl::FullScreenItemToggled(bool checked) {
  // Ends the loop: setChecked in eventFilter lands here again with the state already matching.
  if (checked == window_->isFullScreen()) return;
  // Only the full-screen flag changes, so a maximized window is maximized again afterwards.
  window_->setWindowState(checked ? window_->windowState() | Qt::WindowFullScreen
                                  : window_->windowState() & ~Qt::WindowFullScreen);
}

bool TPresentationControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::WindowStateChange) {
    const bool full = window_->isFullScreen();
    FullScreenItem->setChecked(full);
    LeaveFullScreenAction->setEnabled(full);
    // Sent on every state change, minimizing included, so the scale may be unchanged.
    emit TextScaleChanged();
  }
  return QObject::eventFilter(watched, event);
}
