// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/panel_scroller.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace {

// Room kept above and below a control scrolled into view; pixels.
constexpr int kFocusMargin = 4;
// One step of the scroll bar's arrows; pixels.
constexpr int kScrollStep = 20;

}  // namespace

TPanelScroller::TPanelScroller(QWidget* panel, int contentHeight, const char* scrollBarName)
    : QObject(panel),
      panel_(panel),
      contentHeight_(contentHeight),
      bar_(new QScrollBar(Qt::Vertical, panel->parentWidget())) {
  bar_->setObjectName(QString::fromUtf8(scrollBarName));
  bar_->setFocusPolicy(Qt::NoFocus);
  bar_->setSingleStep(kScrollStep);
  bar_->hide();
  connect(bar_, &QScrollBar::valueChanged, this, &TPanelScroller::Scrolled);
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget*, QWidget* now) { FocusChanged(now); });
}

void TPanelScroller::Layout(int x, int clientHeight) {
  const int hidden = std::max(0, contentHeight_ - clientHeight);
  bar_->setRange(0, hidden);
  bar_->setPageStep(std::max(1, clientHeight));
  const int width = bar_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar_);
  bar_->setGeometry(x + panel_->width() - width, 0, width, std::max(0, clientHeight));
  bar_->setVisible(hidden > 0);
  bar_->raise();
  panel_->setGeometry(x, -bar_->value(), panel_->width(), std::max(clientHeight, contentHeight_));
}

void TPanelScroller::Scrolled(int value) { panel_->move(panel_->x(), -value); }

// The least scroll that shows the whole control (its top, when it is taller than the area).
void TPanelScroller::FocusChanged(QWidget* now) {
  if (now == nullptr || !bar_->isVisible() || !panel_->isAncestorOf(now)) return;
  const int top = now->mapTo(panel_, QPoint(0, 0)).y() - kFocusMargin;
  const int bottom = top + now->height() + 2 * kFocusMargin;
  int value = bar_->value();
  value = std::max(value, bottom - bar_->pageStep());
  value = std::min(value, top);
  bar_->setValue(value);
}
