// SPDX-License-Identifier: GPL-3.0-or-later
// The "Справка" menu: each item shows its window application-modally and returns when it
// closes, while the main window takes no input and its run goes on advancing behind it.
// The "Анализ" menu, left of it: the arrow items and the dependent one, the legend, the
// plots window beside the running animation, and the 3D view saved as PNG.
#include <qcustomplot.h>

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "dialog_answers.h"
#include "forms/About.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/analysis_control.h"
#include "forms/arrow_legend.h"
#include "forms/form_fonts.h"
#include "forms/plots_window.h"
#include "forms/time_control.h"
#include "message_catcher.h"
#include "model/run_analysis.h"
#include "platform/locale_numbers.h"
#include "platform/rich_text.h"
#include "reference_motion.h"
#include "secondary_window_helpers.h"
#include "tests/save_checks.h"
#include "view/scene_description.h"
#include "view/scene_view.h"

using namespace secondary_window_test;

class TestUnit1Menu : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void itemShowsItsWindowModally_data();
  void itemShowsItsWindowModally();
  void analysisMenuLeftOfHelp();
  void arrowItemsToggle_data();
  void arrowItemsToggle();
  void scalesFollowDurationAndStep();
  void plotsWindowBesideTheRun();
  void restartClearsThePlots();
  void plotsWindowOwnedAndKeepsItsPlace();
  void greyedPartsItemSaysWhy();
  void legendNamesThePartsWhole();
  void legendFollowsTheScaleAtOnce_data();
  void legendFollowsTheScaleAtOnce();
  void restingPointHasNoVelocityArrow();
  void viewSavedOffscreen_data();
  void viewSavedOffscreen();
  void failedViewSaveIsReported();
  void captionedViewSave();
#ifdef Q_OS_LINUX
  void viewSaveFailedPartWayKeepsTheOldFile();
#endif
#ifndef Q_OS_WIN
  void saveDialogsStartInPicturesThenInTheLastFolder();
  void saveDialogsWriteTheTypeChosen_data();
  void saveDialogsWriteTheTypeChosen();
#endif

 private:
  // Every arrow item unchecked again, the dependent one first while it can be triggered.
  void UncheckArrowItems();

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
  QDialog* window = item == 2   ? static_cast<QDialog*>(Form2)
                    : item == 3 ? static_cast<QDialog*>(Form3)
                                : static_cast<QDialog*>(AboutBox);
  Qt::WindowModality modality = Qt::NonModal;
  double timeWhenShown = -1;
  double timeBeforeClosing = -1;

  // Shown over the main window, which takes no key, press on the view or click on a button
  // meanwhile; closed after a few ticks of the main window's timer.
  const float spinBefore = Form1->Frame.FSpinZ;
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
    inputReachedMainWindow = viewPressed || Form1->Frame.FSpinZ != spinBefore || !Form1->Running;
    // Closed once a tick has come (or after 10 s, which the check below then reports).
    auto* poll = new QTimer(window);
    QElapsedTimer waited;
    waited.start();
    connect(poll, &QTimer::timeout, window, [&, poll, waited] {
      if (Form1->Model.CurTime <= timeWhenShown && waited.elapsed() < 10000) return;
      timeBeforeClosing = Form1->Model.CurTime;
      poll->deleteLater();
      window->close();
    });
    poll->start(20);
  });
  action->trigger();  // returns once the window has closed

  QVERIFY(!window->isVisible());
  QCOMPARE(modality, Qt::ApplicationModal);
  QVERIFY(!inputReachedMainWindow);
  QVERIFY2(timeBeforeClosing > timeWhenShown,
           qPrintable(QStringLiteral("%1 -> %2").arg(timeWhenShown).arg(timeBeforeClosing)));
}

void TestUnit1Menu::analysisMenuLeftOfHelp() {
  const QList<QAction*> bar = Form1->MainMenu1->actions();
  QCOMPARE(bar.size(), 4);
  QCOMPARE(bar[1], Form1->Analysis->Menu->menuAction());
  QCOMPARE(bar[2], Form1->Time->Menu->menuAction());
  QCOMPARE(bar[3], Form1->N1->menuAction());
  QCOMPARE(Form1->Analysis->Menu->title(), QStringLiteral("&Анализ"));
  QStringList captions;
  for (const QAction* item : Form1->Analysis->Menu->actions()) {
    if (!item->isSeparator()) captions << item->text();
  }
  QCOMPARE(captions,
           QStringList(
               {QStringLiteral("Векторы скорости и ускорения точки"),
                QStringLiteral("Составляющие ускорения"), QStringLiteral("Мгновенная ось, ω и ε"),
                QStringLiteral("Масштаб стрелок по текущему моменту"),
                QStringLiteral("Масштаб стрелок по всему прогону"), QStringLiteral("Графики…"),
                QStringLiteral("Сохранить изображение…"), QStringLiteral("Кинематика тела…")}));
  for (const QAction* item :
       {Form1->Analysis->PointVectorsItem, Form1->Analysis->AccelerationPartsItem,
        Form1->Analysis->InstantAxisItem}) {
    QVERIFY(item->isCheckable());
    QVERIFY(!item->isChecked());
  }
  QVERIFY(!Form1->Analysis->AccelerationPartsItem->isEnabled());
  QVERIFY(Form1->Analysis->MomentScaleItem->isChecked());
  QVERIFY(!Form1->Analysis->RunScaleItem->isChecked());
  QVERIFY(!Form1->Analysis->ArrowLegend->isVisible());
}

void TestUnit1Menu::UncheckArrowItems() {
  for (QAction* item : {Form1->Analysis->AccelerationPartsItem, Form1->Analysis->PointVectorsItem,
                        Form1->Analysis->InstantAxisItem}) {
    if (item->isChecked() && item->isEnabled()) item->trigger();
  }
  if (Form1->Analysis->AccelerationPartsItem->isChecked()) {
    Form1->Analysis->PointVectorsItem->trigger();
    Form1->Analysis->AccelerationPartsItem->trigger();
    Form1->Analysis->PointVectorsItem->trigger();
  }
}

void TestUnit1Menu::arrowItemsToggle_data() {
  QTest::addColumn<QString>("clicks");  // v: vectors, p: parts, o: instantaneous axis
  QTest::addColumn<bool>("partsEnabled");
  QTest::addColumn<int>("legendRows");  // 0: the legend is hidden
  QTest::newRow("vectors") << "v" << true << 2;
  QTest::newRow("vectors-and-parts") << "vp" << true << 4;
  QTest::newRow("parts-unchecked-again") << "vpp" << true << 2;
  QTest::newRow("vectors-off-disables-parts") << "vpv" << false << 0;
  QTest::newRow("parts-kept-for-the-next-vectors") << "vpvv" << true << 4;
  QTest::newRow("axis") << "o" << false << 5;
  QTest::newRow("everything") << "vpo" << true << 9;
  QTest::newRow("everything-off-again") << "vpoov" << false << 0;
}

// Each click toggles its item; the parts item is enabled only while the vectors item is
// checked and counts only then. The legend lists the arrows shown and is hidden without
// any; the arrows are drawn to the moment's scales, or to the run's when chosen.
void TestUnit1Menu::arrowItemsToggle() {
  QFETCH(QString, clicks);
  QFETCH(bool, partsEnabled);
  QFETCH(int, legendRows);
  UncheckArrowItems();
  Form1->Button2Click();
  QAction* const items[] = {Form1->Analysis->PointVectorsItem,
                            Form1->Analysis->AccelerationPartsItem,
                            Form1->Analysis->InstantAxisItem};
  bool checked[3] = {};
  for (const QChar click : clicks) {
    const int k = QStringLiteral("vpo").indexOf(click);
    items[k]->trigger();
    checked[k] = !checked[k];
  }
  for (int k = 0; k < 3; ++k) QCOMPARE(items[k]->isChecked(), checked[k]);
  QCOMPARE(Form1->Analysis->AccelerationPartsItem->isEnabled(), partsEnabled);
  const view::TAnalysisArrows arrows = Form1->Analysis->ShownArrows();
  QCOMPARE(arrows.PointVectors, checked[0]);
  QCOMPARE(arrows.AccelerationParts, checked[0] && checked[1]);
  QCOMPARE(arrows.InstantAxis, checked[2]);
  QCOMPARE(Form1->Analysis->ArrowLegend->isVisible(), legendRows > 0);
  QCOMPARE(static_cast<int>(Form1->Analysis->ArrowLegend->Rows().size()), legendRows);
  if (arrows.Any()) {
    // The moment's scales by default; the run's once chosen, and the moment's again.
    QCOMPARE(arrows.Scales, melovir::MomentScales(Form1->Model));
    QVERIFY(!arrows.WholeRunScale);
    Form1->Analysis->RunScaleItem->trigger();
    QVERIFY(!Form1->Analysis->MomentScaleItem->isChecked());
    QCOMPARE(Form1->Analysis->ShownArrows().Scales, melovir::SampleRunScales(Form1->Model));
    QVERIFY(Form1->Analysis->ShownArrows().WholeRunScale);
    Form1->Analysis->MomentScaleItem->trigger();
    QVERIFY(!Form1->Analysis->RunScaleItem->isChecked());
    QCOMPARE(Form1->Analysis->ShownArrows().Scales, melovir::MomentScales(Form1->Model));
  }
  UncheckArrowItems();
}

// Длительность and Дельта t change the run's largest values without a restart: the next
// frame is drawn to the scales of the run as it is now.
void TestUnit1Menu::scalesFollowDurationAndStep() {
  UncheckArrowItems();
  Form1->Button2Click();
  Form1->Analysis->RunScaleItem->trigger();
  Form1->Analysis->PointVectorsItem->trigger();
  Form1->Analysis->InstantAxisItem->trigger();
  const melovir::RunScales before = Form1->History.WholeRunScales();
  QCOMPARE(before, melovir::SampleRunScales(Form1->Model));
  const QString separator = platform::DecimalSeparator();
  Form1->Edit10->setText(QStringLiteral("20"));
  Form1->Edit11->setText(u"0"_qs + separator + u"1"_qs);
  QCOMPARE(Form1->Model.Duration, 20.0);
  QCOMPARE(Form1->Model.TimeStep, 0.1);
  Form1->FormPaint();
  const melovir::RunScales after = Form1->History.WholeRunScales();
  QCOMPARE(after, melovir::SampleRunScales(Form1->Model));
  QVERIFY(after.Acceleration > 2 * before.Acceleration);
  QVERIFY(after.AngularAcceleration > before.AngularAcceleration);
  Form1->Edit10->setText(u"10"_qs + separator + u"8"_qs);
  Form1->Edit11->setText(u"0"_qs + separator + u"02"_qs);
  Form1->FormPaint();
  QCOMPARE(Form1->History.WholeRunScales(), before);
  QCOMPARE(Form1->Frame.Arrows.Scales, before);
  Form1->Analysis->MomentScaleItem->trigger();
  UncheckArrowItems();
}

// Opened without a modal loop: the run goes on, each step lands in the plots at once, and
// the plotted values are those of the run's steps: |a| of the textbook's rigid body at the
// step times 0,02, 0,04 ..., the first the worked example's 20,32655.
void TestUnit1Menu::plotsWindowBesideTheRun() {
  Form1->Button2Click();
  QTRY_VERIFY(Form1->History.Steps() >= 2);
  Form1->Analysis->PlotsItem->trigger();
  TPlotsWindow* plots = Form1->Analysis->PlotsWindow;
  QVERIFY(plots != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  QCOMPARE(plots->windowModality(), Qt::NonModal);
  QCOMPARE(QApplication::activeModalWidget(), nullptr);
  const double timeWhenShown = Form1->Model.CurTime;
  QTRY_VERIFY_WITH_TIMEOUT(Form1->History.Steps() >= 5 && Form1->Model.CurTime > timeWhenShown,
                           10000);
  QVERIFY(Form1->Model.CurTime > timeWhenShown);

  const auto data = plots->Plot->graph(TPlotsWindow::kAcceleration)->data();
  QCOMPARE(data->size(), Form1->History.Steps());
  QVERIFY(data->size() >= 5);
  QVERIFY(std::abs(data->constBegin()->value - 20.32655) < 5e-6);
  double t = 0;
  for (auto point = data->constBegin(); point != data->constEnd(); ++point) {
    t += 0.02;
    QCOMPARE(point->key, t);
    const double expected = reference::Norm(reference::DefaultRunAt(t).acceleration);
    QVERIFY(std::abs(point->value - expected) <= 1e-9 * expected);
  }
  QCOMPARE(plots->CursorTime(), Form1->Model.CurTime);
  plots->close();
}

void TestUnit1Menu::restartClearsThePlots() {
  Form1->Analysis->PlotsItem->trigger();
  TPlotsWindow* plots = Form1->Analysis->PlotsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  Form1->Button1Click();  // paused, so that no step comes between
  Form1->Button2Click();
  Form1->Button1Click();
  QCOMPARE(Form1->History.Steps(), 0);
  for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k) {
    QVERIFY(plots->Plot->graph(k)->data()->isEmpty());
  }
  Form1->Timer1Timer();
  QCOMPARE(plots->Plot->graph(TPlotsWindow::kSpeed)->data()->size(), 1);
  QCOMPARE(plots->Plot->graph(TPlotsWindow::kSpeed)->data()->constBegin()->key, 0.02);
  plots->close();
}

// Owned by the main window, so that the window system keeps it above it; closed and opened
// again, it comes back where it was left.
void TestUnit1Menu::plotsWindowOwnedAndKeepsItsPlace() {
  Form1->Analysis->PlotsItem->trigger();
  TPlotsWindow* plots = Form1->Analysis->PlotsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  QCOMPARE(plots->parentWidget(), Form1);
  QVERIFY(plots->isWindow());
  QCOMPARE(plots->windowHandle()->transientParent(), Form1->windowHandle());
  const QPoint place = plots->pos() + QPoint(37, 23);
  plots->move(place);
  QTRY_COMPARE(plots->pos(), place);
  plots->close();
  QVERIFY(!plots->isVisible());
  Form1->Analysis->PlotsItem->trigger();
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  QCOMPARE(Form1->Analysis->PlotsWindow, plots);
  QTRY_COMPARE(plots->pos(), place);
  plots->close();
}

// Greyed out, «Составляющие ускорения» names in its tooltip the item it goes with; enabled,
// it has no tooltip of its own.
void TestUnit1Menu::greyedPartsItemSaysWhy() {
  QAction* parts = Form1->Analysis->AccelerationPartsItem;
  QVERIFY(Form1->Analysis->Menu->toolTipsVisible());
  QVERIFY(!parts->isEnabled());
  QCOMPARE(parts->toolTip(),
           QStringLiteral("Включается вместе с пунктом «Векторы скорости и ускорения точки»"));
  Form1->Analysis->PointVectorsItem->trigger();
  QVERIFY(parts->isEnabled());
  QCOMPARE(parts->toolTip(), parts->text());
  UncheckArrowItems();
  QVERIFY(!parts->isEnabled());
  QVERIFY(parts->toolTip().contains(Form1->Analysis->PointVectorsItem->text()));
}

// «составляющие» as in the menu and the help, «осестремительное ускорение» in full, e_z with
// a real subscript; the legend as wide as its widest caption.
void TestUnit1Menu::legendNamesThePartsWhole() {
  for (QAction* item : {Form1->Analysis->PointVectorsItem, Form1->Analysis->AccelerationPartsItem,
                        Form1->Analysis->InstantAxisItem}) {
    item->trigger();
  }
  QString captions;
  double widest = 0;
  for (const TArrowLegend::Row& row : Form1->Analysis->ArrowLegend->Rows()) {
    captions += row.caption + u'\n';
    widest =
        std::max(widest, platform::RichTextSize(row.caption, forms::SansSerifFont(11)).width());
  }
  UncheckArrowItems();
  QVERIFY2(captions.contains(u"ω × (ω × r) — осестремительное ускорение\n"), qPrintable(captions));
  QVERIFY(captions.contains(u"ψ′·e<sub>z</sub> — переносная составляющая ω\n"));
  QVERIFY(captions.contains(u"φ′·k — относительная составляющая ω\n"));
  QVERIFY(!captions.contains(u"части"));
  QVERIFY(widest > 0);
  QVERIFY(Form1->Analysis->ArrowLegend->width() > widest);
}

namespace {

// The legend as its window shows it on the screen, and as it paints itself now.
QImage ShownLegend(const TArrowLegend& legend) {
  return legend.screen()
      ->grabWindow(legend.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}
QImage PaintedLegend(const TArrowLegend& legend) {
  const qreal ratio = legend.devicePixelRatio();
  QImage image(legend.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  legend.Paint(painter);
  painter.end();
  image.setDevicePixelRatio(1);
  return image;
}

}  // namespace

void TestUnit1Menu::legendFollowsTheScaleAtOnce_data() {
  QTest::addColumn<bool>("running");
  QTest::addColumn<bool>("stepped");  // a step forward (F8) after the switch
  QTest::newRow("paused") << false << false;
  QTest::newRow("running") << true << false;
  QTest::newRow("a-step-after-the-switch") << false << true;
}

// The legend's first line names the scale chosen as soon as it is chosen, either way, and
// stays so: what its window shows is what it paints with the new caption.
void TestUnit1Menu::legendFollowsTheScaleAtOnce() {
  QFETCH(bool, running);
  QFETCH(bool, stepped);
  UncheckArrowItems();
  Form1->Analysis->MomentScaleItem->trigger();
  Form1->Button2Click();
  if (!running) Form1->Button1Click();
  Form1->Analysis->PointVectorsItem->trigger();
  TArrowLegend& legend = *Form1->Analysis->ArrowLegend;
  QVERIFY(QTest::qWaitForWindowExposed(&legend));
  QTRY_COMPARE(ShownLegend(legend), PaintedLegend(legend));
  for (QAction* scale : {Form1->Analysis->RunScaleItem, Form1->Analysis->MomentScaleItem}) {
    const QImage before = PaintedLegend(legend);
    scale->trigger();
    if (stepped) Form1->Time->StepForwardItem->trigger();
    const QImage after = PaintedLegend(legend);
    QVERIFY(after != before);
    QTRY_COMPARE(ShownLegend(legend), after);
  }
  if (!running) Form1->Button1Click();
  UncheckArrowItems();
}

// Paused at the start of the run, the contact point rests (its speed is rounding noise of
// the model): to the moment's scale as to the run's, the view shows no velocity arrow, only a.
void TestUnit1Menu::restingPointHasNoVelocityArrow() {
  UncheckArrowItems();
  Form1->Analysis->MomentScaleItem->trigger();
  Form1->Button2Click();
  Form1->Button1Click();
  QCOMPARE(Form1->Model.CurTime, 0.0);
  Form1->Time->StepForwardItem->trigger();
  Form1->Time->StepBackItem->trigger();
  QCOMPARE(Form1->Model.CurTime, 0.0);
  QVERIFY(Form1->Model.VelModule < 1e-12);
  Form1->Analysis->PointVectorsItem->trigger();
  for (QAction* scale : {Form1->Analysis->MomentScaleItem, Form1->Analysis->RunScaleItem}) {
    scale->trigger();
    const QImage image = Form1->FView->FrameImage(Form1->Model, Form1->Frame, 1);
    QVERIFY(!image.isNull());
    int velocity = 0, white = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        velocity += c == view::ColorOf(view::kVelocityColor).rgb();
        white += c == qRgb(255, 255, 255);
      }
    }
    QVERIFY(white > 1000);
    QCOMPARE(velocity, 0);
  }
  Form1->Analysis->MomentScaleItem->trigger();
  Form1->Button1Click();
  UncheckArrowItems();
}

void TestUnit1Menu::viewSavedOffscreen_data() {
  QTest::addColumn<int>("factor");
  QTest::newRow("view-size") << 1;
  QTest::newRow("twice") << 2;
  QTest::newRow("four-times") << 4;
}

// The PNG has factor times the view's pixels; at the view's size it is the frame the view
// shows, arrows included, pixel for pixel.
void TestUnit1Menu::viewSavedOffscreen() {
  QFETCH(int, factor);
  Form1->Button2Click();
  for (int k = 0; k < 300; ++k) Form1->Timer1Timer();  // long enough arrows
  Form1->Analysis->PointVectorsItem->trigger();
  Form1->Analysis->InstantAxisItem->trigger();
  Form1->Button1Click();  // paused: the frame stays as it was saved
  Form1->FormPaint();
  QTest::qWait(50);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("melovir-test.png"));
  QVERIFY(Form1->Analysis->SaveViewImage(path, factor));
  const QImage saved(path);
  const QSize viewSize = Form1->FView->size() * Form1->FView->devicePixelRatio();
  QCOMPARE(saved.size(), viewSize * factor);
  if (factor == 1 && test_platform::ChildWindowGlIsPresented()) {
    // What the screen shows of the view, read from the root window.
    const QPoint origin = Form1->FViewContainer->mapToGlobal(QPoint(0, 0));
    const QImage shown =
        Form1->FView->screen()
            ->grabWindow(0, origin.x(), origin.y(), Form1->FView->width(), Form1->FView->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), saved.size());
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), shown);
  }
  QVERIFY(saved.pixelColor(0, 0) == QColor(Qt::white));
  Form1->Button2Click();
  UncheckArrowItems();
}

// A file that cannot be written is a message naming it and the system's reason; the run and
// the view go on as they were.
void TestUnit1Menu::failedViewSaveIsReported() {
  Form1->Button2Click();
  MessageCatcher catcher;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("missing/melovir.png"));
  const float spin = Form1->Frame.FSpinZ;
  QVERIFY(!Form1->Analysis->SaveViewImage(path, 2));
  QCOMPARE(catcher.texts,
           QStringList{QStringLiteral("Не удалось сохранить изображение в файл «%1»: Нет такого "
                                      "файла или каталога.")
                           .arg(path)});
  QVERIFY(!QFile::exists(path));
  QCOMPARE(Form1->Frame.FSpinZ, spin);
  QVERIFY(Form1->Timer1->isActive());
}

#ifdef Q_OS_LINUX
// A save that fails part-way (no file may grow past 4 KiB, the 4x picture is far larger)
// leaves the picture it was to replace byte for byte and no other file, and says why.
// Linux only: a Windows process has no file size limit to make a write fail part-way.
void TestUnit1Menu::viewSaveFailedPartWayKeepsTheOldFile() {
  QTest::failOnWarning(QRegularExpression(u"libpng"_qs));
  Form1->Button2Click();
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("melovir.png"));
  QVERIFY(Form1->Analysis->SaveViewImage(path, 1));
  const QByteArray old = test_platform::FileBytes(path);
  QVERIFY(!old.isEmpty());
  MessageCatcher catcher;
  {
    test_platform::FileSizeLimit limit(4096);
    QVERIFY(limit.IsSet());
    QVERIFY(!Form1->Analysis->SaveViewImage(path, 4));
  }
  QCOMPARE(test_platform::FileBytes(path), old);
  QCOMPARE(test_platform::FolderEntries(folder.path()), QStringList{u"melovir.png"_qs});
  QCOMPARE(catcher.texts,
           QStringList{QStringLiteral("Не удалось сохранить изображение в файл «%1»: Файл "
                                      "слишком велик.")
                           .arg(path)});
}
#endif

#ifndef Q_OS_WIN
namespace {

using test_window::SeenDialog;
constexpr auto AnswerSaveDialog = test_window::AnswerFileDialog;

}  // namespace

// The first save dialog starts in the user's pictures folder (a home of the test's own), the
// next one, the plots window's, in the folder the first saved to. Not on Windows, whose save
// dialog is the system's own window, not a Qt widget that a test can read.
void TestUnit1Menu::saveDialogsStartInPicturesThenInTheLastFolder() {
  const test_platform::TestHome home;
  const QString pictures = home.Path(u"Pictures"_qs);
  const QString lessons = home.Path(u"Уроки"_qs);
  QVERIFY(QDir().mkpath(pictures) && QDir().mkpath(lessons));
  const QString saved = QDir(lessons).filePath(u"view.png"_qs);

  SeenDialog first, second;
  AnswerSaveDialog(first, [&](QFileDialog* dialog) {
    dialog->selectFile(saved);
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog makes it protected
  });
  Form1->Analysis->SaveImageItem->trigger();
  QCOMPARE(first.folder, pictures);
  QVERIFY2(first.file.startsWith(pictures + QStringLiteral("/melovir-")), qPrintable(first.file));
  QVERIFY(QImage(saved).width() > 0);

  Form1->Analysis->PlotsItem->trigger();
  AnswerSaveDialog(second, [](QFileDialog* dialog) { dialog->reject(); });
  Form1->Analysis->PlotsWindow->SaveButton->click();
  Form1->Analysis->PlotsWindow->close();
  QCOMPARE(second.folder, lessons);
  QVERIFY2(second.file.startsWith(lessons + QStringLiteral("/melovir-plots-")),
           qPrintable(second.file));
}

void TestUnit1Menu::saveDialogsWriteTheTypeChosen_data() {
  QTest::addColumn<bool>("plots");  // the plots window's dialog, else the view's
  QTest::addColumn<QString>("type");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("saved");
  QTest::addColumn<QByteArray>("start");  // the first bytes of the file written
  const QByteArray png("\x89PNG\r\n\x1a\n");
  QTest::newRow("plots-csv-named-txt") << true << "CSV (*.csv)"
                                       << "run.txt"
                                       << "run.txt.csv" << QByteArray("t,v,a,w,e,at,an\n");
  QTest::newRow("plots-panel-csv-without-extension")
      << true << "CSV для русских таблиц: «;» и десятичная запятая (*.csv)"
      << "run"
      << "run.csv" << QByteArray("t;v;a;w;e;at;an\n");
  QTest::newRow("plots-png-named-csv") << true << "PNG (*.png)"
                                       << "plot.csv"
                                       << "plot.csv.png" << png;
  QTest::newRow("view-png-named-jpg") << false << "PNG, вдвое больше (*.png)"
                                      << "view.jpg"
                                      << "view.jpg.png" << png;
  QTest::newRow("view-png-extension-kept") << false << "PNG, размер окна (*.png)"
                                           << "view.PNG"
                                           << "view.PNG" << png;
}

// Each save dialog writes the format of the type chosen in it, under the name typed with that
// type's extension added where the name has none of the type's.
void TestUnit1Menu::saveDialogsWriteTheTypeChosen() {
  QFETCH(bool, plots);
  QFETCH(QString, type);
  QFETCH(QString, typed);
  QFETCH(QString, saved);
  QFETCH(QByteArray, start);
  const test_platform::TestHome home;
  QTemporaryDir folder;
  SeenDialog seen;
  AnswerSaveDialog(seen, [&](QFileDialog* dialog) {
    QVERIFY(dialog->nameFilters().contains(type));
    dialog->selectNameFilter(type);
    dialog->selectFile(folder.filePath(typed));
    static_cast<QDialog*>(dialog)->accept();
  });
  if (plots) {
    Form1->Analysis->PlotsItem->trigger();
    Form1->Analysis->PlotsWindow->SaveButton->click();
    Form1->Analysis->PlotsWindow->close();
  } else {
    Form1->Analysis->SaveImageItem->trigger();
  }
  QCOMPARE(test_platform::FolderEntries(folder.path()), QStringList{saved});
  QVERIFY(test_platform::FileBytes(folder.filePath(saved)).startsWith(start));
}
#endif

// Chosen in the dialog, the time and the run's parameters stand in the picture's upper left
// corner on the legend's background; without the choice that corner is the picture's own.
void TestUnit1Menu::captionedViewSave() {
  Form1->Button2Click();
  Form1->Button1Click();  // paused: both pictures are of one frame
  QVERIFY(QTest::qWaitForWindowExposed(Form1));
  Form1->FormPaint();  // the depth test on, as for every frame after the first
  QTemporaryDir folder;
  const QString plainPath = folder.filePath(QStringLiteral("plain.png"));
  const QString captionedPath = folder.filePath(QStringLiteral("captioned.png"));
  QVERIFY(Form1->Analysis->SaveViewImage(plainPath, 2));
  QVERIFY(Form1->Analysis->SaveViewImage(captionedPath, 2, true));
  const QImage plain(plainPath), captioned(captionedPath);
  QCOMPARE(captioned.size(), plain.size());
  const QColor background(224, 223, 227);
  const auto inCorner = [&](const QImage& image) {
    int count = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 300; ++x) count += image.pixelColor(x, y) == background;
    }
    return count;
  };
  QCOMPARE(inCorner(plain), 0);
  QVERIFY(inCorner(captioned) > 2000);
  QCOMPARE(captioned.copy(0, plain.height() / 2, plain.width(), plain.height() / 2),
           plain.copy(0, plain.height() / 2, plain.width(), plain.height() / 2));
  Form1->Button1Click();
}

QTEST_MAIN(TestUnit1Menu)
#include "test_Unit1_menu.moc"
