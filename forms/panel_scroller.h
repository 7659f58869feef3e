// SPDX-License-Identifier: GPL-3.0-or-later
// A side panel of the main window in a client area shorter than the panel's laid-out
// height: a scroll bar along the panel's right edge moves the panel up and down, and a
// control that takes the keyboard focus is brought into view. Where the panel fits, the
// scroll bar is hidden and the panel stands at the top, as tall as the client area.
#pragma once

#include <QObject>

class QScrollBar;
class QWidget;

class TPanelScroller : public QObject {
  Q_OBJECT

 public:
  // panel: a child of the client area; contentHeight: its laid-out height.
  TPanelScroller(QWidget* panel, int contentHeight, const char* scrollBarName);

  // Places the panel with its left edge at x in a client area clientHeight tall.
  void Layout(int x, int clientHeight);
  QScrollBar* ScrollBar() const { return bar_; }

 private:
  void Scrolled(int value);
  void FocusChanged(QWidget* now);

  QWidget* panel_;
  int contentHeight_;
  QScrollBar* bar_;
};
