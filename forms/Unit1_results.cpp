// The result fields of the main window paint every pixel of their own rectangle: first a
// copy of what the window and the panels draw behind them, made once, then the field.
// A new text then repaints that one field, and not the panels and group boxes under it.
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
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
  // What the window and each parent down to the field's own draw in the field's
  // rectangle, every one without its children, as the screen shows it with no field.
  QPixmap RenderBackground() const {
    std::vector<QWidget*> behind;
    for (QWidget* widget = field_->parentWidget(); widget != nullptr;
         widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
      behind.insert(behind.begin(), widget);
    }
    const qreal ratio = field_->devicePixelRatioF();
    QPixmap picture(field_->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    for (QWidget* widget : behind) {
      const QRect rectangle(field_->mapTo(widget, QPoint(0, 0)), field_->size());
      widget->render(&picture, QPoint(0, 0), QRegion(rectangle),
                     widget->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
    return picture;
  }

  void PaintBackground() {
    if (background_.isNull()) background_ = RenderBackground();
    QPainter painter(field_);
    painter.drawPixmap(0, 0, background_);
  }

  QLineEdit* field_;
  QPixmap background_;
};

}  // namespace

void TForm1::MakeResultFieldsOpaque() {
  for (QLineEdit* field : {Edit12, Edit13, Edit14, Edit15, Edit16, Edit17, Edit18, Edit19, Edit20,
                           Edit21, Edit22, Edit23}) {
    new TCachedBackground(field);
  }
}
