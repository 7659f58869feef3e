// SPDX-License-Identifier: GPL-3.0-or-later
// An up-down spinner bound to a line edit, placed against the edit's right edge.
//
// Each step (a click on an arrow, the mouse held on an arrow, or the Up and Down keys typed
// in the bound edit) moves the position by the increment within [minimum, maximum],
// without wrapping, and writes the new position as text into the edit, which raises the
// edit's textChanged when the text differs and the spinner's textRewritten when it does not
// (a step at a limit): every step is a change of the edit's text. The step starts from the
// number the edit shows when it is a whole number in range, otherwise from the last
// position. Never takes the keyboard focus; a disabled spinner does not react to the mouse
// or the keys.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLineEdit;

namespace platform {

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  // Binds the spinner to edit and moves it against the edit's right edge, at the edit's
  // height, in the edit's parent; it follows the edit when that moves or is resized. The
  // spinner then handles the Up and Down keys typed in the edit. nullptr unbinds.
  void setAssociate(QLineEdit* edit);
  QLineEdit* associate() const;

  // A reversed range is taken in order; the position is clamped into the new range.
  void setRange(int minimum, int maximum);
  int minimum() const;
  int maximum() const;
  void setIncrement(int increment);
  int increment() const;
  int position() const;
  // Sets the position (clamped) without writing into the edit.
  void setPosition(int position);

  // Moves by steps increments (positive up, negative down) and writes the position into
  // the edit, as that many clicks on an arrow do; acts even while disabled.
  void stepBy(int steps);

  QSize sizeHint() const override;

 signals:
  void positionChanged(int position);
  // A step wrote into the edit the text it already held, for which the edit raises no
  // textChanged of its own.
  void textRewritten();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Arrow { None, Up, Down };

  static int stepsOf(Arrow arrow);
  Arrow arrowAt(const QPoint& point) const;
  QRect arrowRect(Arrow arrow) const;
  void paintArrow(QPainter& painter, Arrow arrow);
  int stepStart() const;
  // Writes the position into the bound edit.
  void writePosition();
  void placeAgainstAssociate();
  bool handleAssociateKey(const QKeyEvent& key);
  void repeatStep();
  void stopRepeat();

  QPointer<QLineEdit> associate_;
  int minimum_ = 0;
  int maximum_ = 100;
  int increment_ = 1;
  int position_ = 0;
  // The arrow held down with the mouse, and whether the pointer is still on it.
  Arrow heldArrow_ = Arrow::None;
  bool pointerOnHeldArrow_ = false;
  QTimer repeatTimer_;
};

}  // namespace platform
