// SPDX-License-Identifier: GPL-3.0-or-later
// Short captions in rich text, for real subscripts and superscripts ("a<sub>τ</sub>"): laid
// out without margins in a given font and drawn with a given colour.
#pragma once

#include <QCheckBox>
#include <QString>

class QColor;
class QFont;
class QPainter;
class QPointF;
class QSizeF;

namespace platform {

// The size of html laid out in font.
QSizeF RichTextSize(const QString& html, const QFont& font);

// Draws html in font and color with its top left corner at topLeft.
void DrawRichText(QPainter& painter, const QPointF& topLeft, const QString& html, const QFont& font,
                  const QColor& color);

// What html reads as without its formatting: "a<sub>τ</sub>" is "aτ".
QString RichTextPlain(const QString& html);

// A check box whose caption is rich text. text() is the caption as plain text (what screen
// readers read, and what sizes the box); the whole box takes clicks, as a check box's
// caption does.
class TRichCheckBox : public QCheckBox {
 public:
  TRichCheckBox(const QString& html, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;

 private:
  QString html_;
};

}  // namespace platform
