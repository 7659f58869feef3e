// SPDX-License-Identifier: GPL-3.0-or-later
// The task description window: its layout, the loading of "View.rtf" from the current folder
// (reported at once when missing), editing that survives closing, and the keys: Enter breaks
// the line, Esc does not close, OK does.
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <memory>

#include "forms/Unit2.h"
#include "forms/form_fonts.h"
#include "secondary_window_helpers.h"

using namespace secondary_window_test;

namespace {

// A description long enough to scroll: numbered paragraphs in code page 1251.
QByteArray LongDescription() {
  // The bytes \'c0\'e1\'e7\'e0\'f6 are code page 1251 for "Абзац". The space after \'f6 is text,
  // as a hex escape takes no delimiter, while the one after \par is swallowed, so the first
  // paragraph reads "Абзац 1".
  QByteArray rtf = R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}}\f0 )";
  for (int i = 1; i <= 200; ++i)
    rtf += R"(\'c0\'e1\'e7\'e0\'f6 )" + QByteArray::number(i) + R"(\par )";
  return rtf + "}";
}

}  // namespace

// Tests that need a description write View.rtf before they construct TForm2, because the form
// loads the file while it is being built. Results seen while the window is up are stored in locals
// and compared once exec() has returned.
class TestUnit2 : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void layoutAsDesigned();
  void placedByTheWindowSystemThenWhereItWasLeft();
  void loadsViewRtfFromTheCurrentFolder();
  void documentTextInTheWindowsFace_data();
  void documentTextInTheWindowsFace();
  void missingViewRtfIsReportedAndLeavesItEmpty();
  void secondShowingKeepsEditsAndScrollPosition();
  void enterBreaksTheLineAndEscDoesNotClose();
};

void TestUnit2::initTestCase() {
  platform::SetApplicationTitle(kTitle);
  forms::UseWindowFaceEverywhere();  // as the program does before its windows exist
}

// Qt Test runs this after each test function and each data row, so a window left open is caught
// next to the test that left it.
void TestUnit2::cleanup() { CheckNoWindowLeftOpen(); }

void TestUnit2::layoutAsDesigned() {
  // Declared before the form, so it is destroyed after it: the folder outlasts the window that
  // reads from it.
  CurrentFolder folder;
  folder.Write(u"View.rtf"_qs, R"({\rtf1 x})");
  TForm2 form;

  CheckWindow(&form, u"Описание задачи"_qs, QSize(695, 357));
  // The rectangles share their edges: the text ends at 8 + 340 = 348, as the button does at 323 +
  // 25, and the image and the button both end at x = 687, 8 short of the width of 695.
  CheckDocumentWindow(&form, form.RichEdit1, QRect(8, 8, 401, 340));
  QVERIFY(!form.RichEdit1->isReadOnly());
  QCOMPARE(form.Image1->geometry(), QRect(427, 8, 260, 300));
  QCOMPARE(form.Button2->geometry(), QRect(612, 323, 75, 25));
  QCOMPARE(form.Button2->text(), u"OK"_qs);
  QVERIFY(!form.Button2->isDefault());

  // Tab order: the description, then the button.
  QWidget* firstFocus = nullptr;
  // A QTextEdit inserts a tab character by default, so focus reaches the button only if the form
  // has made Tab change focus.
  QWidget* focusAfterTab = nullptr;
  // Has to be set up before exec(), which blocks until the window closes; the callback must
  // therefore close the form itself.
  WhenShownModally(&form, [&] {
    firstFocus = form.focusWidget();
    QTest::keyClick(form.RichEdit1, Qt::Key_Tab);
    focusAfterTab = form.focusWidget();
    form.close();
  });
  form.exec();
  QCOMPARE(firstFocus, form.RichEdit1);
  QCOMPARE(focusAfterTab, form.Button2);
  // Asked again after the showing, since a dialog can promote an auto-default button to default
  // when it is shown.
  QVERIFY(!form.Button2->isDefault());
}

void TestUnit2::placedByTheWindowSystemThenWhereItWasLeft() {
  CurrentFolder folder;
  folder.Write(u"View.rtf"_qs, R"({\rtf1 x})");
  TForm2 form;
  CheckPlacedByWindowSystemThenKept(&form);
}

void TestUnit2::loadsViewRtfFromTheCurrentFolder() {
  CurrentFolder folder;
  // The hex escapes are code page 1251 for "Конус", and \par becomes the line break in the
  // expected text.
  folder.Write(u"View.rtf"_qs, R"({\rtf1\ansi\ansicpg1251 {\b \'ca\'ee\'ed\'f3\'f1}\par text})");
  // A decoy: if the form opened the other window's document, the text comparison would fail.
  folder.Write(u"help.rtf"_qs, R"({\rtf1 not this one})");
  ErrorReportCatcher catcher;
  TForm2 form;
  QCOMPARE(form.RichEdit1->toPlainText(), u"Конус\ntext"_qs);
  QCOMPARE(form.RichEdit1->document()->firstBlock().begin().fragment().charFormat().fontWeight(),
           QFont::Bold);
  // The cursor stays at the start after loading, so typing goes in before the first paragraph.
  QCOMPARE(form.RichEdit1->textCursor().position(), 0);
  QVERIFY(catcher.reports.isEmpty());
}

void TestUnit2::documentTextInTheWindowsFace_data() {
  QTest::addColumn<QByteArray>("rtf");
  // All rows hold a regular run followed by a bold one and differ only in the font they name, if
  // any, so one set of checks fits them all.
  QTest::newRow("tahoma-as-the-documents-name-it")
      << QByteArray(R"({\rtf1{\fonttbl{\f0\fswiss Tahoma;}}\f0\fs18 text {\b\fs24 bold}\par})");
  QTest::newRow("ms-sans-serif") << QByteArray(
      R"({\rtf1{\fonttbl{\f0 MS Sans Serif;}}\f0\fs18 text {\b\fs24 bold}\par})");
  QTest::newRow("no-font-named") << QByteArray(R"({\rtf1\fs18 text {\b\fs24 bold}\par})");
}

// The text shows in the window's family, in the document's own sizes and weights.
void TestUnit2::documentTextInTheWindowsFace() {
  QFETCH(QByteArray, rtf);
  CurrentFolder folder;
  folder.Write(u"View.rtf"_qs, rtf);
  TForm2 form;
  // QFontInfo gives the family really used for drawing, which can differ from the one requested,
  // so resolved names are compared on both sides.
  const QString windowFamily = QFontInfo(form.font()).family();
  QTextBlock::iterator fragment = form.RichEdit1->document()->firstBlock().begin();
  const QFont text = fragment.fragment().charFormat().font();
  // The increment moves the iterator on to the bold run, so the regular font has to be read first.
  const QFont bold = (++fragment).fragment().charFormat().font();
  QCOMPARE(QFontInfo(text).family(), windowFamily);
  QCOMPARE(QFontInfo(bold).family(), windowFamily);
  // RTF gives sizes in half-points: \fs18 is 9 pt and \fs24 is 12 pt.
  QCOMPARE(text.pointSize(), 9);
  QCOMPARE(bold.pointSize(), 12);
  QVERIFY(bold.bold() && !text.bold());
}

void TestUnit2::missingViewRtfIsReportedAndLeavesItEmpty() {
  CurrentFolder folder;
  // Must exist before the form, whose constructor is what reports the missing file.
  ErrorReportCatcher catcher;
  TForm2 form;
  CheckOneMissingFileReport(catcher, folder.FullPath(u"View.rtf"_qs));
  QVERIFY(form.RichEdit1->document()->isEmpty());
}

// Closing only hides the window: the next showing has the same text, edits included,
// scrolled where it was left.
void TestUnit2::secondShowingKeepsEditsAndScrollPosition() {
  CurrentFolder folder;
  folder.Write(u"View.rtf"_qs, LongDescription());
  TForm2 form;
  QScrollBar* scrollBar = form.RichEdit1->verticalScrollBar();
  int leftAt = 0;

  WhenShownModally(&form, [&] {
    QTest::keyClicks(form.RichEdit1, u"Edited "_qs);
    // Halfway down, so that neither a jump back to the top nor one to the end could pass for a
    // kept position.
    scrollBar->setValue(scrollBar->maximum() / 2);
    leftAt = scrollBar->value();
    form.Button2->click();
  });
  form.exec();
  QVERIFY(!form.isVisible());
  // Guards the last comparison: if the text did not scroll, 0 would equal 0 and prove nothing.
  QVERIFY(leftAt > 0);

  QString textOnSecondShowing;
  // A position the scroll bar is not expected to report, so a callback that never ran fails the
  // comparison.
  int scrollOnSecondShowing = -1;
  WhenShownModally(&form, [&] {
    textOnSecondShowing = form.RichEdit1->toPlainText();
    scrollOnSecondShowing = scrollBar->value();
    form.close();
  });
  form.exec();
  QVERIFY(textOnSecondShowing.startsWith(u"Edited Абзац 1\nАбзац 2\n"_qs));
  QCOMPARE(scrollOnSecondShowing, leftAt);
}

void TestUnit2::enterBreaksTheLineAndEscDoesNotClose() {
  CurrentFolder folder;
  folder.Write(u"View.rtf"_qs, R"({\rtf1 onetwo})");
  TForm2 form;
  bool stillShownAfterKeys = false;

  WhenShownModally(&form, [&] {
    form.RichEdit1->setFocus();
    form.RichEdit1->moveCursor(QTextCursor::Start);
    // Three steps from the start put the cursor between "one" and "two", where Return must split
    // the line.
    for (int i = 0; i < 3; ++i) form.RichEdit1->moveCursor(QTextCursor::NextCharacter);
    QTest::keyClick(form.RichEdit1, Qt::Key_Return);
    QTest::keyClick(form.RichEdit1, Qt::Key_Escape);
    // Read before OK is pressed, to tell a window closed by Return or Esc from one closed by the
    // button.
    stillShownAfterKeys = form.isVisible();
    form.Button2->setFocus();
    QTest::keyClick(form.Button2, Qt::Key_Return);  // presses the focused OK
  });
  form.exec();
  QVERIFY(stillShownAfterKeys);
  QCOMPARE(form.RichEdit1->toPlainText(), u"one\ntwo"_qs);
  QVERIFY(!form.isVisible());
}

QTEST_MAIN(TestUnit2)
#include "test_Unit2.moc"
