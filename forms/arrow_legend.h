// SPDX-License-Identifier: GPL-3.0-or-later
// The legend of the analysis arrows' colours: the speed when it is not the program's own pace
// and the scale in force, then one row per arrow shown, a short coloured arrow and what it
// stands for, drawn like the axis legend. It is a window
// of its own in the 3D view's lower left corner, above the picture, so that it shows whole wherever
// the view does, and lets the mouse through to the view.
#pragma once

#include <QPainter>
#include <QRasterWindow>
#include <vector>

#include "view/scene_description.h"

class TArrowLegend : public QRasterWindow {
  Q_OBJECT

 public:
  // view: the 3D view's window, which the legend stands in.
  explicit TArrowLegend(QWindow* view);

  // One row of the legend: the kind of arrow and its caption (rich text).
  struct Row {
    view::TArrowKind kind;
    QString caption;
  };

  // The rows for the arrows shown, and the speed's caption (empty at the program's own pace);
  // the legend is visible while there is any of them.
  void ShowArrows(const view::TAnalysisArrows& arrows, const QString& speed = {});
  // The first line: the speed and the scale the arrows are drawn to.
  const QString& FirstLine() const { return firstLine_; }
  const std::vector<Row>& Rows() const { return rows_; }
  // Where the legend stands over the view, from the view's lower-left corner, y up; empty
  // while it is hidden.
  QRect AreaInView() const;
  // The legend as it shows, its top left corner at the painter's origin.
  void Paint(QPainter& painter) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Into the view's lower left corner, as the view is now.
  void Place();

  std::vector<Row> rows_;
  QString firstLine_;
};
