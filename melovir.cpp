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
// its plugin report; the program says plainly what is missing instead.
bool DisplayAvailable() {
  return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Mesa's software rasterizer starts a thread for every core, and for a scene this small the
// threads cost more CPU than they save; two keep each frame of a long trajectory inside the
// tick. Only that renderer reads the variable, so hardware drivers and other systems are
// not affected, and a value the user set stays. It is read when the GL driver loads.
void LimitSoftwareRendererThreads() {
  if (!qEnvironmentVariableIsSet("LP_NUM_THREADS")) qputenv("LP_NUM_THREADS", "2");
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
  LimitSoftwareRendererThreads();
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
