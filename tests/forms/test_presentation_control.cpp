// SPDX-License-Identifier: GPL-3.0-or-later
// The "Вид" menu: in full screen the text a class reads grows by the factor chosen, as large
// on a 1920×1080 projector at ×1,5 as a class needs it (the legend's capitals and the arrows'
// labels measured in their pixels), with nothing cut or overlapping in the results panel, the
// legend, the time strip and the windows of the analysis; F11 or Esc leaves full screen, where
// the window is as laid out again. Run at the test display's size, and at 1024×768 and
// 1920×1080 on displays of their own.
#include <qcustomplot.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <memory>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/arrow_legend.h"
#include "forms/kinematics_window.h"
#include "forms/panel_scroller.h"
#include "forms/plots_window.h"
#include "forms/presentation_control.h"
#include "forms/time_control.h"
#include "forms/time_strip.h"
#include "view/analysis_arrows.h"
#include "view/scene_view.h"

namespace {

// Rows (of image, from its top) in which the columns x .. x + 1 have a pixel at least half as
// dark as black against the light ground: the height of a glyph's stem.
int StemHeight(const QImage& image, int x) {
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int column = x; column <= x + 1 && column < image.width(); ++column) {
      if (qGray(image.pixel(column, y)) < 112) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return bottom - top + 1;
}

// The first column from `from` on, in rows top .. bottom of image, with a dark pixel.
int FirstDarkColumn(const QImage& image, int from, int top, int bottom) {
  for (int x = from; x < image.width(); ++x) {
    for (int y = top; y <= bottom; ++y) {
      if (qGray(image.pixel(x, y)) < 112) return x;
    }
  }
  return -1;
}

// The legend's capital М (of "Масштаб стрелок"), the first glyph of its first line, drawn at
// scale: the height of its left stem in pixels.
int LegendCapitalHeight(double scale) {
  QWindow view;
  view.resize(1600, 1000);
  TArrowLegend legend(&view);
  legend.SetTextScale(scale);
  view::TAnalysisArrows arrows;
  arrows.PointVectors = true;
  legend.ShowArrows(arrows);
  QImage image(legend.size(), QImage::Format_RGB32);
  QPainter painter(&image);
  legend.Paint(painter);
  painter.end();
  // The first line: below the padding, one row of the legend high, after the swatches' left.
  const int top = static_cast<int>(4 * scale), bottom = static_cast<int>(19 * scale);
  const int x = FirstDarkColumn(image, static_cast<int>(6 * scale), top, bottom);
  return x < 0 ? 0 : StemHeight(image.copy(0, top, image.width(), bottom - top + 1), x);
}

// The dark letter of the velocity's label "v", inside its light outline: its height in pixels.
int LabelLetterHeight(double scale) {
  const QImage& label = view::LabelImage(view::TArrowKind::Velocity, scale);
  int top = label.height(), bottom = -1;
  for (int y = 0; y < label.height(); ++y) {
    for (int x = 0; x < label.width(); ++x) {
      const QRgb pixel = label.pixel(x, y);
      if (qAlpha(pixel) > 200 && qGray(pixel) < 112) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return bottom - top + 1;
}

// The widgets of parent's subtree that show, each with its rectangle in parent's coordinates.
QList<QWidget*> ShownChildren(QWidget* parent) {
  QList<QWidget*> shown;
  for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isVisibleTo(parent)) shown << child;
  }
  return shown;
}

// Nothing cut or overlapping in parent: each shown child inside it and off its siblings (a
// group box's caption line above its controls), each label as wide as its text, each field
// wide and tall enough for widestText; the same within each group box.
bool LaidOutWhole(QWidget* parent, const QString& widestText) {
  const QList<QWidget*> children = ShownChildren(parent);
  for (QWidget* child : children) {
    const QString name = child->objectName();
    if (!parent->rect().contains(child->geometry())) {
      qWarning() << name << child->geometry() << "outside" << parent->objectName()
                 << parent->rect();
      return false;
    }
    for (QWidget* other : children) {
      if (other != child && other->geometry().intersects(child->geometry())) {
        qWarning() << name << child->geometry() << "over" << other->objectName()
                   << other->geometry();
        return false;
      }
    }
    if (auto* label = qobject_cast<QLabel*>(child);
        label && label->width() < label->sizeHint().width()) {
      qWarning() << name << "cut:" << label->width() << "<" << label->sizeHint().width();
      return false;
    }
    if (auto* field = qobject_cast<QLineEdit*>(child)) {
      const QFontMetrics metrics = field->fontMetrics();
      if (field->width() < metrics.horizontalAdvance(widestText) + 6 ||
          field->height() < metrics.height() + 2) {
        qWarning() << name << field->size() << "too small for" << widestText;
        return false;
      }
    }
    if (auto* button = qobject_cast<QPushButton*>(child);
        button && button->width() < button->fontMetrics().horizontalAdvance(button->text()) + 8) {
      qWarning() << name << "cut";
      return false;
    }
    if (qobject_cast<QGroupBox*>(child) != nullptr && !LaidOutWhole(child, widestText))
      return false;
  }
  return true;
}

}  // namespace

class TestPresentationControl : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void textScaleForScreens_data();
  void textScaleForScreens();
  void projectorTextLargeEnough();
  void menuFromTheKeyboard();
  void fullScreenGrowsTheTextAndEscLeavesIt_data();
  void fullScreenGrowsTheTextAndEscLeavesIt();
  void analysisWindowsWhole();

 private:
  // F11 on the active window keyWindow (the main window by default), and the main window in
  // full screen on its screen (put there as a window manager puts it, where none does).
  bool EnterFullScreen(QWidget* keyWindow = nullptr);
  void ChooseFactor(int item) { form_->Presentation->LargeTextItems[item]->trigger(); }

  std::unique_ptr<TForm1> form_;
};

void TestPresentationControl::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  form_ = std::make_unique<TForm1>();
  form_->showMaximized();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  form_->Button1Click();
}

void TestPresentationControl::cleanup() {
  form_.reset();
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
  }
}

bool TestPresentationControl::EnterFullScreen(QWidget* keyWindow) {
  if (keyWindow == nullptr) keyWindow = form_.get();
  keyWindow->activateWindow();
  if (!QTest::qWaitForWindowActive(keyWindow)) return false;
  QTest::keyClick(keyWindow, Qt::Key_F11);
  if (!form_->isFullScreen()) return false;
  const QRect screen = form_->screen()->geometry();
  if (!QTest::qWaitFor([&] { return form_->geometry() == screen; }, 2000)) {
    form_->windowHandle()->setGeometry(screen);
  }
  return QTest::qWaitFor([&] { return form_->geometry() == screen; });
}

void TestPresentationControl::textScaleForScreens_data() {
  QTest::addColumn<double>("factor");
  QTest::addColumn<QSize>("screen");
  QTest::addColumn<int>("facePixels");  // the windows' 11-pixel face at the scale
  QTest::newRow("1024x768-x1-as-laid-out") << 1.0 << QSize(1024, 768) << 11;
  QTest::newRow("1024x768-x1,5-rounded-up") << 1.5 << QSize(1024, 768) << 17;
  QTest::newRow("1024x768-x2") << 2.0 << QSize(1024, 768) << 22;
  QTest::newRow("1920x1080-x1-with-the-screen") << 1.0 << QSize(1920, 1080) << 16;
  QTest::newRow("1920x1080-x1,5") << 1.5 << QSize(1920, 1080) << 24;
  QTest::newRow("1920x1080-x2") << 2.0 << QSize(1920, 1080) << 31;
  QTest::newRow("1280x720-lower-than-laid-out") << 1.5 << QSize(1280, 720) << 17;
}

// The face grows with the factor and with the screen's height over 768 (11 × 1,5 × 1080 / 768
// is 23,2: 24 pixels), never below the factor, always a whole number of pixels.
void TestPresentationControl::textScaleForScreens() {
  QFETCH(double, factor);
  QFETCH(QSize, screen);
  QFETCH(int, facePixels);
  QCOMPARE(TPresentationControl::TextScaleFor(factor, screen) * 11,
           static_cast<double>(facePixels));
}

// At ×1,5 on a 1920×1080 projector the legend's capitals are at least 16 pixels high and the
// arrows' labels at least 14; at the window's own size they are found, and smaller (8 and 7
// pixels on Linux, 8 and 6 under Wine).
void TestPresentationControl::projectorTextLargeEnough() {
  const double projector = TPresentationControl::TextScaleFor(1.5, QSize(1920, 1080));
  const int capital = LegendCapitalHeight(1), label = LabelLetterHeight(1);
  QVERIFY2(capital >= 6 && capital < 16, qPrintable(QString::number(capital)));
  QVERIFY2(label >= 5 && label < 14, qPrintable(QString::number(label)));
  QVERIFY2(LegendCapitalHeight(projector) >= 16,
           qPrintable(QString::number(LegendCapitalHeight(projector))));
  QVERIFY2(LabelLetterHeight(projector) >= 14,
           qPrintable(QString::number(LabelLetterHeight(projector))));
}

// "Вид" stands before "Анализ" and opens with Alt+И; its items: «Во весь экран» (F11) and
// «Крупный текст» with ×1, ×1,5 (chosen) and ×2.
void TestPresentationControl::menuFromTheKeyboard() {
  TPresentationControl& presentation = *form_->Presentation;
  const QList<QAction*> bar = form_->MainMenu1->actions();
  QCOMPARE(bar.indexOf(presentation.Menu->menuAction()) + 1,
           bar.indexOf(form_->Analysis->Menu->menuAction()));
  QCOMPARE(presentation.Menu->title(), QStringLiteral("В&ид"));
  QCOMPARE(presentation.FullScreenItem->text(), QStringLiteral("Во весь экран"));
  QCOMPARE(presentation.FullScreenItem->shortcut(), QKeySequence(Qt::Key_F11));
  QVERIFY(presentation.FullScreenItem->isCheckable());
  QStringList factors;
  for (const QAction* item : presentation.LargeTextItems) factors << item->text();
  QCOMPARE(factors, QStringList({"×1", "×1,5", "×2"}));
  QVERIFY(presentation.LargeTextItems[1]->isChecked());
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  for (const QTest::KeyAction action : {QTest::Press, QTest::Release}) {
    QTest::sendKeyEvent(action, form_->windowHandle(), static_cast<Qt::Key>(u'И'),
                        QStringLiteral("И"), Qt::AltModifier);
  }
  QTRY_VERIFY(QApplication::activePopupWidget() == presentation.Menu);
  QTest::keyClick(presentation.Menu, Qt::Key_Escape);
  QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
}

void TestPresentationControl::fullScreenGrowsTheTextAndEscLeavesIt_data() {
  QTest::addColumn<int>("factor");  // item of «Крупный текст»
  QTest::newRow("x1") << 0;
  QTest::newRow("x1,5") << 1;
  QTest::newRow("x2") << 2;
}

// In full screen the results panel, the time strip and the legend grow by the scale, the
// entry panel stays as laid out, and nothing is cut or overlaps; the view takes the strip
// between the panels. Esc, with the focus in an entry field, leaves full screen (the program
// goes on), and everything is as it was.
void TestPresentationControl::fullScreenGrowsTheTextAndEscLeavesIt() {
  QFETCH(int, factor);
  ChooseFactor(factor);
  form_->Time->TimeStripItem->trigger();
  form_->Analysis->PointVectorsItem->trigger();
  form_->Analysis->InstantAxisItem->trigger();
  QTRY_VERIFY(form_->Analysis->ArrowLegend->isExposed());
  QList<std::pair<QWidget*, QRect>> laidOut;
  for (QWidget* widget : form_->GroupBox2->findChildren<QWidget*>()) {
    laidOut.append({widget, widget->geometry()});
  }
  const QSize settings = form_->GroupBox1->size();
  const int viewWidth = form_->Frame.FViewWidth;
  const QSize legend = form_->Analysis->ArrowLegend->size();

  QVERIFY(EnterFullScreen());
  const double scale = TPresentationControl::TextScaleFor(form_->Presentation->LargeTextFactor(),
                                                          form_->screen()->size());
  QCOMPARE(form_->Presentation->TextScale(), scale);
  QVERIFY(form_->Presentation->FullScreenItem->isChecked());
  QCOMPARE(form_->GroupBox2->width(), qRound(166 * scale));
  QCOMPARE(form_->Edit13->font().pixelSize(), qRound(11 * scale));
  QCOMPARE(form_->GroupBox1->size().width(), settings.width());
  QCOMPARE(form_->Edit2->font().pixelSize(), 11);
  QVERIFY(LaidOutWhole(form_->GroupBox2, QStringLiteral("-7041,5300")));
  QVERIFY(LaidOutWhole(form_->Time->Strip, QString()));
  // The result fields show whole, without scrolling, at ×2 on 1024×768 too.
  QVERIFY(form_->Edit23->mapTo(form_->centralWidget(), QPoint(0, form_->Edit23->height())).y() <=
          form_->ClientHeight());
  QVERIFY(form_->centralWidget()->rect().contains(form_->GroupBox2->geometry().intersected(
      QRect(0, 0, form_->ClientWidth(), form_->ClientHeight()))));
  QCOMPARE(form_->Frame.FViewWidth, form_->GroupBox2->x() - form_->GroupBox1->width());
  QCOMPARE(form_->FViewContainer->height() + form_->Time->Strip->height(), form_->ClientHeight());
  // The legend at the scale, or as large as the view has room for (×2 on a small screen),
  // once the view has its size.
  const TArrowLegend* shownLegend = form_->Analysis->ArrowLegend;
  const auto legendFits = [&] {
    const QSize view = form_->FView->size();
    const double shown = shownLegend->ShownScale();
    return view == form_->FViewContainer->size() &&
           QRect(QPoint(0, 0), view).contains(shownLegend->geometry()) &&
           (shown > 1 || scale == 1) && shown <= scale &&
           shownLegend->width() == static_cast<int>(std::ceil(legend.width() * shown)) &&
           (shown == scale || shownLegend->width() >= view.width() - 17 ||
            shownLegend->height() >= view.height() - 17);
  };
  QTRY_VERIFY(legendFits());
  QCOMPARE(form_->Frame.Arrows.TextScale, scale);

  form_->Edit2->setFocus();
  QTest::keyClick(form_->Edit2, Qt::Key_Escape);
  QTRY_VERIFY(!form_->isFullScreen());
  QVERIFY(form_->isVisible());
  QVERIFY(!form_->Presentation->FullScreenItem->isChecked());
  QCOMPARE(form_->Presentation->TextScale(), 1.0);
  for (const auto& [widget, geometry] : laidOut) {
    QVERIFY2(widget->geometry() == geometry, qPrintable(widget->objectName()));
  }
  QVERIFY(!form_->GroupBox2->testAttribute(Qt::WA_SetFont));
  QCOMPARE(form_->Edit13->font().pixelSize(), 11);
  QCOMPARE(form_->Frame.FViewWidth, viewWidth);
  QCOMPARE(form_->Analysis->ArrowLegend->size(), legend);
  QCOMPARE(form_->Frame.Arrows.TextScale, 1.0);
  // Out of full screen Esc closes the program, as laid out.
  form_->setFocus();
  QTest::keyClick(form_.get(), Qt::Key_Escape);
  QTRY_VERIFY(!form_->isVisible());
}

// The plots and the kinematics windows take the scale, fit on the screen with their frames
// (framed as they are, not as the main window in full screen is), leave the results in sight
// (put by the view in full screen, not as it lay before) and cut none of their text;
// F11 there goes into and out of full screen too, and out of it their text is as laid out.
void TestPresentationControl::analysisWindowsWhole() {
  form_->Analysis->PlotsItem->trigger();
  form_->Analysis->KinematicsItem->trigger();
  TPlotsWindow* plots = form_->Analysis->PlotsWindow;
  TKinematicsWindow* kinematics = form_->Analysis->KinematicsWindow;
  QVERIFY(QTest::qWaitForWindowExposed(plots));
  QVERIFY(QTest::qWaitForWindowExposed(kinematics));
  const auto pixels = [](const QFont& font) { return QFontInfo(font).pixelSize(); };
  const int axisFace = pixels(plots->Plot->xAxis->tickLabelFont());
  const int readoutFace = pixels(plots->CursorLabel->font());
  const int tableFace = pixels(kinematics->Table->font());
  ChooseFactor(2);
  QVERIFY(EnterFullScreen(plots));
  const double scale = form_->Presentation->TextScale();
  const QRect screen = form_->screen()->availableGeometry();
  const int results = form_->GroupBox2->mapToGlobal(QPoint()).x();
  for (QWidget* window : std::initializer_list<QWidget*>{plots, kinematics}) {
    const QRect frame = window->frameGeometry();
    QVERIFY2(screen.contains(frame) && frame.right() < results,
             qPrintable(QStringLiteral("%1 framed at %2,%3 %4×%5, the results from %6")
                            .arg(window->objectName())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(results)));
  }
  QVERIFY(std::abs(pixels(plots->Plot->xAxis->tickLabelFont()) - axisFace * scale) <= 1);
  QVERIFY(std::abs(pixels(plots->Plot->axisRect()->axis(QCPAxis::atLeft)->labelFont()) -
                   axisFace * scale) <= 1);
  QVERIFY(std::abs(pixels(plots->CursorLabel->font()) - readoutFace * scale) <= 1);
  QVERIFY(std::abs(pixels(kinematics->Table->font()) - tableFace * scale) <= 1);
  QVERIFY(plots->CursorLabel->width() >= plots->CursorLabel->sizeHint().width());
  const QTableWidget* table = kinematics->Table;
  int columns = 0;
  for (int column = 0; column < table->columnCount(); ++column)
    columns += table->columnWidth(column);
  QVERIFY(columns <= table->viewport()->width() || table->horizontalScrollBar()->isVisible());
  kinematics->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(kinematics));
  QTest::keyClick(kinematics, Qt::Key_F11);
  QTRY_VERIFY(!form_->isFullScreen());
  QCOMPARE(pixels(plots->Plot->xAxis->tickLabelFont()), axisFace);
  QCOMPARE(pixels(plots->CursorLabel->font()), readoutFace);
  QCOMPARE(pixels(kinematics->Table->font()), tableFace);
}

QTEST_MAIN(TestPresentationControl)
#include "test_presentation_control.moc"
