// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/secondary_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QTextEdit>
#include <QWindow>
#include <algorithm>

#include "forms/form_fonts.h"
#include "platform/data_folder.h"
#include "platform/message_box.h"
#include "platform/rtf_reader.h"

namespace forms {

// Places windows on the screen, sets up their look and closing key, and builds and fills rich-text
// views. PlaceByView gathers the view's global rectangle, its screen's available area and the
// margins found by ShownFrameMargins, and hands them to PlaceBesideOrOverView, which is pure
// arithmetic. The geometries returned are client areas, so the frame margins are added or taken
// off at each edge. LoadDocument fills a QTextEdit such as CreateDocumentView makes. The functions
// keep no state between calls.
QRect FrameCentredGeometry(const QRect& screen, const QSize& clientSize, const QMargins& frame) {
  const QSize frameSize = clientSize.grownBy(frame);
  const QPoint frameCorner = screen.topLeft() + QPoint((screen.width() - frameSize.width()) / 2,
                                                       (screen.height() - frameSize.height()) / 2);
  return {frameCorner + QPoint(frame.left(), frame.top()), clientSize};
}

QMargins ShownFrameMargins() {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    const QWindow* handle = window->windowHandle();
    // A widget without a native window yet has no handle, and null margins mean a window without a
    // frame or one whose frame is not known yet; both are passed over.
    if (window->isVisible() && handle != nullptr && !handle->frameMargins().isNull()) {
      return handle->frameMargins();
    }
  }
  return {};
}

QRect PlaceBesideOrOverView(const QRect& view, const QRect& screen, const QMargins& frame,
                            const QSize& defaultSize, const QSize& leastSize, Qt::Corner corner) {
  const int frameWidth = frame.left() + frame.right();
  const int frameHeight = frame.top() + frame.bottom();
  const int screenHeight = screen.height() - frameHeight;
  const int lowest = screen.bottom() - frame.bottom() + 1;  // below the client's last row
  // QRect::right() is the last column inside, so this difference is exactly the number of free
  // columns to the right of view.
  const int right = screen.right() - view.right();
  const int left = view.left() - screen.left();
  const int room = std::max(left, right) - frameWidth;
  // With a screen 1920 wide from 0, view in columns 300 to 1199 and 8 pixel side margins, right is
  // 720, left 300 and room 704. A least width of 400 fits, a default of 640 is taken whole, and x
  // becomes 1200 + 8 = 1208.
  if (room >= leastSize.width() && screenHeight >= leastSize.height()) {
    const int width = std::min(room, defaultSize.width());
    const int height = std::min(defaultSize.height(), screenHeight);
    const int x =
        right >= left ? view.right() + 1 + frame.left() : view.left() - frame.right() - width;
    // height is at most screenHeight, so the upper bound never falls below the lower one, as
    // std::clamp requires.
    const int y = std::clamp(view.top() + frame.top(), screen.top() + frame.top(), lowest - height);
    return {x, y, width, height};
  }
  // Over the view: as large as it lets the window be, within the least and the default size
  // and the screen.
  const QRect area = view.intersected(screen);
  // The inner min keeps the clamp's bounds in order where the default is below the least size. The
  // limit comes last, so the screen wins even over the least size: inside 300, least 400, most 640
  // and limit 350 give 400, then 350.
  const auto fitted = [](int inside, int least, int most, int limit) {
    return std::min(std::clamp(inside, std::min(least, most), most), limit);
  };
  const int width = fitted(area.width() - frameWidth, leastSize.width(), defaultSize.width(),
                           screen.width() - frameWidth);
  const int height =
      fitted(area.height() - frameHeight, leastSize.height(), defaultSize.height(), screenHeight);
  const bool atRight = corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
  const bool atBottom = corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
  const int x = atRight ? area.right() + 1 - frame.right() - width : area.left() + frame.left();
  const int y = atBottom ? area.bottom() + 1 - frame.bottom() - height : area.top() + frame.top();
  // A window held at its least size can be larger than area and stick out past the screen; the
  // clamps pull its frame back in. The limits in fitted keep their bounds in order.
  return {std::clamp(x, screen.left() + frame.left(), screen.right() + 1 - frame.right() - width),
          std::clamp(y, screen.top() + frame.top(), lowest - height), width, height};
}

void PlaceByView(QWidget* window, const QWidget* viewWidget, const QSize& defaultSize,
                 const QSize& leastSize, Qt::Corner corner) {
  const QRect view(viewWidget->mapToGlobal(QPoint()), viewWidget->size());
  // setGeometry places the client area without the frame, which is why the margins go into the
  // calculation.
  window->setGeometry(PlaceBesideOrOverView(view, viewWidget->screen()->availableGeometry(),
                                            ShownFrameMargins(), defaultSize, leastSize, corner));
}

void CloseWithEscape(QWidget* window) {
  auto* close = new QAction(window);
  close->setShortcut(Qt::Key_Escape);
  close->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(close, &QAction::triggered, window, &QWidget::close);
  // The parent given to the action only owns it; the shortcut works once the action is added to
  // the widget.
  window->addAction(close);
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
  const QStringList folders = platform::ProgramDataFolders();
  const QString found = platform::FindDocumentFile(fileName, folders);
  QString error;
  // With nothing found, the bare name is still tried, so that the failure fills error with its
  // reason.
  const bool loaded =
      platform::LoadDocumentFile(found.isEmpty() ? fileName : found, *view->document(), &error);
  view->moveCursor(QTextCursor::Start);
  if (loaded) return;
  // The folders are named only when none held the file; a file found but not loaded is reported
  // with the loader's text alone.
  if (found.isEmpty()) {
    QStringList shown;
    for (const QString& folder : folders) shown << QDir::toNativeSeparators(folder);
    error += (shown.size() == 1 ? QStringLiteral(" Нет его и в папке программы «%1».")
                                : QStringLiteral(" Нет его и в папках программы «%1»."))
                 .arg(shown.join(QStringLiteral("» и «")));
  }
  platform::ShowErrorReport(error);
}

}  // namespace forms
