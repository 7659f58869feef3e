// SPDX-License-Identifier: GPL-3.0-or-later
// The message box and the error report: modal, caption, icon, plain text, a single OK
// button, and a nested event loop in which timers go on.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/message_box.h"

namespace {

// What a box showed before it was closed with its OK button.
struct SeenBox {
  // Stays false until the closing callback has met the box, so the defaults below cannot pass for
  // recorded values.
  bool found = false;
  QString caption;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString text;
  bool plainText = false;
  bool modal = false;
  qsizetype buttonCount = 0;
  QMessageBox::StandardButton button = QMessageBox::NoButton;
};

// Finds the box by its object name, which tells a plain message from an error report. A hidden box
// does not count, and null means that none is up yet, so callers try again later.
QMessageBox* FindOpenBox(const char* objectName) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    if (box && box->isVisible() && box->objectName() == QLatin1String(objectName)) return box;
  }
  return nullptr;
}

// Once the box is up, records what it shows and presses its OK button.
void CloseWhenShown(const char* objectName, SeenBox& seen) {
  // The callback runs only once an event loop does, which here is the box's own nested loop. It
  // keeps a reference to seen, so the caller's object must live until the box has closed.
  QTimer::singleShot(0, [objectName, &seen] {
    QMessageBox* box = FindOpenBox(objectName);
    // Queues itself again while the box is not up; a name that never appears would keep this going
    // without end.
    if (!box) return CloseWhenShown(objectName, seen);
    seen.found = true;
    seen.caption = box->windowTitle();
    seen.icon = box->icon();
    seen.text = box->text();
    seen.plainText = box->textFormat() == Qt::PlainText;
    seen.modal = QApplication::activeModalWidget() == box;
    seen.buttonCount = box->buttons().size();
    seen.button = box->standardButton(box->buttons().value(0));
    // The click ends the nested loop and lets the blocked call return, so it comes after
    // everything has been recorded.
    box->button(QMessageBox::Ok)->click();
  });
}

// Held as a plain char array, so the rows decode it with fromUtf8 before use.
const char kInputError[] =
    "Некорректно введены данные! Введите действительное число! В качестве разделителя целой и "
    "дробной части используйте \",\"!";

}  // namespace

class TestMessageBox : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void titleFallsBackToTheApplicationName();
  void boxShowsTitleIconTextAndOneOk_data();
  void boxShowsTitleIconTextAndOneOk();
  void errorReportEndsTheTextWithAFullStop_data();
  void errorReportEndsTheTextWithAFullStop();
  void timersGoOnWhileABoxIsOpen();
};

// The title is shared by the whole program and one test changes it, so it is set again before each
// test and row.
void TestMessageBox::init() { platform::SetApplicationTitle(QStringLiteral("Тарвиль")); }

void TestMessageBox::cleanup() { QVERIFY(QApplication::topLevelWidgets().isEmpty()); }

void TestMessageBox::titleFallsBackToTheApplicationName() {
  // An empty title stands for none, and the application's name is given instead; a title set later
  // takes over again.
  platform::SetApplicationTitle(QString());
  QCOMPARE(platform::ApplicationTitle(), QCoreApplication::applicationName());
  platform::SetApplicationTitle(QStringLiteral("Тарвиль"));
  QCOMPARE(platform::ApplicationTitle(), QStringLiteral("Тарвиль"));
}

void TestMessageBox::boxShowsTitleIconTextAndOneOk_data() {
  QTest::addColumn<bool>("errorReport");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("icon");
  QTest::addColumn<QString>("shown");
  QTest::newRow("message-input-error")
      << false << QString::fromUtf8(kInputError) << int(QMessageBox::NoIcon)
      << QString::fromUtf8(kInputError);
  // Differs from a plain message in two ways: the critical icon, and the full stop added to the
  // text.
  QTest::newRow("error-report-conversion")
      << true << "'abc' is not a valid floating point value" << int(QMessageBox::Critical)
      << "'abc' is not a valid floating point value.";
}

void TestMessageBox::boxShowsTitleIconTextAndOneOk() {
  QFETCH(bool, errorReport);
  QFETCH(QString, text);
  QFETCH(int, icon);
  QFETCH(QString, shown);
  SeenBox seen;
  // Has to be queued before the box opens, because the calls below return only when it has been
  // closed. The name must match the kind of box, or the callback would never find it.
  CloseWhenShown(errorReport ? platform::kErrorReportName : platform::kMessageBoxName, seen);
  if (errorReport) {
    platform::ShowErrorReport(text);
  } else {
    platform::ShowMessage(text);
  }
  QVERIFY(seen.found);
  QCOMPARE(seen.caption, QStringLiteral("Тарвиль"));
  QCOMPARE(int(seen.icon), icon);
  QCOMPARE(seen.text, shown);
  QVERIFY(seen.plainText);
  QVERIFY(seen.modal);
  QCOMPARE(seen.buttonCount, 1);
  QCOMPARE(seen.button, QMessageBox::Ok);
}

void TestMessageBox::errorReportEndsTheTextWithAFullStop_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  // A full stop is added unless the text is empty or already ends in a full stop or an exclamation
  // mark. A closing quote is no such ending, so 'x' becomes 'x'. with the stop after the quote.
  QTest::newRow("adds-full-stop") << "'' is not a valid floating point value"
                                  << "'' is not a valid floating point value.";
  QTest::newRow("keeps-full-stop") << "Cannot open file."
                                   << "Cannot open file.";
  QTest::newRow("keeps-exclamation") << "Stop!"
                                     << "Stop!";
  QTest::newRow("ends-in-quote") << "'x'"
                                 << "'x'.";
  QTest::newRow("empty-stays-empty") << ""
                                     << "";
}

void TestMessageBox::errorReportEndsTheTextWithAFullStop() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  // Checks the text function directly, so no box is opened and no closing callback is needed.
  QCOMPARE(platform::ErrorReportText(text), shown);
}

// The animation goes on behind a box: a running timer keeps firing while it is open.
void TestMessageBox::timersGoOnWhileABoxIsOpen() {
  int ticks = 0;
  QTimer ticker;
  connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
  ticker.start(10);
  // Minus one means that the callback below has not closed the box, and fails the final check.
  int ticksWhenClosed = -1;
  // A std::function, because the callback has to name itself to be queued again. It captures
  // locals by reference, which holds as ShowMessage blocks until the box is closed.
  std::function<void()> closeAfterTicks = [&] {
    QMessageBox* box = FindOpenBox(platform::kMessageBoxName);
    // Waits for both the box and five ticks. With a tick every 10 ms the box stays open for about
    // 50 ms, long enough to show that the timer fires inside the nested loop.
    if (!box || ticks < 5) return QTimer::singleShot(10, closeAfterTicks);
    ticksWhenClosed = ticks;
    box->accept();
  };
  QTimer::singleShot(0, closeAfterTicks);
  platform::ShowMessage(QStringLiteral("x"));
  QVERIFY(ticksWhenClosed >= 5);
}

QTEST_MAIN(TestMessageBox)
#include "test_message_box.moc"
