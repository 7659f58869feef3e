// SPDX-License-Identifier: GPL-3.0-or-later
// The result fields of the main window paint every pixel of their own rectangle: first a
// copy of what the window and the panels draw behind them, made once, then the field.
// A new text then repaints that one field, and not the panels and group boxes under it.
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <cmath>
#include <vector>

#include "forms/Unit1.h"

namespace {

// Watches one field: paints the copied background before the field paints itself, and
// drops the copy when something it depends on changes.
class TCachedBackground : public QObject {
 public:
  explicit TCachedBackground(QLineEdit* field) : QObject(field), field_(field) {
    field->setAttribute(Qt::WA_OpaquePaintEvent);
    field->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Paint:
        PaintBackground();
        break;
      case QEvent::Resize:
      case QEvent::Move:
      case QEvent::ParentChange:
      case QEvent::PaletteChange:
      case QEvent::StyleChange:
      case QEvent::ActivationChange:
      case QEvent::EnabledChange:
        background_ = QPixmap();
        break;
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // What the window and each parent down to the field's own draw around the field's
  // rectangle, every one without its children, as the screen shows it with no field. The
  // copy starts at a whole device pixel at or above and left of the field, shift device
  // pixels away from the field's corner, and reaches a pixel past each edge: at a
  // fractional scale factor the field's corner falls inside a device pixel, and every
  // pixel the field paints is then covered, pixel for pixel as the screen has it.
  QPixmap RenderBackground(QPointF shift) const {
    std::vector<QWidget*> behind;
    for (QWidget* widget = field_->parentWidget(); widget != nullptr;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
      behind.insert(behind.begin(), widget);
    }
    const qreal ratio = field_->devicePixelRatioF();
    const QSizeF extent = QSizeF(field_->size()) * ratio;
    QPixmap picture(static_cast<int>(std::ceil(shift.x() + extent.width())) + 1,
                    static_cast<int>(std::ceil(shift.y() + extent.height())) + 1);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.translate(shift / ratio);
    for (QWidget* widget : behind) {
      const QRect rectangle(field_->mapTo(widget, QPoint(0, 0)), field_->size());
      const QRegion region = QRegion(rectangle.adjusted(-1, -1, 1, 1)) & widget->rect();
      widget->render(&painter, region.boundingRect().topLeft() - rectangle.topLeft(), region,
                     widget->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    return picture;
  }

  void PaintBackground() {
    QPainter painter(field_);
    // Where the field's corner falls in the device pixels it is painted into.
    const QPointF corner = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF shift(corner.x() - std::floor(corner.x()) + 1,
                        corner.y() - std::floor(corner.y()) + 1);
    if (background_.isNull() || shift != backgroundShift_) {
      background_ = RenderBackground(shift);
      backgroundShift_ = shift;
    }
    painter.drawPixmap(-shift / field_->devicePixelRatioF(), background_);
  }

  QLineEdit* field_;
  QPixmap background_;
  QPointF backgroundShift_;  // the device pixels from the copy's corner to the field's
};

}  // namespace

void TForm1::MakeResultFieldsOpaque() {
  for (QLineEdit* field : {Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20,
                           Edit21, Edit22, Edit23}) {
    new TCachedBackground(field);
  }
}
