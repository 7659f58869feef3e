// SPDX-License-Identifier: GPL-3.0-or-later
// The results panel on the screen: its fields look exactly as plain edit fields over the
// same panels would, also after the palette, the style or the window size changed, and a
// tick repaints the fields whose text changed and nothing behind them; at any scale factor
// (test_Unit1_results_scaled runs it at 1.25).
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "forms/Unit1.h"
#include "settle.h"

namespace {

// Counts the paint events of the result fields and of every widget behind one of them.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(const std::vector<QLineEdit*>& fields) {
    for (QWidget* field : fields) {
      for (QWidget* widget = field; widget != nullptr; widget = widget->parentWidget()) {
        watched_.insert(widget);
      }
    }
  }
  std::map<QString, int> Painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched_.count(watched) == 1) {
      ++Painted[watched->objectName()];
    }
    return false;
  }

 private:
  std::set<QObject*> watched_;
};

}  // namespace

class TestUnit1Results : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void fieldsLookPlain_data();
  void fieldsLookPlain();
  void tickRepaintsChangedFieldsOnly_data();
  void tickRepaintsChangedFieldsOnly();

 private:
  std::vector<QLineEdit*> resultFields() const;
  // The results panel as the screen shows it now.
  QImage panelOnScreen() const;
  // The panel with the result fields replaced by plain edit fields of the same texts.
  QImage panelWithPlainFields();

  std::unique_ptr<TForm1> form_;
  QString style_;
};

void TestUnit1Results::init() {
  style_ = QApplication::style()->name();
  form_ = std::make_unique<TForm1>();
  form_->Button1Click();  // paused: ticks come from the test alone
  form_->show();
  QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  Settle();
}

void TestUnit1Results::cleanup() {
  form_.reset();
  QApplication::setStyle(QStyleFactory::create(style_));
}

std::vector<QLineEdit*> TestUnit1Results::resultFields() const {
  return {form_->Edit12, form_->Edit13, form_->Edit14, form_->Edit15, form_->Edit16, form_->Edit17,
          form_->Edit18, form_->Edit19, form_->Edit20, form_->Edit21, form_->Edit22, form_->Edit23};
}

QImage TestUnit1Results::panelOnScreen() const {
  const QWidget* panel = form_->GroupBox2;
  const QPoint at = panel->mapTo(form_.get(), QPoint(0, 0));
  return form_->screen()
      ->grabWindow(form_->winId(), at.x(), at.y(), panel->width(), panel->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

QImage TestUnit1Results::panelWithPlainFields() {
  std::vector<std::unique_ptr<QLineEdit>> plain;
  for (QLineEdit* field : resultFields()) {
    plain.push_back(std::make_unique<QLineEdit>(field->text(), field->parentWidget()));
    plain.back()->setGeometry(field->geometry());
    plain.back()->show();
    field->hide();
  }
  Settle();
  const QImage image = panelOnScreen();
  plain.clear();
  for (QLineEdit* field : resultFields()) field->show();
  Settle();
  return image;
}

void TestUnit1Results::fieldsLookPlain_data() {
  QTest::addColumn<int>("ticks");
  QTest::addColumn<QString>("change");

  QTest::newRow("initial-texts") << 0 << "";
  QTest::newRow("after-ticks") << 7 << "";
  QTest::newRow("palette-changed") << 3 << "palette";
  QTest::newRow("style-changed") << 3 << "style";
  QTest::newRow("window-resized") << 3 << "size";
}

// Pixel for pixel, the panel as its fields draw it equals the panel with plain fields; a
// change after the first picture is followed as well.
void TestUnit1Results::fieldsLookPlain() {
  QFETCH(int, ticks);
  QFETCH(QString, change);

  for (int k = 0; k < ticks; ++k) {
    form_->Timer1Timer();
    Settle();
  }
  if (change == "palette") {
    QPalette palette = form_->palette();
    palette.setColor(QPalette::Window, QColor(200, 120, 60));
    palette.setColor(QPalette::Base, QColor(250, 250, 200));
    form_->setPalette(palette);
  } else if (change == "style") {
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  } else if (change == "size") {
    form_->resize(form_->width() + 40, form_->height() + 30);
  }
  Settle();
  form_->Timer1Timer();
  Settle();
  const QImage shown = panelOnScreen();
  QCOMPARE(shown, panelWithPlainFields());
  QVERIFY(!shown.isNull());
}

void TestUnit1Results::tickRepaintsChangedFieldsOnly_data() {
  QTest::addColumn<double>("coefA");
  QTest::addColumn<double>("coefB");

  QTest::newRow("point-at-rest-time-alone-changes") << 0.0 << 0.0;
  QTest::newRow("default-motion") << 1.0 << 3.0;
}

// A tick paints again exactly the fields whose text it changed, each once, and nothing
// behind them: no group box, panel or window. At rest (no spin) only the time changes after the
// first tick.
void TestUnit1Results::tickRepaintsChangedFieldsOnly() {
  QFETCH(double, coefA);
  QFETCH(double, coefB);

  form_->Model.CoefA = coefA;
  form_->Model.CoefB = coefB;
  form_->Timer1Timer();
  Settle();
  std::map<QString, QString> before;
  for (const QLineEdit* field : resultFields()) before[field->objectName()] = field->text();

  PaintCounter counter(resultFields());
  qApp->installEventFilter(&counter);
  form_->Timer1Timer();
  Settle();
  qApp->removeEventFilter(&counter);
  std::map<QString, int> changed;
  for (const QLineEdit* field : resultFields()) {
    if (field->text() != before[field->objectName()]) changed[field->objectName()] = 1;
  }
  QCOMPARE(counter.Painted, changed);
  QVERIFY(changed.count(QStringLiteral("Edit12")) == 1);
  if (coefA == 0 && coefB == 0) QCOMPARE(changed.size(), std::size_t{1});
}

QTEST_MAIN(TestUnit1Results)
#include "test_Unit1_results.moc"
