// SPDX-License-Identifier: GPL-3.0-or-later
// The controls help window: its layout, the loading of "help.rtf" from the current folder
// (as plain text when it is not RTF; reported at once when missing), a read-only text that
// keeps its scroll position, and keys that neither edit nor close it.
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "forms/Unit3.h"
#include "secondary_window_helpers.h"

using namespace secondary_window_test;

// TForm3 loads help.rtf while it is being constructed, so the file, and any catcher for reports,
// must be in place first. The data rows cover how the contents are read, and the last test shows
// one form twice to compare its state.
class TestUnit3 : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void layoutAsDesigned();
  void placedByTheWindowSystemThenWhereItWasLeft();
  void loadsHelpRtf_data();
  void loadsHelpRtf();
  void missingHelpRtfIsReportedAndLeavesItEmpty();
  void keysNeitherEditNorCloseAndScrollIsKept();
};

void TestUnit3::initTestCase() { platform::SetApplicationTitle(kTitle); }

void TestUnit3::cleanup() { CheckNoWindowLeftOpen(); }

void TestUnit3::layoutAsDesigned() {
  CurrentFolder folder;
  folder.Write(u"help.rtf"_qs, R"({\rtf1 x})");
  TForm3 form;
  CheckWindow(&form, u"Запуск и управление"_qs, QSize(537, 478));
  // The document covers the whole 537 by 478 window, with no margin around it.
  CheckDocumentWindow(&form, form.RichEdit1, QRect(0, 0, 537, 478));
  QVERIFY(form.RichEdit1->isReadOnly());
}

void TestUnit3::placedByTheWindowSystemThenWhereItWasLeft() {
  CurrentFolder folder;
  folder.Write(u"help.rtf"_qs, R"({\rtf1 x})");
  TForm3 form;
  CheckPlacedByWindowSystemThenKept(&form);
}

void TestUnit3::loadsHelpRtf_data() {
  QTest::addColumn<QByteArray>("contents");
  QTest::addColumn<QString>("expected");
  QTest::newRow("rtf") << QByteArray(R"({\rtf1\uc1\u1055?\u1091?\u1089?\u1082?\par Esc})")
                       << u"Пуск\nEsc"_qs;
  QTest::newRow("not-rtf-shown-raw") << QByteArray("Plain {help}\n") << u"Plain {help}\n"_qs;
  // Begins like RTF but never closes its group; the whole source is expected, not the "cut" that a
  // partial parse would give.
  QTest::newRow("truncated-rtf-shown-raw")
      << QByteArray("{\\rtf1 \\b cut") << u"{\\rtf1 \\b cut"_qs;
}

void TestUnit3::loadsHelpRtf() {
  QFETCH(QByteArray, contents);
  QFETCH(QString, expected);
  CurrentFolder folder;
  folder.Write(u"help.rtf"_qs, contents);
  folder.Write(u"View.rtf"_qs, R"({\rtf1 not this one})");
  ErrorReportCatcher catcher;
  TForm3 form;
  QCOMPARE(form.RichEdit1->toPlainText(), expected);
  // Falling back to plain text counts as a normal load, so the raw rows must not raise a report
  // either.
  QVERIFY(catcher.reports.isEmpty());
}

void TestUnit3::missingHelpRtfIsReportedAndLeavesItEmpty() {
  CurrentFolder folder;
  ErrorReportCatcher catcher;
  TForm3 form;
  CheckOneMissingFileReport(catcher, folder.FullPath(u"help.rtf"_qs));
  QVERIFY(form.RichEdit1->document()->isEmpty());
}

void TestUnit3::keysNeitherEditNorCloseAndScrollIsKept() {
  CurrentFolder folder;
  // 300 short lines make the text taller than the window, which the scroll checks depend on.
  folder.Write(u"help.rtf"_qs, "{\\rtf1 " + QByteArray("Line\\par ").repeated(300) + "}");
  TForm3 form;
  const QString original = form.RichEdit1->toPlainText();
  QScrollBar* scrollBar = form.RichEdit1->verticalScrollBar();
  bool stillShownAfterKeys = false;
  int leftAt = 0;

  WhenShownModally(&form, [&] {
    form.RichEdit1->setFocus();
    // Letters, Return and Delete would each change an editable text, and Esc would by default
    // dismiss a dialog, so the unchanged text and the visible window together cover all of them.
    QTest::keyClicks(form.RichEdit1, u"typed"_qs);
    QTest::keyClick(form.RichEdit1, Qt::Key_Return);
    QTest::keyClick(form.RichEdit1, Qt::Key_Delete);
    QTest::keyClick(form.RichEdit1, Qt::Key_Escape);
    stillShownAfterKeys = form.isVisible();
    // Scrolled after the keys, since a key press may itself move the view, and read back because
    // the bar limits what it is given.
    scrollBar->setValue(scrollBar->maximum() / 3);
    leftAt = scrollBar->value();
    form.close();
  });
  form.exec();
  QVERIFY(stillShownAfterKeys);
  QCOMPARE(form.RichEdit1->toPlainText(), original);
  // Without this a text that fits the window would pass the final comparison as 0 against 0.
  QVERIFY(leftAt > 0);

  int scrollOnSecondShowing = -1;
  // The same form is shown again, not a new one, so the position can only come from what it kept
  // while hidden.
  WhenShownModally(&form, [&] {
    scrollOnSecondShowing = scrollBar->value();
    form.close();
  });
  form.exec();
  QCOMPARE(scrollOnSecondShowing, leftAt);
}

QTEST_MAIN(TestUnit3)
#include "test_Unit3.moc"
