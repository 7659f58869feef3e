// SPDX-License-Identifier: GPL-3.0-or-later
// The arrow legend: one row per kind shown, in the legend's order, each swatch inside a dark
// outline that stands out from the legend's background, at every pixel ratio a picture may
// paint it at.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWindow>
#include <cmath>

#include "forms/arrow_legend.h"
#include "tests/contrast.h"
#include "view/scene_description.h"

namespace {

bool Near(const QColor& c, const QColor& wanted, int tolerance) {
  return std::abs(c.red() - wanted.red()) <= tolerance &&
         std::abs(c.green() - wanted.green()) <= tolerance &&
         std::abs(c.blue() - wanted.blue()) <= tolerance;
}

}  // namespace

class TestArrowLegend : public QObject {
  Q_OBJECT

 private slots:
  void rowsFollowTheChoice();
  void swatchesOutlined_data();
  void swatchesOutlined();
};

// Every arrow on: the nine kinds in the legend's order, each with its own caption.
void TestArrowLegend::rowsFollowTheChoice() {
  QWindow view;
  TArrowLegend legend(&view);
  view::TAnalysisArrows arrows;
  arrows.PointVectors = arrows.AccelerationParts = arrows.InstantAxis = true;
  legend.ShowArrows(arrows);
  QStringList captions;
  for (const TArrowLegend::Row& row : legend.Rows()) captions << row.caption;
  QCOMPARE(
      captions,
      QStringList({u"v — скорость точки"_qs, u"a — ускорение точки"_qs,
                   u"ε × r — вращательное ускорение"_qs,
                   u"ω × (ω × r) — осестремительное ускорение"_qs, u"мгновенная ось вращения"_qs,
                   u"ω — угловая скорость"_qs, u"ψ′·e<sub>z</sub> — переносная составляющая ω"_qs,
                   u"φ′·k — относительная составляющая ω"_qs, u"ε — угловое ускорение"_qs}));
  arrows.PointVectors = false;
  legend.ShowArrows(arrows);
  QCOMPARE(legend.Rows().size(), std::size_t{5});
  QCOMPARE(legend.Rows().front().caption, u"мгновенная ось вращения"_qs);
}

void TestArrowLegend::swatchesOutlined_data() {
  QTest::addColumn<double>("ratio");
  QTest::newRow("screen") << 1.0;
  QTest::newRow("150%") << 1.5;
  QTest::newRow("twice-as-large-picture") << 2.0;
  QTest::newRow("four-times-as-large-picture") << 4.0;
}

// No pixel of an arrow's colour touches the legend's background: a dark outline lies
// between, whose contrast with the background is at least 3:1 (the colours alone have as
// little as 1.09:1).
void TestArrowLegend::swatchesOutlined() {
  QFETCH(double, ratio);
  QWindow view;
  TArrowLegend legend(&view);
  view::TAnalysisArrows arrows;
  arrows.PointVectors = arrows.AccelerationParts = arrows.InstantAxis = true;
  legend.ShowArrows(arrows);
  QImage image(legend.size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  QPainter painter(&image);
  legend.Paint(painter);
  painter.end();

  const QColor background = view::kLegendBackground;
  const QColor outline = view::ColorOf(view::kArrowOutlineColor);
  QVERIFY2(contrast::Ratio(outline, background) >= 3,
           qPrintable(QString::number(contrast::Ratio(outline, background))));
  for (const TArrowLegend::Row& row : legend.Rows()) {
    const QColor color = view::ColorOf(*view::InfoOf(row.kind).Color);
    int pixels = 0;
    for (int y = 1; y + 1 < image.height(); ++y) {
      for (int x = 1; x + 1 < image.width(); ++x) {
        if (!Near(image.pixelColor(x, y), color, 1)) continue;
        ++pixels;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            QVERIFY2(!Near(image.pixelColor(x + dx, y + dy), background, 2),
                     qPrintable(QStringLiteral("%1 at %2, %3").arg(row.caption).arg(x).arg(y)));
          }
        }
      }
    }
    QVERIFY2(pixels > 4 * ratio * ratio, qPrintable(row.caption));
  }
}

QTEST_MAIN(TestArrowLegend)
#include "test_arrow_legend.moc"
