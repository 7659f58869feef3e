// SPDX-License-Identifier: GPL-3.0-or-later
// A group box drawn with its caption on the top line of its frame.
#pragma once

#include <QProxyStyle>

namespace platform {

// Draws a group box as the window system does: an etched frame whose top line runs through
// the middle of the caption, the caption indented from the left edge with the line broken
// around it. Controls placed at a top of about one caption height sit clear inside. Set it
// on each group box (a widget's style does not pass to its children); everything else is
// left to the style it wraps, a fresh instance of the application's style.
class TGroupBoxStyle : public QProxyStyle {
  Q_OBJECT

 public:
  explicit TGroupBoxStyle(QObject* parent = nullptr);

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget) const override;
  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override;
};

}  // namespace platform
