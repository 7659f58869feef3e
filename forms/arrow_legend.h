// The legend of the analysis arrows' colours in the settings panel: one row per arrow shown,
// a short coloured arrow and what it stands for, drawn like the axis legend above it.
#pragma once

#include <QWidget>
#include <vector>

#include "view/analysis_arrows.h"

class TArrowLegend : public QWidget {
  Q_OBJECT

 public:
  explicit TArrowLegend(QWidget* parent);

  // One row of the legend: the arrow's colour, whether it is dashed, its caption.
  struct Row {
    const float* color;
    bool dashed;
    QString caption;
  };

  // The rows for the arrows shown; the legend is visible while there is any.
  void ShowArrows(const view::TAnalysisArrows& arrows);
  const std::vector<Row>& Rows() const { return rows_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Row> rows_;
};
