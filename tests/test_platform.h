// SPDX-License-Identifier: GPL-3.0-or-later
// What the system the tests run on says and is, where the tests compare with it.
#pragma once

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace test_platform {

// The system's reason for a file that does not exist, as its error reports give it.
inline QString FileNotFoundReason() {
#ifdef Q_OS_WIN
  wchar_t* text = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, ERROR_FILE_NOT_FOUND, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  const QString reason = QString::fromWCharArray(text).trimmed();
  LocalFree(text);
  return reason;
#else
  return QStringLiteral("No such file or directory");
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
