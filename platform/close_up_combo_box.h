// SPDX-License-Identifier: GPL-3.0-or-later
// A selection-only drop-down list that reports the closing of its list.
#pragma once

#include <QComboBox>

namespace platform {

// closedUp() comes once per closing of the list, however it closes: a choice with the
// mouse, Enter, Esc, Alt+Up, Alt+Down, F4 or a click outside. For a choice it comes before
// currentIndexChanged() and activated(), because the list closes before the item is taken.
class TCloseUpComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TCloseUpComboBox(QWidget* parent = nullptr);

  void showPopup() override;
  void hidePopup() override;

 signals:
  // The drop-down list has closed, whether or not the selection changed.
  void closedUp();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool isListOpen() const;
};

}  // namespace platform
