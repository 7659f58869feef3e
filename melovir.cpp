// SPDX-License-Identifier: GPL-3.0-or-later
// Melovir: the program body. Sets the application title, creates the four windows in
// order and runs the event loop until the main window closes. `melovir FILE` opens the
// variant FILE once the main window shows.
#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTimer>
#include <QTranslator>
#include <cstdio>
#include <cstring>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "forms/About.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/file_control.h"
#include "forms/form_fonts.h"
#include "model/float_environment.h"
#include "platform/message_box.h"
#include "platform/toolkit_texts.h"

namespace {

// `melovir --version` prints the version the packages carry and exits; every other command
// line starts the program as always.
bool VersionAsked(int argc, char* argv[]) {
  return argc == 2 && std::strcmp(argv[1], "--version") == 0;
}

void PrintVersion() {
  static const char text[] = "melovir " MELOVIR_VERSION "\n";
#ifdef Q_OS_WIN
  // A window program has no standard output unless it is redirected; started from a console,
  // it writes to that console.
  if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                       OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    WriteConsoleA(console, text, sizeof text - 1, &written, nullptr);
    CloseHandle(console);
    return;
  }
#endif
  std::fputs(text, stdout);
}

// Without a platform chosen and without an X or Wayland display, Qt could only abort with
// its plugin report; the program says plainly what is missing instead. Windows always has
// its desktop.
bool DisplayAvailable() {
#ifdef Q_OS_WIN
  return true;
#else
  return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// Mesa's software rasterizer starts a thread for every core, and for a scene this small the
// threads cost more CPU than they save; two keep each frame of a long trajectory inside the
// tick. Only that renderer reads the variable, so hardware drivers and other systems are
// not affected, and a value the user set stays. It is read when the GL driver loads.
void LimitSoftwareRendererThreads() {
  if (!qEnvironmentVariableIsSet("LP_NUM_THREADS")) qputenv("LP_NUM_THREADS", "2");
}

// Qt's own texts (the entry fields' context menu, the standard buttons and dialogs) speak
// Russian like the rest of the interface, whatever the system's language. They come from
// Qt's translations folder, or else from the folder "translations" beside the executable,
// where the Windows package keeps them.
void LoadToolkitTranslation(QTranslator& translator) {
  const QString name = QStringLiteral("qtbase_ru");
  const QString folders[] = {
      QLibraryInfo::path(QLibraryInfo::TranslationsPath),
      QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
  };
  for (const QString& folder : folders) {
    if (translator.load(name, folder)) {
      QCoreApplication::installTranslator(&translator);
      return;
    }
  }
}

// The variant file the command line names: its first argument that is no option (Qt has
// taken its own options out), or nothing.
QString VariantArgument() {
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype k = 1; k < arguments.size(); ++k) {
    if (!arguments[k].startsWith(u'-')) return arguments[k];
  }
  return {};
}

}  // namespace

int main(int argc, char* argv[]) {
  if (VersionAsked(argc, argv)) {
    PrintVersion();
    return 0;
  }
  if (!DisplayAvailable()) {
    std::fputs(
        "melovir: no display is available (DISPLAY and WAYLAND_DISPLAY are not set). "
        "Start it in a graphical session, or headless under xvfb-run.\n",
        stderr);
    return 1;
  }
  melovir::MaskFloatingPointExceptions();
  LimitSoftwareRendererThreads();
  QApplication application(argc, argv);
  QTranslator toolkitTranslation;
  LoadToolkitTranslation(toolkitTranslation);
  platform::TToolkitTexts toolkitTexts;  // what Qt's Russian translation lacks
  QCoreApplication::installTranslator(&toolkitTexts);
  forms::UseWindowFaceEverywhere();
  platform::SetApplicationTitle(QStringLiteral("Тарвиль"));
  // The program icon on every window and the taskbar, at each size it is drawn in, so that
  // none is scaled from another; the desktop entry of the same name.
  QIcon icon(QStringLiteral(":/melovir_icon.png"));
  for (int size : {16, 24, 48, 256}) {
    icon.addFile(QStringLiteral(":/melovir_icon_%1.png").arg(size));
  }
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("melovir"));

  Form1 = new TForm1;  // its creation starts the animation timer
  Form2 = new TForm2;  // loads "View.rtf"
  Form3 = new TForm3;  // loads "help.rtf"
  AboutBox = new TAboutBox;

  Form1->showMaximized();
  // Opened in the event loop, so that its messages stand over the shown window.
  if (const QString variant = VariantArgument(); !variant.isEmpty()) {
    QTimer::singleShot(0, Form1, [variant] { Form1->File->OpenVariant(variant); });
  }
  application.exec();

  delete AboutBox;
  delete Form3;
  delete Form2;
  delete Form1;
  return 0;
}
