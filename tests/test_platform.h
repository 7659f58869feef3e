// SPDX-License-Identifier: GPL-3.0-or-later
// What the system the tests run on says and is, where the tests compare with it.
#pragma once

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace test_platform {

// The system's reason for a file that does not exist, as the program's reports give it: in
// Russian, as the Russian system words it.
inline QString FileNotFoundReason() {
#ifdef Q_OS_WIN
  return QStringLiteral("Не удаётся найти указанный файл");
#else
  return QStringLiteral("Нет такого файла или каталога");
#endif
}

// A path as the system's reports write it (with "\" on Windows).
inline QString ReportedPath(const QString& path) { return QDir::toNativeSeparators(path); }

// Wine, detected by the function its ntdll adds, which Windows' own does not have.
inline bool UnderWine() {
#ifdef Q_OS_WIN
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

#ifndef Q_OS_WIN
// The window ids an X property of window (0 for the root) names, as xprop prints them.
inline QList<WId> XWindowProperty(WId window, const char* property) {
  QProcess xprop;
  QStringList arguments{QStringLiteral("-notype")};
  arguments << (window == 0 ? QStringList{QStringLiteral("-root")}
                            : QStringList{QStringLiteral("-id"), QString::number(window)});
  xprop.start(QStringLiteral("xprop"), arguments << QString::fromLatin1(property));
  if (!xprop.waitForFinished(10000)) return {};
  QList<WId> ids;
  static const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
  for (auto it = id.globalMatch(QString::fromLatin1(xprop.readAllStandardOutput()));
       it.hasNext();) {
    ids << it.next().captured().toULongLong(nullptr, 16);
  }
  return ids;
}
#endif

// The native window that owns window: its owner on Windows, its WM_TRANSIENT_FOR on X11;
// 0 for none.
inline WId OwnerOf(const QWidget* window) {
#ifdef Q_OS_WIN
  return reinterpret_cast<WId>(GetWindow(reinterpret_cast<HWND>(window->winId()), GW_OWNER));
#else
  return XWindowProperty(window->winId(), "WM_TRANSIENT_FOR").value(0);
#endif
}

// Whether a window manager stacks the windows: always on Windows, on X11 where one runs.
inline bool WindowsAreManaged() {
#ifdef Q_OS_WIN
  return true;
#else
  return !XWindowProperty(0, "_NET_SUPPORTING_WM_CHECK").isEmpty();
#endif
}

// Asks the window system to raise and activate window as a click on its frame would (on X11
// through the window manager, as a pager asks it); true once it was done.
inline bool RaiseAsTheUserWould(const QWidget* window) {
#ifdef Q_OS_WIN
  return SetForegroundWindow(reinterpret_cast<HWND>(window->winId())) != 0;
#else
  return QProcess::execute(QStringLiteral("xdotool"),
                           {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                            QString::number(window->winId())}) == 0;
#endif
}

// Whether upper is stacked above lower (both shown top-level windows).
inline bool StackedAbove(const QWidget* upper, const QWidget* lower) {
#ifdef Q_OS_WIN
  // Down the z-order from upper.
  for (HWND below = GetWindow(reinterpret_cast<HWND>(upper->winId()), GW_HWNDNEXT);
       below != nullptr; below = GetWindow(below, GW_HWNDNEXT)) {
    if (below == reinterpret_cast<HWND>(lower->winId())) return true;
  }
  return false;
#else
  // The managed windows, bottom first.
  const QList<WId> stacking = XWindowProperty(0, "_NET_CLIENT_LIST_STACKING");
  const qsizetype at = stacking.indexOf(upper->winId());
  return at >= 0 && stacking.indexOf(lower->winId()) >= 0 && at > stacking.indexOf(lower->winId());
#endif
}

// Whether what a child window draws with OpenGL reaches the screen: a window above the others
// whose child, a native window as the 3D view is, is cleared to one colour with OpenGL, then
// that part of the screen read back.
inline bool ChildWindowGlReachesScreen() {
  const QColor colour(40, 160, 220);
  QWidget top;
  top.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  top.setGeometry(40, 40, 96, 96);
  auto* child = new QWindow;
  child->setSurfaceType(QSurface::OpenGLSurface);
  QWidget* container = QWidget::createWindowContainer(child, &top);
  container->setGeometry(16, 16, 64, 64);
  top.show();
  QOpenGLContext context;
  if (!QTest::qWaitForWindowExposed(child) || !context.create()) return false;
  return QTest::qWaitFor(
      [&] {
        if (!context.makeCurrent(child)) return false;
        QOpenGLFunctions* gl = context.functions();
        gl->glClearColor(colour.redF(), colour.greenF(), colour.blueF(), 1);
        gl->glClear(GL_COLOR_BUFFER_BIT);
        context.swapBuffers(child);
        const QPoint at = container->mapToGlobal(container->rect().center());
        const QImage shown = child->screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
        return !shown.isNull() && shown.pixelColor(0, 0) == colour;
      },
      5000);
}

inline constexpr char kChildWindowGlNotShown[] =
    "Wine does not show OpenGL drawing in child windows on this display";

// False under a Wine whose display does not show what a child window draws with OpenGL, as
// Debian's Wine 8 with its own X11 driver (`make test-windows` runs Wine with a mended one),
// found out once by looking at a drawing. Windows itself always shows it.
inline bool ChildWindowGlShown() {
  static const bool shown = !UnderWine() || ChildWindowGlReachesScreen();
  return shown;
}

// ChildWindowGlShown(), saying in the test's output when the check that needs it is left out.
inline bool ChildWindowGlIsPresented() {
  if (ChildWindowGlShown()) return true;
  qInfo("%s: check left out", kChildWindowGlNotShown);
  return false;
}

}  // namespace test_platform

// Ends a Qt test as skipped, with the reason, where what follows reads back the OpenGL drawing
// of a child window and this Wine does not show it.
#define SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE()                                          \
  do {                                                                                      \
    if (!test_platform::ChildWindowGlShown()) QSKIP(test_platform::kChildWindowGlNotShown); \
  } while (false)
