// Melovir: the program body. Sets the application title, creates the four windows in
// order and runs the event loop until the main window closes.
#include <QApplication>
#include <QIcon>
#include <cstdio>

#include "forms/About.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "model/float_environment.h"
#include "platform/message_box.h"

namespace {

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

}  // namespace

int main(int argc, char* argv[]) {
  if (!DisplayAvailable()) {
    std::fputs("melovir: no display is available (DISPLAY and WAYLAND_DISPLAY are not set). "
               "Start it in a graphical session, or headless under xvfb-run.\n",
               stderr);
    return 1;
  }
  melovir::MaskFloatingPointExceptions();
  QApplication application(argc, argv);
  platform::SetApplicationTitle(QStringLiteral("Тарвиль"));
  // The program icon on every window and the taskbar; the desktop entry of the same name.
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/melovir_icon.png")));
  QGuiApplication::setDesktopFileName(QStringLiteral("melovir"));

  Form1 = new TForm1;  // its creation starts the animation timer
  Form2 = new TForm2;  // loads "View.rtf"
  Form3 = new TForm3;  // loads "help.rtf"
  AboutBox = new TAboutBox;

  Form1->showMaximized();
  application.exec();

  delete AboutBox;
  delete Form3;
  delete Form2;
  delete Form1;
  return 0;
}
