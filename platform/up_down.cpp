// SPDX-License-Identifier: GPL-3.0-or-later
// The up-down spinner: two arrow buttons painted by the style, stepping a bound edit.
#include "platform/up_down.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace platform {

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  resize(sizeHint());
  repeatTimer_.setSingleShot(true);
  connect(&repeatTimer_, &QTimer::timeout, this, &TUpDown::repeatStep);
}

QSize TUpDown::sizeHint() const { return {16, 21}; }

void TUpDown::setAssociate(QLineEdit* edit) {
  if (associate_) associate_->removeEventFilter(this);
  associate_ = edit;
  if (!edit) return;
  edit->installEventFilter(this);
  placeAgainstAssociate();
}

QLineEdit* TUpDown::associate() const { return associate_; }

void TUpDown::setRange(int minimum, int maximum) {
  minimum_ = std::min(minimum, maximum);
  maximum_ = std::max(minimum, maximum);
  setPosition(position_);
}

int TUpDown::minimum() const { return minimum_; }
int TUpDown::maximum() const { return maximum_; }
void TUpDown::setIncrement(int increment) { increment_ = increment; }
int TUpDown::increment() const { return increment_; }
int TUpDown::position() const { return position_; }

void TUpDown::setPosition(int position) {
  const int clamped = std::clamp(position, minimum_, maximum_);
  if (clamped == position_) return;
  position_ = clamped;
  emit positionChanged(position_);
}

void TUpDown::stepBy(int steps) {
  // Wide arithmetic: a large increment or step count cannot overflow before the clamp.
  const long long target = static_cast<long long>(stepStart()) +
                           static_cast<long long>(steps) * static_cast<long long>(increment_);
  const int oldPosition = position_;
  position_ = static_cast<int>(std::clamp<long long>(target, minimum_, maximum_));
  if (associate_) writePosition();
  if (position_ != oldPosition) emit positionChanged(position_);
}

// The same text written again changes nothing in the edit, so it is told by textRewritten.
void TUpDown::writePosition() {
  const QString text = QString::number(position_);
  if (associate_->text() == text) {
    emit textRewritten();
  } else {
    associate_->setText(text);
  }
}

// The edit's number when it is a whole number in range, else the last position.
int TUpDown::stepStart() const {
  if (!associate_) return position_;
  bool isWhole = false;
  const int shown = associate_->text().toInt(&isWhole);
  return isWhole && shown >= minimum_ && shown <= maximum_ ? shown : position_;
}

// Against the edit's right edge, as tall as the edit, among the edit's siblings.
void TUpDown::placeAgainstAssociate() {
  QWidget* editParent = associate_->parentWidget();
  if (parentWidget() != editParent) {
    setParent(editParent);
    if (editParent && editParent->isVisible()) show();
  }
  const QRect edit = associate_->geometry();
  setGeometry(edit.right() + 1, edit.top(), width(), edit.height());
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  // Cast first: an edit in the middle of its destruction is no longer a QLineEdit.
  const auto* edit = qobject_cast<const QLineEdit*>(watched);
  if (edit && edit == associate_) {
    switch (event->type()) {
      case QEvent::KeyPress:
        return handleAssociateKey(*static_cast<QKeyEvent*>(event));
      case QEvent::Move:
      case QEvent::Resize:
        placeAgainstAssociate();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Up and Down typed in the edit step the spinner and go no further.
bool TUpDown::handleAssociateKey(const QKeyEvent& key) {
  if (!isEnabled() || (key.modifiers() & Qt::AltModifier)) return false;
  if (key.key() != Qt::Key_Up && key.key() != Qt::Key_Down) return false;
  stepBy(key.key() == Qt::Key_Up ? 1 : -1);
  return true;
}

int TUpDown::stepsOf(Arrow arrow) { return arrow == Arrow::Up ? 1 : -1; }

TUpDown::Arrow TUpDown::arrowAt(const QPoint& point) const {
  if (arrowRect(Arrow::Up).contains(point)) return Arrow::Up;
  if (arrowRect(Arrow::Down).contains(point)) return Arrow::Down;
  return Arrow::None;
}

// The up arrow takes the upper half, the down arrow the rest.
QRect TUpDown::arrowRect(Arrow arrow) const {
  const int upHeight = height() / 2;
  if (arrow == Arrow::Up) return {0, 0, width(), upHeight};
  return {0, upHeight, width(), height() - upHeight};
}

void TUpDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintArrow(painter, Arrow::Up);
  paintArrow(painter, Arrow::Down);
}

// One arrow button: a push-button panel, sunken while held, with the style's arrow glyph.
void TUpDown::paintArrow(QPainter& painter, Arrow arrow) {
  QStyleOptionButton button;
  button.initFrom(this);
  button.rect = arrowRect(arrow);
  const bool sunken = arrow == heldArrow_ && pointerOnHeldArrow_;
  button.state |= sunken ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &button, &painter, this);

  QStyleOption glyph(button);
  glyph.rect = button.rect.adjusted(3, 2, -3, -2);
  if (sunken) glyph.rect.translate(1, 1);
  const auto element =
      arrow == Arrow::Up ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown;
  style()->drawPrimitive(element, &glyph, &painter, this);
}

// A press steps once at once, then repeats while the button is held on the same arrow.
void TUpDown::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Arrow arrow = arrowAt(event->position().toPoint());
  if (arrow == Arrow::None) return;
  heldArrow_ = arrow;
  pointerOnHeldArrow_ = true;
  update();
  repeatTimer_.start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold));
  stepBy(stepsOf(arrow));
}

void TUpDown::mouseMoveEvent(QMouseEvent* event) {
  if (heldArrow_ == Arrow::None) return;
  const bool onArrow = arrowAt(event->position().toPoint()) == heldArrow_;
  if (onArrow == pointerOnHeldArrow_) return;
  pointerOnHeldArrow_ = onArrow;
  update();
}

void TUpDown::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) stopRepeat();
}

// Repeats only while the left button is really down: a modal box opened by a step, or a
// release that went elsewhere, ends the repeat.
void TUpDown::repeatStep() {
  if (heldArrow_ == Arrow::None || !isEnabled() ||
      !(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    stopRepeat();
    return;
  }
  repeatTimer_.start(style()->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate));
  if (pointerOnHeldArrow_) stepBy(stepsOf(heldArrow_));
}

void TUpDown::stopRepeat() {
  repeatTimer_.stop();
  if (heldArrow_ == Arrow::None) return;
  heldArrow_ = Arrow::None;
  pointerOnHeldArrow_ = false;
  update();
}

void TUpDown::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange && !isEnabled()) stopRepeat();
  QWidget::changeEvent(event);
}

void TUpDown::hideEvent(QHideEvent* event) {
  stopRepeat();
  QWidget::hideEvent(event);
}

}  // namespace platform
