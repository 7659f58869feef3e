// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/group_box_style.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

namespace platform {
namespace {

// The caption starts this far from the box's left edge; the frame line stops this far
// short of it on either side.
constexpr int kCaptionLeft = 8;
constexpr int kCaptionGap = 2;
// The etched frame: a shadow line and a light line.
constexpr int kFrameWidth = 2;

}  // namespace

// The wrapped style is a new instance made by name, because QProxyStyle takes ownership of the
// style it is given and the application's own must stay with the application.
TGroupBoxStyle::TGroupBoxStyle(QObject* parent)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {
  setParent(parent);
}

QRect TGroupBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl subControl, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    return QProxyStyle::subControlRect(control, option, subControl, widget);
  }
  const int captionHeight = box->fontMetrics.height();
  // Half a caption height down, the top line crosses the middle of the text: a caption 16 pixels
  // high puts it at 8.
  const QRect frame = box->rect.adjusted(0, captionHeight / 2, 0, 0);
  switch (subControl) {
    case SC_GroupBoxFrame:
      return frame;
    case SC_GroupBoxLabel:
      return {kCaptionLeft, 0, box->fontMetrics.horizontalAdvance(box->text), captionHeight};
    case SC_GroupBoxContents:
      // The contents start below the whole caption, not just below the frame line, and keep clear
      // of the frame on the other three sides.
      return box->rect.adjusted(kFrameWidth, captionHeight, -kFrameWidth, -kFrameWidth);
    default:
      return QProxyStyle::subControlRect(control, option, subControl, widget);
  }
}

void TGroupBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
  const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
  if (control != CC_GroupBox || box == nullptr) {
    QProxyStyle::drawComplexControl(control, option, painter, widget);
    return;
  }
  const QRect caption = subControlRect(control, option, SC_GroupBoxLabel, widget);
  QRegion frameArea(box->rect);
  // The caption's place, widened by the gap, is cut out of the clip: a caption 50 pixels wide
  // covers x = 8 to 57, so the line breaks from 6 to 59. An empty caption leaves the line whole.
  if (!box->text.isEmpty()) frameArea -= caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0);
  painter->save();
  painter->setClipRegion(frameArea);
  qDrawShadeRect(painter, subControlRect(control, option, SC_GroupBoxFrame, widget), box->palette,
                 true, 1, 0);
  // The clip must go before the text is drawn, as it shuts out the caption's own place.
  painter->restore();
  proxy()->drawItemText(painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                        box->palette, box->state & State_Enabled, box->text, QPalette::WindowText);
}

}  // namespace platform
