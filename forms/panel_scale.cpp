// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/panel_scale.h"

#include <QLabel>
#include <QWidget>
#include <cmath>

#include "forms/form_fonts.h"

namespace {

// A line of the windows' 11-pixel face and the room a field of 21 pixels keeps around it.
constexpr double kLinePixels = 13;
constexpr double kRowRoom = 8;
constexpr double kRowPixels = kLinePixels + kRowRoom;

int Across(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

}  // namespace

// Must run before the first Apply, while sizes and fonts are still the laid-out ones. Apply uses
// the stored pointers, so the widgets must still exist then.
TPanelScale::TPanelScale(QWidget* panel)
    : panel_(panel), width_(panel->width()), height_(panel->height()) {
  for (QWidget* widget : panel->findChildren<QWidget*>()) {
    widgets_.push_back(
        {widget, widget->geometry(), widget->font(), widget->testAttribute(Qt::WA_SetFont)});
  }
}

// At scale 2 a 21-pixel field becomes 21 * (26 + 8) / 21 = 34 pixels, not 42.
int TPanelScale::Height(int height, double scale) {
  return static_cast<int>(std::lround(height * (kLinePixels * scale + kRowRoom) / kRowPixels));
}

void TPanelScale::Apply(double scale) {
  panel_->resize(Across(width_, scale), panel_->height());
  // The panel's face grows, and with it every face taken from it.
  panel_->setFont(scale == 1 ? QFont() : forms::ScaledFont(panel_->parentWidget()->font(), scale));
  for (const LaidOut& laidOut : widgets_) {
    // Other widgets inherit the panel's face; setting a font on them would end that. Scaling
    // starts from the stored font, so repeated calls do not compound.
    if (laidOut.ownFont) {
      laidOut.widget->setFont(scale == 1 ? laidOut.font : forms::ScaledFont(laidOut.font, scale));
    }
    // Tops and heights share one factor, so rows keep their spacing: a top at 42 goes to 68 at
    // scale 2.
    const QRect& g = laidOut.geometry;
    laidOut.widget->setGeometry(scale == 1
                                    ? g
                                    : QRect(Across(g.x(), scale), Height(g.y(), scale),
                                            Across(g.width(), scale), Height(g.height(), scale)));
    auto* label = qobject_cast<QLabel*>(laidOut.widget);
    // Comes after the font and geometry, since it measures the new text and would otherwise be
    // overwritten.
    if (label != nullptr && scale != 1) label->adjustSize();
  }
}
