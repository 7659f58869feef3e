// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/document_window.h"

#include <QKeyEvent>
#include <QTextEdit>

#include "forms/secondary_window.h"

namespace forms {

TDocumentWindow::TDocumentWindow(QWidget* parent, const QString& caption, const QSize& clientSize,
                                 const QRect& viewGeometry, bool readOnly, const QString& fileName)
    : QDialog(parent, kDocumentWindowFlags) {
  SetUpWindow(this, caption, clientSize);
  RichEdit1 = CreateDocumentView(this, viewGeometry.isEmpty() ? rect() : viewGeometry, readOnly);
  LoadDocument(RichEdit1, fileName);
}

// Placed by the window system the first time: the dialog's own centring is left out.
void TDocumentWindow::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

// Once it has been shown, later showings keep the place it was left at.
void TDocumentWindow::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  setAttribute(Qt::WA_Moved);
}

void TDocumentWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) QDialog::keyPressEvent(event);
}

}  // namespace forms
