/*
 * Turns the set of analysis arrows in use into caption rows, sizes a small child window to fit
 * them and paints it over the 3D view. ShowArrows rebuilds the rows and the scale caption, then
 * resizes, places and repaints the window; Paint only reads that stored state. Measuring and
 * painting share one font size and the same layout constants, so a change to either must be made
 * in both.
 */
#include "forms/arrow_legend.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "forms/form_fonts.h"
#include "platform/rich_text.h"
#include "view/scene_colors.h"

namespace {

// The axis legend's background and its rows' spacing.
constexpr QColor kBackground{view::kLegendBackground[0], view::kLegendBackground[1],
                             view::kLegendBackground[2]};
constexpr int kWidth = 229;
constexpr int kRowHeight = 15;
constexpr int kPadding = 4;
constexpr int kArrowLength = 26;
constexpr int kArrowLeft = 6;
constexpr int kTextLeft = 38;
// From the view's left and bottom edges.
constexpr int kMargin = 8;

// rgb points to three components in the range 0 to 1.
QColor ColorOf(const float* rgb) { return QColor::fromRgbF(rgb[0], rgb[1], rgb[2]); }

// A thin arrow pointing right, from x to x + kArrowLength at height y.
void DrawArrow(QPainter& painter, int x, int y, const QColor& color, bool dashed) {
  QPen pen(color, 2, dashed ? Qt::DashLine : Qt::SolidLine);
  painter.setPen(pen);
  // The shaft stops 4 pixels short of the tip so that its 2-pixel pen does not blunt the point.
  // With x = 6 it ends at 28, inside the head, which spans 25 to 32.
  painter.drawLine(x, y, x + kArrowLength - 4, y);
  QPainterPath head;
  head.moveTo(x + kArrowLength, y);
  head.lineTo(x + kArrowLength - 7, y - 3.5);
  head.lineTo(x + kArrowLength - 7, y + 3.5);
  head.closeSubpath();
  painter.fillPath(head, color);
}

}  // namespace

TArrowLegend::TArrowLegend(QWindow* view) : QRasterWindow(view) {
  setObjectName(QStringLiteral("ArrowLegend"));
  setFlags(flags() | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
  // Only the height matters: the legend keeps a fixed distance from the left edge, so a change of
  // the view's width does not move it.
  connect(view, &QWindow::heightChanged, this, &TArrowLegend::Place);
  ShowArrows({});
}

void TArrowLegend::Place() {
  const QWindow* view = parent();
  // A view 600 high and a legend 53 high give y = 600 - 53 - 8 = 539. In a view too low for the
  // legend, y stops at 0 and the top rows stay visible.
  setPosition(kMargin, std::max(0, view->height() - height() - kMargin));
}

void TArrowLegend::ShowArrows(const view::TAnalysisArrows& arrows) {
  rows_.clear();
  if (arrows.PointVectors) {
    rows_.push_back({view::kVelocityColor, false, QStringLiteral("v — скорость точки")});
    rows_.push_back({view::kAccelerationColor, false, QStringLiteral("a — ускорение точки")});
    // The parts are listed only together with the whole acceleration vector.
    if (arrows.AccelerationParts) {
      rows_.push_back(
          {view::kRotationalPartColor, false, QStringLiteral("ε × r — вращательное ускорение")});
      rows_.push_back({view::kAxipetalPartColor, false,
                       QStringLiteral("ω × (ω × r) — осестремительное ускорение")});
    }
  }
  if (arrows.InstantAxis) {
    rows_.push_back({view::kInstantAxisColor, true, QStringLiteral("мгновенная ось вращения")});
    rows_.push_back({view::kAngularVelocityColor, false, QStringLiteral("ω — угловая скорость")});
    rows_.push_back({view::kTransportPartColor, false,
                     QStringLiteral("ψ′·e<sub>z</sub> — переносная составляющая ω")});
    rows_.push_back(
        {view::kRelativePartColor, false, QStringLiteral("φ′·k — относительная составляющая ω")});
    rows_.push_back(
        {view::kAngularAccelerationColor, false, QStringLiteral("ε — угловое ускорение")});
  }
  if (rows_.empty()) {
    hide();
    return;
  }
  scaleCaption_ = arrows.WholeRunScale ? QStringLiteral("Масштаб стрелок: по всему прогону")
                                       : QStringLiteral("Масштаб стрелок: по текущему моменту");
  // As wide as the widest caption needs, and no narrower than the axis legend.
  int width = kWidth;
  const QFont font = forms::SansSerifFont(11);
  for (const Row& row : rows_) {
    const double caption = platform::RichTextSize(row.caption, font).width();
    // A caption 200.3 pixels wide needs 38 + 201 + 4 = 243, which widens the legend beyond 229.
    width = std::max(width, kTextLeft + static_cast<int>(std::ceil(caption)) + kPadding);
  }
  const double scale = platform::RichTextSize(scaleCaption_, font).width();
  width = std::max(width, kArrowLeft + static_cast<int>(std::ceil(scale)) + kPadding);
  // The extra row is the scale caption: two arrows give 8 + 15 * 3 = 53 pixels.
  resize(width, 2 * kPadding + kRowHeight * (static_cast<int>(rows_.size()) + 1));
  // Follows the resize because the position depends on the new height.
  Place();
  show();
  // New rows can leave the size unchanged, so the repaint is requested explicitly.
  requestUpdate();
}

void TArrowLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

void TArrowLegend::Paint(QPainter& painter) const {
  painter.fillRect(QRect(QPoint(0, 0), size()), kBackground);
  painter.setFont(forms::SansSerifFont(11));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
  painter.drawText(QRect(kArrowLeft, kPadding, width() - kArrowLeft, kRowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, scaleCaption_);
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    // Row 0 starts below the scale caption, at 4 + 15 = 19, and its arrow lies at 19 + 7 = 26.
    const int top = kPadding + kRowHeight * static_cast<int>(k + 1);
    const int middle = top + kRowHeight / 2;
    DrawArrow(painter, kArrowLeft, middle, ColorOf(rows_[k].color), rows_[k].dashed);
    const QSizeF caption = platform::RichTextSize(rows_[k].caption, painter.font());
    platform::DrawRichText(painter, QPointF(kTextLeft, top + (kRowHeight - caption.height()) / 2),
                           rows_[k].caption, painter.font(),
                           QGuiApplication::palette().color(QPalette::WindowText));
  }
}
