// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/rich_text.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>

namespace platform {

namespace {

// Measures, draws and flattens HTML through short-lived QTextDocuments, and builds a check box
// with a formatted caption on them. Measuring and drawing share one layout set-up, so the size
// found is the size painted. The check box keeps the HTML for painting and gives QCheckBox only
// its plain text.
void LayOut(QTextDocument& document, const QString& html, const QFont& font) {
  document.setDocumentMargin(0);
  document.setDefaultFont(font);
  document.setHtml(html);
}

}  // namespace

QSizeF RichTextSize(const QString& html, const QFont& font) {
  QTextDocument document;
  LayOut(document, html, font);
  // No text width is set, so lines break only where the HTML breaks them.
  return {document.idealWidth(), document.size().height()};
}

void DrawRichText(QPainter& painter, const QPointF& topLeft, const QString& html, const QFont& font,
                  const QColor& color) {
  QTextDocument document;
  LayOut(document, html, font);
  painter.save();
  painter.translate(topLeft);
  QAbstractTextDocumentLayout::PaintContext context;
  // The colour of text for which the HTML names none.
  context.palette.setColor(QPalette::Text, color);
  document.documentLayout()->draw(&painter, context);
  painter.restore();
}

QString RichTextPlain(const QString& html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText();
}

TRichCheckBox::TRichCheckBox(const QString& html, QWidget* parent)
    : QCheckBox(RichTextPlain(html), parent), html_(html) {}

// The indicator as the style draws it, then the caption where the style puts a caption.
void TRichCheckBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect contents = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
  // Without text the style draws the indicator alone; otherwise the plain caption would show under
  // the formatted one.
  option.text.clear();
  painter.drawControl(QStyle::CE_CheckBox, option);
  const QSizeF size = RichTextSize(html_, font());
  // Centred vertically: text 20 high in contents 30 high starts 5 below their top.
  DrawRichText(
      painter, QPointF(contents.left(), contents.top() + (contents.height() - size.height()) / 2),
      html_, font(),
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
}

// The whole widget takes clicks, whatever area the style would allow.
bool TRichCheckBox::hitButton(const QPoint& position) const { return rect().contains(position); }

}  // namespace platform
