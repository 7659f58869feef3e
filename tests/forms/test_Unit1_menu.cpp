// The "Справка" menu: each item shows its window application-modally and returns when it
// closes, while the main window takes no input and its run goes on advancing behind it.
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "forms/About.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "view/scene_view.h"
#include "secondary_window_helpers.h"

using namespace secondary_window_test;

class TestUnit1Menu : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void itemShowsItsWindowModally_data();
  void itemShowsItsWindowModally();

 private:
  std::unique_ptr<CurrentFolder> folder_;
};

// The four windows of the program, created in its order, with both documents present.
void TestUnit1Menu::initTestCase() {
  platform::SetApplicationTitle(kTitle);
  folder_ = std::make_unique<CurrentFolder>();
  folder_->Write(u"View.rtf"_qs, R"({\rtf1 task})");
  folder_->Write(u"help.rtf"_qs, R"({\rtf1 help})");
  Form1 = new TForm1;
  Form2 = new TForm2;
  Form3 = new TForm3;
  AboutBox = new TAboutBox;
  Form1->show();
}

void TestUnit1Menu::cleanupTestCase() {
  delete AboutBox;
  delete Form3;
  delete Form2;
  delete Form1;
  folder_.reset();
}

void TestUnit1Menu::itemShowsItsWindowModally_data() {
  QTest::addColumn<int>("item");  // 2, 3 or 4: N2, N3 or N4
  QTest::newRow("N2-task-description") << 2;
  QTest::newRow("N3-controls-help") << 3;
  QTest::newRow("N4-about") << 4;
}

void TestUnit1Menu::itemShowsItsWindowModally() {
  QFETCH(int, item);
  QAction* action = item == 2 ? Form1->N2 : item == 3 ? Form1->N3 : Form1->N4;
  QDialog* window = item == 2 ? static_cast<QDialog*>(Form2)
                    : item == 3 ? static_cast<QDialog*>(Form3)
                                : static_cast<QDialog*>(AboutBox);
  Qt::WindowModality modality = Qt::NonModal;
  double timeWhenShown = -1;
  double timeBeforeClosing = -1;

  // Shown over the main window, which takes no key, press on the view or click on a button
  // meanwhile; closed after a few ticks of the main window's timer.
  const float spinBefore = Form1->FSpinZ;
  bool inputReachedMainWindow = true;
  WhenShownModally(window, [&] {
    modality = window->windowModality();
    timeWhenShown = Form1->Model.CurTime;
    QTest::keyClick(Form1->windowHandle(), Qt::Key_Home);
    QTest::mousePress(Form1->FView, Qt::LeftButton, {}, QPoint(40, 40));
    const bool viewPressed = Form1->MouseHeld;
    QTest::mouseRelease(Form1->FView, Qt::LeftButton, {}, QPoint(40, 40));
    const QPoint button1 = Form1->Button1->mapTo(Form1, Form1->Button1->rect().center());
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, {}, button1);
    inputReachedMainWindow = viewPressed || Form1->FSpinZ != spinBefore || !Form1->Running;
    QTimer::singleShot(450, window, [&] {
      timeBeforeClosing = Form1->Model.CurTime;
      window->close();
    });
  });
  action->trigger();  // returns once the window has closed

  QVERIFY(!window->isVisible());
  QCOMPARE(modality, Qt::ApplicationModal);
  QVERIFY(!inputReachedMainWindow);
  QVERIFY2(timeBeforeClosing > timeWhenShown,
           qPrintable(QStringLiteral("%1 -> %2").arg(timeWhenShown).arg(timeBeforeClosing)));
}

QTEST_MAIN(TestUnit1Menu)
#include "test_Unit1_menu.moc"
