// SPDX-License-Identifier: GPL-3.0-or-later
// The program body, run in-process from an empty folder: one error report for each missing
// document, in the order of the windows, both before the main window is shown and with the
// animation already ticking behind them; then the main window runs, maximized, with the two
// document windows empty, and closing it ends the program with exit code 0. The software
// renderer's thread count is two unless the environment set one, which is kept.
//
// The program's main is compiled here as RunMelovir; an observer installed when the
// application object is created watches the start-up from inside its event loops.
#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/message_box.h"
#include "tests/program_checks.h"
#include "tests/test_platform.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

int RunMelovir(int argc, char* argv[]);

namespace {

// What the observer saw.
struct StartUp {
  QStringList reportTexts;
  QString programFolder;  // the program's own, which its reports name
  QStringList reportTitles;
  bool reportAfterMainWindowShown = false;
  bool tickedBehindEveryReport = true;
  bool mainWindowMaximized = false;
  QList<QSize> iconSizes;
  QStringList taskbarButtons;  // Windows: the texts of the process's taskbar buttons
  QString mainCaption;
  bool documentWindowsEmpty = false;
  bool mainWindowRan = false;
  QString undoText;  // the first item of an entry field's context menu
  QStringList reportFamilies;
  QString windowFamily, menuFamily, contextMenuFamily;
  bool timedOut = false;
};
StartUp seen;

QMessageBox* OpenErrorReport() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box != nullptr && box->isVisible() &&
        box->objectName() == QLatin1String(platform::kErrorReportName)) {
      return box;
    }
  }
  return nullptr;
}

// Waits, inside the open report's event loop, until the animation has advanced, then
// presses OK.
void AnswerReport(QMessageBox* box) {
  seen.reportTexts << box->text();
  seen.programFolder = test_platform::ReportedPath(QCoreApplication::applicationDirPath());
  seen.reportTitles << box->windowTitle();
  seen.reportFamilies << QFontInfo(box->font()).family();
  seen.reportAfterMainWindowShown |= Form1->isVisible();
  const double shownAt = Form1->Model.CurTime;
  const QDeadlineTimer deadline(5000);
  while (Form1->Model.CurTime == shownAt && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  seen.tickedBehindEveryReport &= Form1->Model.CurTime > shownAt;
  box->button(QMessageBox::Ok)->click();
}

#ifdef Q_OS_WIN
// The texts of this process's windows that Windows gives a taskbar button: shown, and either
// marked as an application window or neither owned by another window nor a tool window.
QStringList TaskbarButtonTexts() {
  QStringList texts;
  EnumWindows(
      [](HWND window, LPARAM list) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
        const bool button =
            (style & WS_EX_APPWINDOW) != 0 ||
            (GetWindow(window, GW_OWNER) == nullptr && (style & WS_EX_TOOLWINDOW) == 0);
        if (process == GetCurrentProcessId() && IsWindowVisible(window) && button) {
          wchar_t text[256] = {};
          GetWindowTextW(window, text, 256);
          reinterpret_cast<QStringList*>(list)->append(QString::fromWCharArray(text));
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&texts));
  return texts;
}
#endif

// Once the main window is up: the document windows are empty and the run goes on; then
// the main window is closed as the user would.
void CheckRunningProgram() {
  seen.mainWindowMaximized = Form1->isMaximized();
  seen.iconSizes = Form1->windowIcon().availableSizes();
  std::sort(seen.iconSizes.begin(), seen.iconSizes.end(),
            [](QSize l, QSize r) { return l.width() < r.width(); });
#ifdef Q_OS_WIN
  seen.taskbarButtons = TaskbarButtonTexts();
  seen.mainCaption = Form1->windowTitle();
#endif
  seen.documentWindowsEmpty =
      Form2->RichEdit1->document()->isEmpty() && Form3->RichEdit1->document()->isEmpty();
  const std::unique_ptr<QMenu> menu(Form1->Edit2->createStandardContextMenu());
  seen.undoText = menu->actions().value(0)->text();
  seen.contextMenuFamily = QFontInfo(menu->font()).family();
  seen.windowFamily = QFontInfo(Form1->font()).family();
  seen.menuFamily = QFontInfo(Form1->N1->font()).family();
  const double shownAt = Form1->Model.CurTime;
  QTimer::singleShot(350, Form1, [shownAt] {
    seen.mainWindowRan = Form1->Model.CurTime > shownAt;
    Form1->close();
  });
}

void Observe() {
  if (test_program::TimedOut()) {
    seen.timedOut = true;
    return;
  }
  if (QMessageBox* box = OpenErrorReport()) {
    AnswerReport(box);
  } else if (Form1 != nullptr && Form1->isVisible() && Form3 != nullptr) {
    CheckRunningProgram();
    return;
  }
  QTimer::singleShot(0, Observe);
}

void InstallObserver() { QTimer::singleShot(0, Observe); }
Q_COREAPP_STARTUP_FUNCTION(InstallObserver)

using test_program::Check;

}  // namespace

int main(int argc, char* argv[]) {
  QTemporaryDir emptyFolder;
  const QString folderPath = QDir(emptyFolder.path()).canonicalPath();
  QDir::setCurrent(folderPath);
  const QByteArray usersThreads = qgetenv("LP_NUM_THREADS");

  const int exitCode = RunMelovir(argc, argv);

  Check(!seen.timedOut, "start-up finished and the main window was closed in time");
  Check(exitCode == 0, "exit code 0");
  Check(seen.reportTexts.size() == 2, "two error reports");
  Check(seen.reportTexts.value(0).contains(
            test_platform::ReportedPath(QDir(folderPath).filePath("View.rtf"))),
        "the first report names the full path of View.rtf");
  Check(seen.reportTexts.value(1).contains(
            test_platform::ReportedPath(QDir(folderPath).filePath("help.rtf"))),
        "the second report names the full path of help.rtf");
  Check(std::all_of(seen.reportTexts.begin(), seen.reportTexts.end(),
                    [](const QString& text) {
                      return text.startsWith(QStringLiteral("Не удалось открыть файл «")) &&
                             text.contains(test_platform::FileNotFoundReason()) &&
                             text.contains(QStringLiteral("«%1»").arg(seen.programFolder));
                    }),
        "each report says in Russian that neither this folder nor the program's holds the file");
  Check(seen.reportTitles == QStringList(2, QStringLiteral("Тарвиль")),
        "the reports carry the application title");
  Check(!seen.reportAfterMainWindowShown, "both reports come before the main window is shown");
  Check(seen.tickedBehindEveryReport, "the animation ticks while a report is open");
  Check(seen.mainWindowMaximized, "the main window opens maximized");
  Check(seen.iconSizes == QList<QSize>({{16, 16}, {24, 24}, {32, 32}, {48, 48}, {256, 256}}),
        "the windows' icon holds each of its sizes");
#ifdef Q_OS_WIN
  // Windows labels a taskbar button with its window's text: the one button is the main
  // window's, and shows its caption.
  Check(seen.taskbarButtons == QStringList(seen.mainCaption),
        "one taskbar button, the main window's, labelled with its caption");
  std::printf("  taskbar buttons: %s\n", qPrintable(seen.taskbarButtons.join(" | ")));
#endif
  Check(seen.documentWindowsEmpty, "the document windows are empty");
  Check(seen.mainWindowRan, "the run goes on in the main window");
  Check(qgetenv("LP_NUM_THREADS") == (usersThreads.isNull() ? "2" : usersThreads),
        "the software renderer's thread count is two, or the one the environment set");
  Check(seen.undoText.startsWith(QStringLiteral("&Отменить")),
        "Qt's own texts are Russian whatever the system's language");
  std::printf("  context menu: %s\n", qPrintable(seen.undoText));
  Check(seen.menuFamily == seen.windowFamily && seen.contextMenuFamily == seen.windowFamily,
        "the menus show the main window's font family");
  Check(seen.reportFamilies == QStringList(2, seen.windowFamily),
        "the error reports show the main window's font family");
  std::printf("  font family: %s\n", qPrintable(seen.windowFamily));
  for (const QString& text : seen.reportTexts) std::printf("  report: %s\n", qPrintable(text));
  return test_program::Finish();
}
