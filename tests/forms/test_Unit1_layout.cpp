// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout in client areas of every height: where the laid-out panels fit,
// they stand at the top, as tall as the client area, without scroll bars; where they do
// not, each panel scrolls and every control in it can be brought fully into view, by its
// scroll bar or by taking the keyboard focus. test_Unit1_layout_scaled runs the same at
// scale factor 1.5, where the screen itself is shorter than the layout.
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/arrow_legend.h"
#include "forms/panel_scroller.h"
#include "view/scene_view.h"

namespace {

constexpr int kLaidOutHeight = 684;

// The client height the window gets: as asked, or the whole screen's when 0.
int ClientHeightFor(int asked, const TForm1& form) {
  if (asked > 0) return asked;
  return form.screen()->availableGeometry().height() - form.MainMenu1->sizeHint().height();
}

// The controls of a panel: every widget inside it but the group boxes that frame them.
QList<QWidget*> ControlsOf(const QWidget* panel) {
  QList<QWidget*> controls;
  for (QWidget* widget : panel->findChildren<QWidget*>()) {
    if (qobject_cast<QGroupBox*>(widget) == nullptr && widget->isVisibleTo(panel)) {
      controls << widget;
    }
  }
  return controls;
}

// Whether the control lies wholly within the client area's height.
bool WhollyShown(const QWidget* control, const TForm1& form) {
  const int top = control->mapTo(form.centralWidget(), QPoint(0, 0)).y();
  return top >= 0 && top + control->height() <= form.ClientHeight();
}

// The pixels of the colour in a rectangle of the screen.
int PixelsOnScreen(QScreen& screen, const QRect& rectangle, const QColor& color) {
  const QImage shown =
      screen.grabWindow(0, rectangle.x(), rectangle.y(), rectangle.width(), rectangle.height())
          .toImage();
  int count = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) count += shown.pixelColor(x, y) == color;
  }
  return count;
}

}  // namespace

class TestUnit1Layout : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void panelsInClientArea_data();
  void panelsInClientArea();
  void everyControlReachable_data();
  void everyControlReachable();
  void legendInsideTheView_data();
  void legendInsideTheView();

 private:
  void ShowWithClientHeight(int height, int width = 0);
  QList<std::pair<QGroupBox*, TPanelScroller*>> Panels() const {
    return {{form_->GroupBox1, form_->SettingsScroller},
            {form_->GroupBox2, form_->ResultsScroller}};
  }

  std::unique_ptr<TForm1> form_;
};

void TestUnit1Layout::init() {
  form_ = std::make_unique<TForm1>();
  form_->Button1Click();  // paused: the results stay as they are
}

void TestUnit1Layout::cleanup() {
  form_.reset();
  QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestUnit1Layout::ShowWithClientHeight(int height, int width) {
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  // The menu bar and the frame take what the window system gives them.
  const int menuHeight = form_->height() - form_->ClientHeight();
  form_->resize(width > 0 ? width : form_->width(), height + menuHeight);
  QTRY_COMPARE(form_->ClientHeight(), height);
}

void TestUnit1Layout::panelsInClientArea_data() {
  QTest::addColumn<int>("clientHeight");  // 0: the whole screen's
  QTest::newRow("as-laid-out") << kLaidOutHeight;
  QTest::newRow("taller") << kLaidOutHeight + 200;
  QTest::newRow("one-pixel-short") << kLaidOutHeight - 1;
  QTest::newRow("short") << 400;
  QTest::newRow("whole-screen") << 0;
}

// Fitting panels: at the top, the client area's height, no scroll bar. Short ones: laid-out
// height, a scroll bar along the panel's right edge that reaches its bottom.
void TestUnit1Layout::panelsInClientArea() {
  QFETCH(int, clientHeight);
  const int height = ClientHeightFor(clientHeight, *form_);
  ShowWithClientHeight(height);
  for (const auto& [panel, scroller] : Panels()) {
    const QScrollBar* bar = scroller->ScrollBar();
    if (height >= kLaidOutHeight) {
      QCOMPARE(panel->geometry(), QRect(panel->x(), 0, panel->width(), height));
      QVERIFY(!bar->isVisible());
      continue;
    }
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->geometry().right(), panel->geometry().right());
    QCOMPARE(bar->height(), height);
    QCOMPARE(panel->height(), kLaidOutHeight);
    scroller->ScrollBar()->setValue(bar->maximum());
    QCOMPARE(panel->geometry().bottom(), height - 1);
    scroller->ScrollBar()->setValue(0);
    QCOMPARE(panel->y(), 0);
  }
  QCOMPARE(form_->GroupBox1->x(), 0);
  QCOMPARE(form_->GroupBox2->geometry().right(), form_->ClientWidth() - 1);
}

void TestUnit1Layout::everyControlReachable_data() {
  QTest::addColumn<int>("clientHeight");
  QTest::newRow("laptop-screen") << 520;
  QTest::newRow("short") << 300;
  QTest::newRow("whole-screen") << 0;
}

// Each control: scrolled to its top it is wholly shown; given the focus from the far end
// of the panel, it is brought wholly into view.
void TestUnit1Layout::everyControlReachable() {
  QFETCH(int, clientHeight);
  const int height = ClientHeightFor(clientHeight, *form_);
  ShowWithClientHeight(height);
  int focusable = 0;
  for (const auto& [panel, scroller] : Panels()) {
    QScrollBar* bar = scroller->ScrollBar();
    const QList<QWidget*> controls = ControlsOf(panel);
    QVERIFY(controls.size() > 10);
    for (QWidget* control : controls) {
      bar->setValue(control->mapTo(panel, QPoint(0, 0)).y());
      QVERIFY2(WhollyShown(control, *form_), qPrintable(control->objectName()));
      if (!control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus)) continue;
      for (const int end : {bar->minimum(), bar->maximum()}) {
        form_->setFocus();
        bar->setValue(end);
        control->setFocus(Qt::TabFocusReason);
        QVERIFY2(WhollyShown(control, *form_), qPrintable(control->objectName()));
      }
      ++focusable;
    }
  }
  QVERIFY(focusable > 20);
}

void TestUnit1Layout::legendInsideTheView_data() {
  QTest::addColumn<QSize>("client");  // 0 high: the whole screen's
  QTest::newRow("1024x768-under-a-window-manager") << QSize(1024, 730);
  QTest::newRow("150%-of-1920x1080-with-a-taskbar") << QSize(1280, 600);
  QTest::newRow("whole-screen") << QSize(0, 0);
}

// With every arrow on, the legend stands wholly inside the view, which stands inside the
// client area, and the screen shows it there, over the picture, where the arrows' labels
// leave room for it.
void TestUnit1Layout::legendInsideTheView() {
  QFETCH(QSize, client);
  if (client.width() > form_->screen()->availableGeometry().width()) {
    QSKIP("The screen is narrower than the window");
  }
  const int height = ClientHeightFor(client.height(), *form_);
  ShowWithClientHeight(height, client.width() > 0 ? client.width() : form_->width());
  form_->Analysis->PointVectorsItem->trigger();
  form_->Analysis->AccelerationPartsItem->trigger();
  form_->Analysis->InstantAxisItem->trigger();
  const TArrowLegend* legend = form_->Analysis->ArrowLegend;
  QCOMPARE(legend->Rows().size(), std::size_t{9});
  QTRY_VERIFY(legend->isExposed());
  const QRect view(QPoint(0, 0), form_->FView->size());
  QVERIFY2(view.contains(legend->geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                             .arg(legend->x())
                                                             .arg(legend->y())
                                                             .arg(legend->width())
                                                             .arg(legend->height())
                                                             .arg(view.width())
                                                             .arg(view.height())));
  QVERIFY(form_->centralWidget()->rect().contains(form_->FViewContainer->geometry()));
  QCOMPARE(form_->FView->size(), form_->FViewContainer->size());
  // The arrows' labels keep inside the view and off the legend: the frame knows both, the
  // legend measured from the view's lower left corner.
  form_->FormPaint();
  QCOMPARE(form_->Frame.Arrows.ViewSize, view.size());
  QCOMPARE(form_->Frame.Arrows.Covered,
           QRect(legend->x(), view.height() - legend->y() - legend->height(), legend->width(),
                 legend->height()));

  const QRect onScreen(form_->FViewContainer->mapToGlobal(legend->position()), legend->size());
  const int area = onScreen.width() * onScreen.height();
  QTRY_VERIFY(PixelsOnScreen(*form_->screen(), onScreen, QColor(224, 223, 227)) > area / 2);
}

QTEST_MAIN(TestUnit1Layout)
#include "test_Unit1_layout.moc"
