// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the two document windows: a caption, a client size the user cannot change and a
// rich-text view of one document file, loaded once while the window is created. Placed by the
// window system the first time it is shown, later where it was left; Esc does not close it.
#pragma once

#include <QDialog>

class QTextEdit;

namespace forms {

class TDocumentWindow : public QDialog {
  Q_OBJECT

 public:
  QTextEdit* RichEdit1 = nullptr;

 protected:
  // The view takes viewGeometry, or the whole client area when that is empty; fileName is
  // read from the current folder, else from the program's own (see LoadDocument).
  TDocumentWindow(QWidget* parent, const QString& caption, const QSize& clientSize,
                  const QRect& viewGeometry, bool readOnly, const QString& fileName);

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace forms
