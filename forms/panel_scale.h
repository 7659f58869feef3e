// SPDX-License-Identifier: GPL-3.0-or-later
// A panel of the main window at a text scale: its own width and every control's place and size
// across, and every font, are the laid-out ones times the scale; down, each row grows as the
// line of text it holds does and keeps the laid-out room around it (a field of 21 pixels
// holds a line of the 11-pixel face, 13 pixels, with 8 to spare). Labels fit their larger
// text. At the scale 1 everything is as laid out again.
#pragma once

#include <QFont>
#include <QRect>
#include <vector>

class QWidget;

class TPanelScale {
 public:
  // Takes the panel's laid-out state: its width, and the place, size and font of each
  // widget inside it.
  explicit TPanelScale(QWidget* panel);

  void Apply(double scale);
  // The panel's laid-out height at the scale.
  int PanelHeight(double scale) const { return Height(height_, scale); }
  // The height of something laid out height pixels high, at the scale.
  static int Height(int height, double scale);

 private:
  struct LaidOut {
    QWidget* widget;
    QRect geometry;
    QFont font;
    bool ownFont;  // set on the widget itself, not taken from its parent
  };
  QWidget* panel_;
  int width_;
  int height_;
  std::vector<LaidOut> widgets_;
};
