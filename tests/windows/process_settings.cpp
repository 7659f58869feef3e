// SPDX-License-Identifier: GPL-3.0-or-later
// Prints what a Windows program's manifest asks of the system and what the process gets: the
// manifest settings of the program named (read from its manifest resource through an
// activation context, as the system's loader reads them), then this process's DPI awareness
// before and after Qt's start-up, and how many of Qt's messages spoke of DPI awareness. Built
// once without a manifest, to see what Qt sets by itself, and once with melovir.exe's.
//
//   process_settings <program.exe>
#define _WIN32_WINNT 0x0A00
#include <windows.h>

#include <QGuiApplication>
#include <QString>
#include <cstdio>

namespace {

int awarenessWarnings = 0;

void CountAwarenessWarnings(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (message.contains(QStringLiteral("DpiAwareness"), Qt::CaseInsensitive)) ++awarenessWarnings;
  std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The value of one windowsSettings entry of the program's manifest, "-" without one.
QString ManifestSetting(HANDLE context, const wchar_t* space, const wchar_t* name) {
  wchar_t value[256] = L"";
  SIZE_T written = 0;
  if (!QueryActCtxSettingsW(0, context, space, name, value, 256, &written)) return "-";
  return QString::fromWCharArray(value);
}

const char* AwarenessName(DPI_AWARENESS_CONTEXT context) {
  struct Known {
    DPI_AWARENESS_CONTEXT context;
    const char* name;
  };
  const Known known[] = {
      {DPI_AWARENESS_CONTEXT_UNAWARE, "unaware"},
      {DPI_AWARENESS_CONTEXT_SYSTEM_AWARE, "system"},
      {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE, "per-monitor"},
      {DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, "per-monitor-v2"},
  };
  for (const Known& each : known) {
    if (AreDpiAwarenessContextsEqual(context, each.context)) return each.name;
  }
  return "other";
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: process_settings <program.exe>\n", stderr);
    return 2;
  }
  ACTCTXW request = {};
  request.cbSize = sizeof request;
  request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  const std::wstring program = QString::fromLocal8Bit(argv[1]).toStdWString();
  request.lpSource = program.c_str();
  request.lpResourceName = MAKEINTRESOURCEW(1);
  const HANDLE manifest = CreateActCtxW(&request);
  if (manifest == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "no manifest in %s (%lu)\n", argv[1], GetLastError());
    return 1;
  }
  const wchar_t* settings2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
  const wchar_t* settings2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
  std::printf("dpiAware=%s\n", qPrintable(ManifestSetting(manifest, settings2005, L"dpiAware")));
  std::printf("dpiAwareness=%s\n",
              qPrintable(ManifestSetting(manifest, settings2016, L"dpiAwareness")));
  std::printf("longPathAware=%s\n",
              qPrintable(ManifestSetting(manifest, settings2016, L"longPathAware")));
  ReleaseActCtx(manifest);

  std::printf("before=%s\n", AwarenessName(GetThreadDpiAwarenessContext()));
  qInstallMessageHandler(CountAwarenessWarnings);
  QGuiApplication application(argc, argv);
  std::printf("after=%s\n", AwarenessName(GetThreadDpiAwarenessContext()));
  std::printf("awareness-warnings=%d\n", awarenessWarnings);
  return 0;
}
