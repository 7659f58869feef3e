// The main window's layout in client areas of every height: where the laid-out panels fit,
// they stand at the top, as tall as the client area, without scroll bars; where they do
// not, each panel scrolls and every control in it can be brought fully into view, by its
// scroll bar or by taking the keyboard focus. test_Unit1_layout_scaled runs the same at
// scale factor 1.5, where the screen itself is shorter than the layout.
#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "forms/Unit1.h"
#include "forms/panel_scroller.h"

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

 private:
  void ShowWithClientHeight(int height);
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

void TestUnit1Layout::ShowWithClientHeight(int height) {
  form_->resize(form_->width(), height + form_->MainMenu1->sizeHint().height());
  form_->show();
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get()));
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
      for (const int far : {bar->minimum(), bar->maximum()}) {
        form_->setFocus();
        bar->setValue(far);
        control->setFocus(Qt::TabFocusReason);
        QVERIFY2(WhollyShown(control, *form_), qPrintable(control->objectName()));
      }
      ++focusable;
    }
  }
  QVERIFY(focusable > 20);
}

QTEST_MAIN(TestUnit1Layout)
#include "test_Unit1_layout.moc"
