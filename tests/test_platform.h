// What the system the tests run on says and is, where the tests compare with it.
#pragma once

#include <QDebug>
#include <QDir>
#include <QString>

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

// False under Wine, where what a child window presents with OpenGL cannot be read back (see
// below); the test's output says that the check was left out.
inline bool ChildWindowGlIsPresented() {
  if (!UnderWine()) return true;
  qInfo("Wine does not present OpenGL drawing in child windows on this display: check left out");
  return false;
}

}  // namespace test_platform

// Ends a Qt test as skipped, with the reason, where what follows reads back the OpenGL drawing
// of a child window: Wine on a virtual display does not present it (real Windows does).
#define SKIP_CHILD_WINDOW_GL_READBACK_UNDER_WINE()                                    \
  do {                                                                                \
    if (test_platform::UnderWine())                                                   \
      QSKIP("Wine does not present OpenGL drawing in child windows on this display"); \
  } while (false)
