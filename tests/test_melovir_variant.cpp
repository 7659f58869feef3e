// SPDX-License-Identifier: GPL-3.0-or-later
// `melovir FILE`: the program body run in-process with a variant file from a folder of its
// own (a Cyrillic name with spaces), started from another. A good variant opens once the main
// window shows: its fields, its moment and its title in the caption. A bad one leaves the
// window as it starts, with one message naming the file, the line and the reason.
//
//   test_melovir_variant good|bad
//
// The program's main is compiled here as RunMelovir; an observer installed when the
// application object is created answers the documents' error reports (the folder it starts
// from holds none) and checks the main window from inside its event loop.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "forms/Unit1.h"
#include "platform/message_box.h"
#include "tests/program_checks.h"

int RunMelovir(int argc, char* argv[]);

namespace {

bool badVariant = false;
QString variantPath;

struct Seen {
  QStringList messages;  // the texts of the program's message boxes
  QString caption;
  QStringList fields;  // height, half-angle, slope, A, B
  QString time;
  bool paused = false;
  bool timedOut = false;
};
Seen seen;

// Presses OK on every box the program shows, keeping the texts of its messages.
void AnswerBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box == nullptr || !box->isVisible()) continue;
    if (box->objectName() == QLatin1String(platform::kMessageBoxName)) seen.messages << box->text();
    box->button(QMessageBox::Ok)->click();
  }
}

// The window as it stands once the variant has opened (its title in the caption) or, for a
// bad one, once its message has been answered.
bool Settled() {
  if (Form1 == nullptr || !Form1->isVisible()) return false;
  return badVariant ? !seen.messages.isEmpty() : Form1->windowTitle().contains(u'—');
}

void Observe() {
  if (test_program::TimedOut()) {
    seen.timedOut = true;
    return;
  }
  AnswerBoxes();
  if (!Settled()) {
    QTimer::singleShot(10, Observe);
    return;
  }
  seen.caption = Form1->windowTitle();
  for (const QLineEdit* field :
       {Form1->Edit2, Form1->Edit3, Form1->Edit25, Form1->Edit4, Form1->Edit6}) {
    seen.fields << field->text();
  }
  seen.time = Form1->Edit12->text();
  seen.paused = Form1->RunState() == TRunState::Paused;
  Form1->close();
}

void InstallObserver() { QTimer::singleShot(0, Observe); }
Q_COREAPP_STARTUP_FUNCTION(InstallObserver)

using test_program::Check;

}  // namespace

int main(int argc, char* argv[]) {
  badVariant = argc > 1 && std::strcmp(argv[1], "bad") == 0;
  // Windows gives a program its arguments in UTF-16; passed in here as bytes they are read in
  // the system's code page, which need not have Cyrillic letters (the Windows tests start the
  // program itself from a Cyrillic folder).
#ifdef Q_OS_WIN
  QTemporaryDir lessons(QDir::tempPath() + QStringLiteral("/Lessons of class 9-XXXXXX"));
  const QString name = QStringLiteral("Variant 3.melovir");
#else
  QTemporaryDir lessons(QDir::tempPath() + QStringLiteral("/Уроки 9 класса-XXXXXX"));
  const QString name = QStringLiteral("Вариант 3.melovir");
#endif
  QTemporaryDir startFolder;
  variantPath = QDir(lessons.path()).filePath(name);
  {
    QFile file(variantPath);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(badVariant ? "title = Вариант 3\nheight = 4O\n"
                          : "title = Вариант 3\nradius = 10\nheight = 30\nfixed-half-angle = 30\n"
                            "precession-rate = 2\nat = 1.5\n");
  }
  QDir::setCurrent(startFolder.path());
  const QByteArray path = variantPath.toUtf8();
  char program[] = "melovir";
  char* arguments[] = {program, const_cast<char*>(path.constData()), nullptr};
  const int exitCode = RunMelovir(2, arguments);

  Check(!seen.timedOut, "the variant was opened (or refused) and the window closed in time");
  Check(exitCode == 0, "exit code 0");
  const QString caption = QStringLiteral("Качение конуса по конусу (без проскальзывания)");
  if (badVariant) {
    Check(seen.messages.size() == 1, "one message");
    const QString named = QDir::toNativeSeparators(variantPath) + QStringLiteral(":2: ");
    Check(seen.messages.value(0).contains(named), "it names the file and the line");
    Check(seen.messages.value(0).contains(QStringLiteral("'4O' — не число")), "and the reason");
    Check(seen.caption == caption, "the caption stays as it is");
    Check(seen.fields == QStringList({"30", "20", "50", "1", "3"}), "the fields stay as they are");
  } else {
    Check(seen.messages.isEmpty(), "no message");
    Check(seen.caption == caption + QStringLiteral(" — Вариант 3"), "the title in the caption");
    Check(seen.fields.value(0) == QStringLiteral("30") && seen.fields.value(2) == "60" &&
              seen.fields.value(4) == QStringLiteral("0"),
          "the fields of the variant");
    Check(seen.paused && seen.time.startsWith(QStringLiteral("1")) &&
              seen.time.endsWith(QStringLiteral("5000")),
          "the run stopped at its moment 1.5");
  }
  for (const QString& text : seen.messages) std::printf("  message: %s\n", qPrintable(text));
  std::printf("  caption: %s\n", qPrintable(seen.caption));
  return test_program::Finish();
}
