// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/secondary_window.h"

#include <QApplication>
#include <QMargins>
#include <QRect>
#include <QTextEdit>
#include <QWindow>

#include "forms/form_fonts.h"
#include "platform/message_box.h"
#include "platform/rtf_reader.h"

namespace forms {

QRect FrameCentredGeometry(const QRect& screen, const QSize& clientSize, const QMargins& frame) {
  const QSize frameSize = clientSize.grownBy(frame);
  const QPoint frameCorner = screen.topLeft() + QPoint((screen.width() - frameSize.width()) / 2,
                                                       (screen.height() - frameSize.height()) / 2);
  return {frameCorner + QPoint(frame.left(), frame.top()), clientSize};
}

QMargins ShownFrameMargins() {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    const QWindow* handle = window->windowHandle();
    if (window->isVisible() && handle != nullptr && !handle->frameMargins().isNull()) {
      return handle->frameMargins();
    }
  }
  return {};
}

void SetUpWindow(QWidget* window, const QString& caption, const QSize& clientSize) {
  window->setWindowTitle(caption);
  window->setFixedSize(clientSize);
  window->setFont(SansSerifFont(11));
}

QTextEdit* CreateDocumentView(QWidget* parent, const QRect& geometry, bool readOnly) {
  auto* view = new QTextEdit(parent);
  view->setGeometry(geometry);
  view->setLineWrapMode(QTextEdit::WidgetWidth);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setTabChangesFocus(true);
  view->setReadOnly(readOnly);
  // Read-only text can still be selected and walked through from the keyboard.
  if (readOnly)
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return view;
}

void LoadDocument(QTextEdit* view, const QString& fileName) {
  QString error;
  const bool loaded = platform::LoadDocumentFile(fileName, *view->document(), &error);
  view->moveCursor(QTextCursor::Start);
  if (!loaded) platform::ShowErrorReport(error);
}

}  // namespace forms
