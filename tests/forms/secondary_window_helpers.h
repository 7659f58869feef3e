// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the tests of the secondary windows: a current folder of the test's own, a
// catcher of error reports, actions run from inside a modal showing, and the checks of the
// window font.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "platform/message_box.h"
#include "tests/test_platform.h"

namespace secondary_window_test {

inline const QString kTitle = QStringLiteral("Тарвиль");

// A fresh folder, the current one while the object lives.
class CurrentFolder {
 public:
  CurrentFolder() : previous_(QDir::currentPath()) { QDir::setCurrent(folder_.path()); }
  ~CurrentFolder() { QDir::setCurrent(previous_); }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

  QString FullPath(const QString& name) const {
    return QDir(folder_.path()).absoluteFilePath(name);
  }

  void Write(const QString& name, const QByteArray& contents) const {
    QFile file(FullPath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(contents), contents.size());
  }

 private:
  QTemporaryDir folder_;
  QString previous_;
};

// An error report as it was shown, just before its OK button was pressed.
struct SeenReport {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Presses OK on every error report as soon as it is shown, remembering what each showed.
class ErrorReportCatcher {
 public:
  ErrorReportCatcher() {
    poll_.setInterval(0);
    QObject::connect(&poll_, &QTimer::timeout, [this] { CloseOpenReport(); });
    poll_.start();
  }

  QList<SeenReport> reports;

 private:
  void CloseOpenReport() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box == nullptr || !box->isVisible() ||
          box->objectName() != QLatin1String(platform::kErrorReportName)) {
        continue;
      }
      reports.append({box->windowTitle(), box->text(), box->icon()});
      box->button(QMessageBox::Ok)->click();
    }
  }

  QTimer poll_;
};

// Exactly one error report was shown: the application title, the error icon, and a text in
// Russian naming the file's full path and the system's reason, and the program's own folder,
// which does not hold the file either.
inline void CheckOneMissingFileReport(const ErrorReportCatcher& catcher, const QString& fullPath) {
  QCOMPARE(catcher.reports.size(), 1);
  const SeenReport& report = catcher.reports.first();
  QCOMPARE(report.title, kTitle);
  QCOMPARE(report.icon, QMessageBox::Critical);
  const QString opening =
      QStringLiteral("Не удалось открыть файл «%1». %2. Нет его и в ")
          .arg(test_platform::ReportedPath(fullPath), test_platform::FileNotFoundReason());
  QVERIFY2(report.text.startsWith(opening), qPrintable(report.text));
  QVERIFY2(
      report.text.contains(test_platform::ReportedPath(QCoreApplication::applicationDirPath())),
      qPrintable(report.text));
}

// Runs action from inside the modal showing of window, once window is active and modal: the
// application's active window (which has then received the focus), not only the system's.
inline void WhenShownModally(QWidget* window, std::function<void()> action) {
  QTimer::singleShot(0, window, [window, action] {
    if (QApplication::activeWindow() == window && QApplication::activeModalWidget() == window) {
      action();
    } else {
      WhenShownModally(window, action);
    }
  });
}

// The first showing of window is placed by the window system, as a plain window of its
// size and frame would be; moved and closed, it opens again where it was left.
inline void CheckPlacedByWindowSystemThenKept(QDialog* window) {
  QWidget plain(nullptr, window->windowFlags());
  plain.resize(window->size());
  plain.show();
  QVERIFY(QTest::qWaitForWindowExposed(&plain));
  const QPoint systemPosition = plain.pos();
  plain.hide();

  QPoint firstPosition;
  WhenShownModally(window, [&] {
    firstPosition = window->pos();
    window->move(systemPosition + QPoint(40, 30));
    window->close();
  });
  window->exec();
  QCOMPARE(firstPosition, systemPosition);

  QPoint secondPosition;
  WhenShownModally(window, [&] {
    secondPosition = window->pos();
    window->close();
  });
  window->exec();
  QCOMPARE(secondPosition, systemPosition + QPoint(40, 30));
}

// Every test leaves all windows closed.
inline void CheckNoWindowLeftOpen() {
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->windowTitle()));
  }
}

// The caption, a client size the user cannot change, and the window font: a sans-serif
// face at 11 pixels that has Cyrillic glyphs.
inline void CheckWindow(const QWidget* window, const QString& caption, QSize size) {
  QCOMPARE(window->windowTitle(), caption);
  QCOMPARE(window->size(), size);
  QCOMPARE(window->minimumSize(), size);
  QCOMPARE(window->maximumSize(), size);
  QCOMPARE(window->font().pixelSize(), 11);
  QVERIFY(!QFontInfo(window->font()).fixedPitch());
  QVERIFY(QFontMetrics(window->font()).inFont(QChar(u'Ж')));
}

// A document window: a top-level window with minimize, maximize and close buttons, and its
// word-wrapped view with a vertical scroll bar at geometry.
inline void CheckDocumentWindow(const QWidget* window, const QTextEdit* view,
                                const QRect& geometry) {
  QCOMPARE(window->windowType(), Qt::Window);
  QVERIFY(window->windowFlags().testFlags(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint));
  QCOMPARE(view->geometry(), geometry);
  QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  QCOMPARE(view->lineWrapMode(), QTextEdit::WidgetWidth);
}

}  // namespace secondary_window_test
