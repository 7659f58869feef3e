// SPDX-License-Identifier: GPL-3.0-or-later
// TGroupBoxStyle: the caption on the frame's top line, indented, the line broken around it;
// the frame drawn etched; other controls left to the wrapped style.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <memory>

#include "platform/group_box_style.h"

using platform::TGroupBoxStyle;

namespace {

QStyleOptionGroupBox OptionOf(const QGroupBox& box) {
  QStyleOptionGroupBox option;
  option.initFrom(&box);
  option.text = box.title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  return option;
}

QRect Part(const QGroupBox& box, QStyle::SubControl part) {
  const QStyleOptionGroupBox option = OptionOf(box);
  return box.style()->subControlRect(QStyle::CC_GroupBox, &option, part, &box);
}

}  // namespace

class TestGroupBoxStyle : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void captionOnTheFrameLine_data();
  void captionOnTheFrameLine();
  void frameLineBrokenAroundTheCaption();
  void otherControlsKeepTheWrappedStyle();

 private:
  std::unique_ptr<TGroupBoxStyle> style_;
  std::unique_ptr<QGroupBox> box_;
};

void TestGroupBoxStyle::init() {
  style_ = std::make_unique<TGroupBoxStyle>();
  box_ = std::make_unique<QGroupBox>(QStringLiteral("Параметры объектов"));
  box_->setStyle(style_.get());
  box_->resize(239, 201);
}

void TestGroupBoxStyle::cleanup() {
  box_.reset();
  style_.reset();
  QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestGroupBoxStyle::captionOnTheFrameLine_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("pixelSize");

  QTest::newRow("short-caption") << "Время" << 11;
  QTest::newRow("long-caption") << "Выберите точку на подвижном конусе" << 11;
  QTest::newRow("trailing-space") << "Характеристики точки " << 11;
  QTest::newRow("larger-font") << "Запуск и остановка" << 16;
  QTest::newRow("no-caption") << "" << 11;
}

// The caption at the top, indented by 8, as wide as its text; the frame's top line through
// its middle; a control at the top of 19 of the laid-out boxes sits inside the frame.
void TestGroupBoxStyle::captionOnTheFrameLine() {
  QFETCH(QString, caption);
  QFETCH(int, pixelSize);
  QFont font = box_->font();
  font.setPixelSize(pixelSize);
  box_->setFont(font);
  box_->setTitle(caption);

  const QFontMetrics metrics(font);
  const QRect label = Part(*box_, QStyle::SC_GroupBoxLabel);
  const QRect frame = Part(*box_, QStyle::SC_GroupBoxFrame);
  const QRect contents = Part(*box_, QStyle::SC_GroupBoxContents);
  QCOMPARE(label, QRect(8, 0, metrics.horizontalAdvance(caption), metrics.height()));
  QCOMPARE(frame, QRect(0, metrics.height() / 2, 239, 201 - metrics.height() / 2));
  QVERIFY(contents.top() >= label.bottom() && contents.top() > frame.top() + 1);
  QVERIFY(frame.contains(contents));
  if (pixelSize == 11) QVERIFY(contents.top() <= 19);
}

// The shadow line runs along the top, breaks 2 pixels before and after the caption, and
// nothing is drawn above it beyond the caption.
void TestGroupBoxStyle::frameLineBrokenAroundTheCaption() {
  box_->show();
  QVERIFY(QTest::qWaitForWindowExposed(box_.get()));
  const QImage image = box_->grab().toImage();
  const QRect label = Part(*box_, QStyle::SC_GroupBoxLabel);
  const int line = Part(*box_, QStyle::SC_GroupBoxFrame).top();
  const QRgb shadow = box_->palette().color(QPalette::Dark).rgb();
  const QRgb background = image.pixel(120, 100);

  QCOMPARE(image.pixel(2, line), shadow);
  QCOMPARE(image.pixel(label.left() - 3, line), shadow);
  QCOMPARE(image.pixel(label.left() - 1, line), background);
  QCOMPARE(image.pixel(label.right() + 2, line), background);
  QCOMPARE(image.pixel(label.right() + 4, line), shadow);
  QCOMPARE(image.pixel(230, line), shadow);
  for (int y = line - 3; y <= line + 3; ++y) QCOMPARE(image.pixel(label.left() - 1, y), background);
  for (int x : {2, label.right() + 4, 230}) QCOMPARE(image.pixel(x, 0), background);
}

// A push button in a box with the style keeps its own (the application's) style.
void TestGroupBoxStyle::otherControlsKeepTheWrappedStyle() {
  auto* button = new QPushButton(QStringLiteral("OK"), box_.get());
  QCOMPARE(button->style(), QApplication::style());
  QCOMPARE(style_->baseStyle()->name(), QApplication::style()->name());
}

QTEST_MAIN(TestGroupBoxStyle)
#include "test_group_box_style.moc"
