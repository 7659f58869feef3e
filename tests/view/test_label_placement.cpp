// SPDX-License-Identifier: GPL-3.0-or-later
// Labels placed beside their tips: each inside the area and apart from the others, beyond its
// own tip where that is free, and left out only where the area has no room for it.
#include <QTest>
#include <vector>

#include "view/label_placement.h"

namespace {

constexpr int kGap = 4;

// Whether no two placed labels share a pixel or come within the gap of each other.
bool Apart(const std::vector<QRect>& labels) {
  for (std::size_t k = 0; k < labels.size(); ++k) {
    for (std::size_t j = 0; j < k; ++j) {
      if (labels[k].isEmpty() || labels[j].isEmpty()) continue;
      if (labels[k].adjusted(-kGap, -kGap, kGap, kGap).intersects(labels[j])) return false;
    }
  }
  return true;
}

}  // namespace

class TestLabelPlacement : public QObject {
  Q_OBJECT

 private slots:
  void labelsApartInsideTheArea_data();
  void labelsApartInsideTheArea();
  void freePlaceBeyondTheTip();
  void noRoomLeavesALabelOut();
};

void TestLabelPlacement::labelsApartInsideTheArea_data() {
  QTest::addColumn<QPointF>("tip");   // of every label
  QTest::addColumn<QPointF>("away");  // the direction each would rather stand in
  QTest::addColumn<int>("count");
  QTest::newRow("eight-at-one-tip") << QPointF(200, 150) << QPointF(1, 0) << 8;
  QTest::newRow("pointing-out-at-the-top-edge") << QPointF(200, 296) << QPointF(0, 1) << 4;
  QTest::newRow("pointing-into-a-corner") << QPointF(398, 298) << QPointF(0.6, 0.8) << 5;
  QTest::newRow("tip-beyond-the-area") << QPointF(450, -30) << QPointF(1, 0) << 3;
}

// Labels that all want one place each get one of their own, inside the area.
void TestLabelPlacement::labelsApartInsideTheArea() {
  QFETCH(QPointF, tip);
  QFETCH(QPointF, away);
  QFETCH(int, count);
  const QRect area(0, 0, 400, 300);
  const std::vector<view::TLabelWish> wishes(count, {tip, away, QSize(40, 16)});
  const std::vector<QRect> labels = view::PlaceLabels(wishes, area, {}, kGap);
  QCOMPARE(labels.size(), wishes.size());
  for (const QRect& label : labels) {
    QCOMPARE(label.size(), QSize(40, 16));
    QVERIFY(area.contains(label));
  }
  QVERIFY(Apart(labels));
}

// With room to spare, a label stands the gap beyond its tip in the direction it asks for.
void TestLabelPlacement::freePlaceBeyondTheTip() {
  const std::vector<QRect> labels =
      view::PlaceLabels({{QPointF(100, 100), QPointF(1, 0), QSize(30, 10)},
                         {QPointF(300, 200), QPointF(0, -1), QSize(30, 10)}},
                        QRect(0, 0, 400, 300), {}, kGap);
  QCOMPARE(labels[0], QRect(104, 95, 30, 10));
  QCOMPARE(labels[1], QRect(285, 186, 30, 10));
}

// An area with room for one label only: the second is left out rather than laid over the
// first or put outside.
void TestLabelPlacement::noRoomLeavesALabelOut() {
  const QRect area(0, 0, 40, 20);
  const std::vector<QRect> labels =
      view::PlaceLabels({{QPointF(5, 5), QPointF(1, 0), QSize(30, 12)},
                         {QPointF(5, 5), QPointF(1, 0), QSize(30, 12)}},
                        area, {}, kGap);
  QVERIFY(area.contains(labels[0]));
  QVERIFY(labels[1].isEmpty());
}

QTEST_MAIN(TestLabelPlacement)
#include "test_label_placement.moc"
