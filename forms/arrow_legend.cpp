// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/arrow_legend.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "forms/form_fonts.h"
#include "platform/rich_text.h"

namespace {

// The axis legend's rows' spacing.
constexpr int kWidth = 229;
constexpr int kRowHeight = 15;
constexpr int kPadding = 4;
constexpr int kArrowLength = 26;
constexpr int kArrowLeft = 6;
constexpr int kTextLeft = 38;
// From the view's left and bottom edges.
constexpr int kMargin = 8;
// A swatch's shaft and head; its dark outline on each side, as the view's arrows have it.
constexpr double kShaftWidth = 3;
constexpr double kPartShaftWidth = 2;
constexpr double kHeadLength = 9;
constexpr double kHeadHalfWidth = 4.5;
constexpr double kOutline = 1.5;
// The axis line's dashes, as the view draws them: 6 pixels on, 6 off.
constexpr double kDash = 6;

// A pen of the width whose dashes are on and off pixels long (solid where on is 0).
QPen SwatchPen(const QColor& color, double width, double on, double off) {
  QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  if (on > 0) pen.setDashPattern({on / width, off / width});
  return pen;
}

// A short arrow of the kind pointing right, from x to x + kArrowLength at height y: its dark
// outline (the shaft wider, the head larger), then its colour; the axis line dashed, without a
// head, each dash outlined whole.
void DrawSwatch(QPainter& painter, double x, double y, const view::TArrowKindInfo& info) {
  painter.save();
  const QColor outline = view::ColorOf(view::kArrowOutlineColor);
  const QColor color = view::ColorOf(*info.Color);
  const double width = info.Part ? kPartShaftWidth : kShaftWidth;
  const double outlined = width + 2 * kOutline;
  if (info.Line) {
    painter.setPen(SwatchPen(outline, outlined, kDash + 2 * kOutline, kDash - 2 * kOutline));
    painter.drawLine(QPointF(x - kOutline, y), QPointF(x + kArrowLength + kOutline, y));
    painter.setPen(SwatchPen(color, width, kDash, kDash));
    painter.drawLine(QPointF(x, y), QPointF(x + kArrowLength, y));
    painter.restore();
    return;
  }
  const double headBase = x + kArrowLength - kHeadLength;
  painter.setPen(SwatchPen(outline, outlined, 0, 0));
  painter.drawLine(QPointF(x - kOutline, y), QPointF(headBase, y));
  QPainterPath head;
  head.moveTo(x + kArrowLength, y);
  head.lineTo(headBase, y - kHeadHalfWidth);
  head.lineTo(headBase, y + kHeadHalfWidth);
  head.closeSubpath();
  painter.setPen(SwatchPen(outline, 2 * kOutline, 0, 0));
  painter.setBrush(outline);
  painter.drawPath(head);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPath(head);
  painter.setPen(SwatchPen(color, width, 0, 0));
  painter.drawLine(QPointF(x, y), QPointF(headBase + kOutline, y));
  painter.restore();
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

QRect TArrowLegend::AreaInView() const {
  if (!isVisible()) return {};
  return {x(), parent()->height() - y() - height(), width(), height()};
}

void TArrowLegend::ShowArrows(const view::TAnalysisArrows& arrows, const QString& speed) {
  rows_.clear();
  for (const view::TArrowKind kind : view::ShownKinds(arrows)) {
    rows_.push_back({kind, QString::fromUtf8(view::InfoOf(kind).Caption)});
  }
  if (rows_.empty() && speed.isEmpty()) {
    hide();
    return;
  }
  QStringList firstLine;
  if (!speed.isEmpty()) firstLine << QStringLiteral("Скорость %1").arg(speed);
  if (!rows_.empty()) {
    firstLine << (arrows.WholeRunScale ? QStringLiteral("Масштаб стрелок: по всему прогону")
                                       : QStringLiteral("Масштаб стрелок: по текущему моменту"));
  }
  firstLine_ = firstLine.join(QStringLiteral(". "));
  // As wide as the widest caption needs, and no narrower than the axis legend.
  int width = kWidth;
  const QFont font = forms::SansSerifFont(11);
  for (const Row& row : rows_) {
    const double caption = platform::RichTextSize(row.caption, font).width();
    width = std::max(width, kTextLeft + static_cast<int>(std::ceil(caption)) + kPadding);
  }
  const double scale = platform::RichTextSize(firstLine_, font).width();
  width = std::max(width, kArrowLeft + static_cast<int>(std::ceil(scale)) + kPadding);
  resize(width, 2 * kPadding + kRowHeight * (static_cast<int>(rows_.size()) + 1));
  Place();
  show();
  update();
}

void TArrowLegend::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

void TArrowLegend::Paint(QPainter& painter) const {
  painter.fillRect(QRect(QPoint(0, 0), size()), view::kLegendBackground);
  painter.setFont(forms::SansSerifFont(11));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
  painter.drawText(QRect(kArrowLeft, kPadding, width() - kArrowLeft, kRowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter, firstLine_);
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    const int top = kPadding + kRowHeight * static_cast<int>(k + 1);
    const int middle = top + kRowHeight / 2;
    DrawSwatch(painter, kArrowLeft, middle + 0.5, view::InfoOf(rows_[k].kind));
    const QSizeF caption = platform::RichTextSize(rows_[k].caption, painter.font());
    platform::DrawRichText(painter, QPointF(kTextLeft, top + (kRowHeight - caption.height()) / 2),
                           rows_[k].caption, painter.font(),
                           QGuiApplication::palette().color(QPalette::WindowText));
  }
}
