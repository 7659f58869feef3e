// A selection-only drop-down list that reports the closing of its list.
#pragma once

#include <QComboBox>

namespace platform {

class TCloseUpComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit TCloseUpComboBox(QWidget* parent = nullptr);

  void hidePopup() override;

 signals:
  // The drop-down list has closed, whether or not the selection changed.
  void closedUp();
};

}  // namespace platform
