// An up-down spinner bound to a line edit, placed against the edit's right edge.
//
// Each step (a click on an arrow, or the Up and Down keys typed in the bound edit) moves
// the position by the increment within [minimum, maximum], without wrapping, and writes
// the new position as text into the edit, which raises the edit's textChanged. The step
// starts from the number the edit shows when it is a whole number in range, otherwise from
// the last position. Never takes the keyboard focus; a disabled spinner does not react.
#pragma once

#include <QWidget>

class QLineEdit;

namespace platform {

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  // Binds the spinner to edit and moves it against the edit's right edge.
  void setAssociate(QLineEdit* edit);
  QLineEdit* associate() const;

  void setRange(int minimum, int maximum);
  int minimum() const;
  int maximum() const;
  void setIncrement(int increment);
  int increment() const;
  int position() const;
  // Sets the position (clamped) without writing into the edit.
  void setPosition(int position);

  // One step up (+increment) or down (-increment), as a click on an arrow does.
  void stepBy(int steps);

 signals:
  void positionChanged(int position);
};

}  // namespace platform
