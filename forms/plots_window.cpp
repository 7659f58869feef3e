// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/plots_window.h"

#include <qcustomplot.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#ifdef MELOVIR_SVG_OUTPUT
#include <QSvgGenerator>
#endif
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "forms/form_fonts.h"
#include "forms/run_samples.h"
#include "forms/secondary_window.h"
#include "model/motion_model.h"
#include "model/quantities.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/rich_text.h"
#include "platform/save_file.h"
#include "platform/work_progress.h"

namespace {

using melovir::KinematicsSample;

// What each series shows besides its quantity (melovir::kSampleQuantities, in the same order):
// its colour, panel, and whether it is a magnitude (never negative).
struct SeriesInfo {
  QColor color;
  TPlotsWindow::Panel panel;
  bool magnitude;
};

const SeriesInfo kSeries[TPlotsWindow::kSeriesCount] = {
    {QColor(0, 153, 0), TPlotsWindow::kSpeedPanel, true},
    {QColor(204, 0, 204), TPlotsWindow::kAccelerationPanel, true},
    {QColor(0, 0, 0), TPlotsWindow::kAngularSpeedPanel, true},
    {QColor(128, 128, 0), TPlotsWindow::kAngularAccelerationPanel, true},
    {QColor(255, 128, 0), TPlotsWindow::kAccelerationPanel, false},
    {QColor(0, 102, 204), TPlotsWindow::kAccelerationPanel, true},
};
static_assert(std::size(kSeries) == std::size(melovir::kSampleQuantities));

// Series k's value in a sample.
double ValueOf(const KinematicsSample& s, int k) { return s.*melovir::kSampleQuantities[k].field; }

// Series k's name in the check boxes, the legend and the cursor's values: its quantity's
// symbol (rich text, with real subscripts).
QString RichName(int k) {
  return QString::fromUtf8(melovir::FindQuantity(melovir::kSampleQuantities[k].key)->Symbol);
}

// Each panel's value axis: the quantity and its unit (L the unit of length, T of time).
const char* const kPanelTitles[TPlotsWindow::kPanelCount] = {"|v|, L/T", "a, L/T²", "|ω|, рад/T",
                                                             "|ε|, рад/T²"};

// Share of the values' extent the value axis is widened by beyond a new value.
constexpr double kValueRoom = 0.25;
// Share of the values' extent left free above and below them when the axis is fitted.
constexpr double kValueMargin = 0.05;

// The axis for values (a range of finite values): from 0 where it shows a magnitude, else
// from the least value, to the largest, each end that is not 0 moved out by share of their
// extent (of their size where all are one value; a unit for zeros alone).
QCPRange AxisFor(QCPRange values, bool fromZero, double share) {
  if (fromZero) values.expand(0);
  double extent = values.size();
  if (!(extent > 0)) extent = std::max(std::abs(values.lower), std::abs(values.upper));
  const double margin = extent > 0 ? share * extent : 1;
  return {fromZero && values.lower == 0 ? 0 : values.lower - margin, values.upper + margin};
}

// The cursor: wide and dark enough to be seen on a projector, with a ring on each curve.
const QColor kCursorColor(40, 40, 40);
constexpr double kCursorWidth = 2;
constexpr double kMarkerSize = 9;
// The saved plot: the slide size in logical pixels (1280 x 720) with fonts and lines 1.5
// times as large.
constexpr double kSlideScale = 1.5;
constexpr int kSlideLogicalWidth = static_cast<int>(TPlotsWindow::kSlideWidth / kSlideScale);
constexpr int kSlideLogicalHeight = static_cast<int>(TPlotsWindow::kSlideHeight / kSlideScale);

// 10^exponent, exact from 1 to 10^22 and correctly rounded from 10^-1 to 10^-22 with every C
// library (pow's rounding differs between them).
double PowerOfTen(int exponent) {
  double power = 1;
  for (int k = 0; k < std::abs(exponent); ++k) power *= 10;
  return exponent < 0 ? 1 / power : power;
}

// The least of 1, 2, 3 and 5 times a power of ten at or after t > 0: each is at most twice
// the one before. Past the largest double t itself; 0 for no positive t.
double RoundEndAtOrAfter(double t) {
  if (!(t > 0) || !std::isfinite(t)) return t > 0 ? t : 0;
  // log10's power, put right where its rounding differs: the decade at or below t.
  int exponent = static_cast<int>(std::floor(std::log10(t)));
  while (PowerOfTen(exponent) > t) --exponent;
  while (PowerOfTen(exponent + 1) <= t) ++exponent;
  const double decade = PowerOfTen(exponent);
  for (const double multiple : {1.0, 2.0, 3.0, 5.0, 10.0}) {
    const double end = multiple * decade;
    if (end >= t) return std::isfinite(end) ? end : t;
  }
  return t;
}

// A legend entry whose name is rich text, so that a_τ and a_n have real subscripts.
class RichLegendItem : public QCPPlottableLegendItem {
 public:
  RichLegendItem(QCPLegend* legend, QCPAbstractPlottable* plottable, const QString& html)
      : QCPPlottableLegendItem(legend, plottable), html_(html) {
    // No wider than its text, so that the entries stand side by side from the left.
    setSizeConstraintRect(scrOuterRect);
    setMaximumSize(minimumOuterSizeHint());
  }

 protected:
  void draw(QCPPainter* painter) override {
    const QSize icon = mParentLegend->iconSize();
    const QRect iconRect(mRect.topLeft(), icon);
    // The icon a graph's legend item has: a stroke of its pen across the middle.
    painter->setPen(mPlottable->pen());
    const double middle = iconRect.center().y();
    painter->drawLine(QLineF(iconRect.left(), middle, iconRect.right() + 1, middle));
    const QSizeF text = platform::RichTextSize(html_, getFont());
    platform::DrawRichText(*painter,
                           QPointF(mRect.x() + icon.width() + mParentLegend->iconTextPadding(),
                                   mRect.y() + std::max(0.0, (icon.height() - text.height()) / 2)),
                           html_, getFont(), getTextColor());
  }

  QSize minimumOuterSizeHint() const override {
    const QSize text = platform::RichTextSize(html_, getFont()).toSize();
    const QSize icon = mParentLegend->iconSize();
    return {icon.width() + mParentLegend->iconTextPadding() + text.width() + mMargins.left() +
                mMargins.right(),
            std::max(text.height(), icon.height()) + mMargins.top() + mMargins.bottom()};
  }

 private:
  QString html_;
};

// The file types the save dialog offers, in its order.
struct SaveType {
  const char* filter;
  TPlotsWindow::SaveFormat format;
};
const SaveType kSaveTypes[] = {
    {"PNG (*.png)", TPlotsWindow::SaveFormat::Png},
#ifdef MELOVIR_SVG_OUTPUT
    {"SVG (*.svg)", TPlotsWindow::SaveFormat::Svg},
#endif
    {"CSV (*.csv)", TPlotsWindow::SaveFormat::Csv},
    {"CSV для русских таблиц: «;» и десятичная запятая (*.csv)",
     TPlotsWindow::SaveFormat::PanelCsv},
};

// Each save below gives the reason of a failure, or an empty text when the file was saved.
// Without Qt SVG no SVG file is written: the save fails, rather than write another format.
QString SaveSvg([[maybe_unused]] QCustomPlot* plot, [[maybe_unused]] const QString& path) {
#ifndef MELOVIR_SVG_OUTPUT
  return QStringLiteral("эта сборка программы не записывает SVG");
#else
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(QSize(kSlideLogicalWidth, kSlideLogicalHeight));
  generator.setViewBox(QRect(0, 0, kSlideLogicalWidth, kSlideLogicalHeight));
  generator.setTitle(QStringLiteral("Графики"));
  QCPPainter painter;
  const QString failed = QStringLiteral("рисунок SVG не удалось построить");
  if (!painter.begin(&generator)) return failed;
  plot->toPainter(&painter, kSlideLogicalWidth, kSlideLogicalHeight);
  if (!painter.end()) return failed;
  return platform::SaveFileContents(path, bytes);
#endif
}

// At 96 dots per inch, as the plot's own PNG export marks it.
QString SavePng(QCustomPlot* plot, const QString& path) {
  constexpr int kDotsPerMeter = static_cast<int>(96 / 0.0254);
  plot->setNotAntialiasedElements(QCP::aeNone);
  QImage image = plot->toPixmap(kSlideLogicalWidth, kSlideLogicalHeight, kSlideScale).toImage();
  plot->setNotAntialiasedElements(QCP::aePlottables);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  return platform::SavePngFile(path, image);
}

// Rows of the table formatted between two reports of the save's progress.
constexpr std::int64_t kRowsPerPiece = 4096;

// What a table's save came to: written (no problem), given up with «Отмена», or the problem.
struct TableSaved {
  QString problem;
  bool givenUp = false;
};

// The record's steps as a table, formatted and written a piece of rows at a time, so that
// the text is never held whole, with the rows written shown once that takes half a second.
// The steps recorded when it starts are written; the run goes on meanwhile, and a record that
// loses some of them (cut or emptied) ends the save with nothing written.
TableSaved SaveCsv(const TRunSamples& source, const QString& path, numtext::TableForm form,
                   QWidget* parent) {
  const std::int64_t rows = source.Count();
  bool shortened = false;
  QObject watch;
  QObject::connect(&source, &TRunSamples::SamplesCut, &watch,
                   [&](qint64 count) { shortened |= count < rows; });
  QObject::connect(&source, &TRunSamples::SamplesReset, &watch, [&] { shortened = true; });
  const auto rowsText = [rows](std::int64_t written) {
    return QStringLiteral("Записано строк: %1 из %2")
        .arg(QLocale().toString(static_cast<qlonglong>(written)),
             QLocale().toString(static_cast<qlonglong>(rows)));
  };
  platform::TWorkProgress progress(parent, QStringLiteral("SaveProgress"),
                                   QStringLiteral("Сохранить"), rowsText(0));
  TableSaved saved;
  platform::TSaveStream file(path);
  saved.problem = file.Open();
  std::string text;
  melovir::AppendSamplesHeader(text, form);
  std::int64_t written = 0;
  while (saved.problem.isEmpty() && !saved.givenUp && !shortened) {
    for (const std::int64_t end = std::min(rows, written + kRowsPerPiece); written < end;
         ++written) {
      melovir::AppendSamplesRow(text, source.SampleOf(written), form);
    }
    saved.problem =
        file.Write(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())));
    text.clear();
    if (saved.problem.isEmpty() && written == rows) return {file.Commit()};
    saved.givenUp = !progress.Report(static_cast<double>(written) / rows, rowsText(written));
  }
  // A stream not committed leaves the old file as it was.
  if (shortened) {
    saved.problem = QStringLiteral("запись прогона сократилась во время сохранения");
  }
  return saved;
}

// The value a curve holds for value: NaN, which the graph leaves as a gap in its line, where
// value is infinite (a line drawn to an infinite point would run off the panel).
double PlottedValue(double value) {
  return std::isfinite(value) ? value : std::numeric_limits<double>::quiet_NaN();
}

// A vertical line through the whole height of panel at a time.
QCPItemLine* CursorLine(QCustomPlot* plot, QCPAxisRect* panel) {
  auto* line = new QCPItemLine(plot);
  line->setClipAxisRect(panel);
  line->setPen(QPen(kCursorColor, kCursorWidth));
  for (QCPItemPosition* end : {line->start, line->end}) {
    end->setAxisRect(panel);
    end->setAxes(panel->axis(QCPAxis::atBottom), panel->axis(QCPAxis::atLeft));
    end->setTypeX(QCPItemPosition::ptPlotCoords);
    end->setTypeY(QCPItemPosition::ptAxisRectRatio);
  }
  return line;
}

}  // namespace

struct TPlotsWindow::Seen {
  std::array<std::optional<QCPRange>, kPanelCount> values;
};

struct TPlotsWindow::Drawn {
  QCPRange times;
  std::array<QCPRange, kPanelCount> values;
  double newest = 0;
};

TPlotsWindow::TPlotsWindow(TRunSamples& samples, QWidget* parent)
    : QWidget(parent, forms::kViewCompanionFlags),
      samples_(samples),
      seen_(std::make_unique<Seen>()),
      drawn_(std::make_unique<Drawn>()) {
  setObjectName(QStringLiteral("PlotsWindow"));
  setWindowTitle(QStringLiteral("Графики"));
  resize(kDefaultSize);
  forms::CloseWithEscape(this);

  Plot = new QCustomPlot(this);
  Plot->setObjectName(QStringLiteral("Plot"));
  Plot->setBackground(Qt::white);
  // Series of 10^4 points are slow to stroke wide and smoothed: on the screen they are drawn
  // segment by segment and unsmoothed, in a saved PNG smoothed.
  Plot->setPlottingHint(QCP::phFastPolylines);
  Plot->setNotAntialiasedElements(QCP::aePlottables);
  Plot->setAutoAddPlottableToLegend(false);
  // The panels: the first is the plot's own axis rect; one margin group keeps their plotting
  // areas in the same pixel columns, so that one time axis serves them all.
  auto* margins = new QCPMarginGroup(Plot);
  for (int p = 0; p < kPanelCount; ++p) {
    QCPAxisRect* panel = p == 0 ? Plot->axisRect() : new QCPAxisRect(Plot);
    panel->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    panel->axis(QCPAxis::atLeft)->setLabel(QString::fromUtf8(kPanelTitles[p]));
    panels_[p] = panel;
    cursors_[p] = CursorLine(Plot, panel);
  }
  // The legend in a row of its own above the panels, where it covers no curve.
  Plot->axisRect()->insetLayout()->take(Plot->legend);
  Plot->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
  Plot->legend->setBorderPen(Qt::NoPen);
  Plot->legend->setVisible(true);
  legendRow_ = new QCPLayoutGrid;
  legendRow_->setParent(Plot);  // deleted with the plot also while it is out of the layout
  legendRow_->addElement(0, 0, Plot->legend);
  legendRow_->addElement(0, 1, new QCPLayoutElement(Plot));
  for (int k = 0; k < kSeriesCount; ++k) {
    QCPAxisRect* panel = panels_[kSeries[k].panel];
    QCPGraph* graph = Plot->addGraph(panel->axis(QCPAxis::atBottom), panel->axis(QCPAxis::atLeft));
    points_[k] = QSharedPointer<QCPGraphDataContainer>::create();
    graph->setData(points_[k]);
    graph->setName(platform::RichTextPlain(RichName(k)));
    graph->setPen(QPen(kSeries[k].color, 2));
    graph->setAdaptiveSampling(true);
    auto* marker = new QCPItemTracer(Plot);
    marker->setClipAxisRect(panel);
    marker->position->setAxes(graph->keyAxis(), graph->valueAxis());
    marker->setStyle(QCPItemTracer::tsCircle);
    marker->setSize(kMarkerSize);
    marker->setPen(QPen(kSeries[k].color, 2));
    marker->setBrush(Qt::white);
    markers_[k] = marker;
  }
  connect(Plot, &QCustomPlot::mousePress, this, &TPlotsWindow::PlotMouse);
  connect(Plot, &QCustomPlot::mouseMove, this, &TPlotsWindow::PlotMouse);
  Plot->setFocusPolicy(Qt::StrongFocus);
  Plot->installEventFilter(this);

  auto* boxes = new QHBoxLayout;
  for (int k = 0; k < kSeriesCount; ++k) {
    SeriesBoxes[k] = new platform::TRichCheckBox(RichName(k), this);
    SeriesBoxes[k]->setChecked(k == kSpeed || k == kAcceleration);
    connect(SeriesBoxes[k], &QCheckBox::toggled, this, &TPlotsWindow::SeriesToggled);
    boxes->addWidget(SeriesBoxes[k]);
  }
  boxes->addStretch();
  SaveButton = new QPushButton(QStringLiteral("Сохранить…"), this);
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  connect(SaveButton, &QPushButton::clicked, this, &TPlotsWindow::SaveButtonClick);
  boxes->addWidget(SaveButton);

  StrideLabel = new QLabel(this);
  StrideLabel->setObjectName(QStringLiteral("StrideLabel"));
  StrideLabel->setWordWrap(true);
  StrideLabel->hide();
  CursorLabel = new QLabel(this);
  CursorLabel->setObjectName(QStringLiteral("CursorLabel"));
  CursorLabel->setTextFormat(Qt::RichText);
  CursorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Plot, 1);
  layout->addWidget(StrideLabel);
  layout->addWidget(CursorLabel);
  layout->addLayout(boxes);
  ShowChosenSeries();
  SamplesReset();
  connect(&samples_, &TRunSamples::SamplesExtended, this, &TPlotsWindow::SamplesExtended);
  connect(&samples_, &TRunSamples::SamplesCut, this, &TPlotsWindow::SamplesCut);
  connect(&samples_, &TRunSamples::SamplesReset, this, &TPlotsWindow::SamplesReset);
  connect(&samples_, &TRunSamples::ShownMomentChanged, this, &TPlotsWindow::FollowShown);
  face_ = font();
}

TPlotsWindow::~TPlotsWindow() = default;

void TPlotsWindow::SetTextScale(double scale) {
  textScale_ = scale;
  const QFont face = forms::ScaledFont(face_, scale);
  setFont(scale == 1 ? QFont() : face);
  for (QCPAxisRect* panel : panels_) {
    for (QCPAxis* axis : panel->axes()) {
      axis->setLabelFont(face);
      axis->setTickLabelFont(face);
    }
  }
  Plot->legend->setFont(face);
  for (QCPItemLine* cursor : cursors_) cursor->setPen(QPen(kCursorColor, kCursorWidth * scale));
  for (QCPItemTracer* marker : markers_) marker->setSize(kMarkerSize * scale);
  // The legend's entries take its face when they are made.
  ShowChosenSeries();
  Redraw();
}

std::int64_t TPlotsWindow::Count() const { return samples_.Count(); }

double TPlotsWindow::NewestTime() const { return Count() == 0 ? 0 : samples_.TimeOf(Count() - 1); }

TPlotsWindow::Panel TPlotsWindow::PanelOf(int series) { return kSeries[series].panel; }

QCPAxis* TPlotsWindow::ValueAxis(int series) const {
  return panels_[PanelOf(series)]->axis(QCPAxis::atLeft);
}

bool TPlotsWindow::PanelShown(int panel) const { return panels_[panel]->visible(); }

QCPAxis* TPlotsWindow::TimeAxis() const {
  for (QCPAxisRect* panel : panels_) {
    if (panel->visible()) return panel->axis(QCPAxis::atBottom);
  }
  return Plot->xAxis;
}

// The value axes widen with room to spare beyond a new value, so that they change now and
// then rather than at every step. The plot is drawn again only when the step would change
// it by a pixel: the newest point (and a cursor on it) a column further, the time axis
// stretched by a column, or a value axis changed; with 10^4 steps across the plot's width
// that is once in many steps. A hidden window is brought up to date when it is shown.
void TPlotsWindow::SamplesExtended(qint64 first) {
  if (!isVisible()) return;
  // Beyond kMostPoints the points are taken anew, every other one of them.
  if ((Count() + stride_ - 1) / stride_ > kMostPoints) {
    SamplesReset();
    return;
  }
  AddPoints(first, true);
  SetTimeRange();
  ShowCursor();
  if (ChangedByAPixel()) Redraw();
}

void TPlotsWindow::SamplesCut(qint64 count) {
  if (!isVisible()) return;
  // The points of the steps kept: those of steps 0, stride_, 2 stride_ ... before count.
  const auto kept = (static_cast<std::int64_t>(count) + stride_ - 1) / stride_;
  const auto drop = [kept](QCPGraphDataContainer& points) {
    if (points.size() <= kept) return;
    if (kept == 0) {
      points.clear();
    } else {
      points.removeAfter((points.constBegin() + (kept - 1))->key);
    }
  };
  for (int k = 0; k < kSeriesCount; ++k) {
    drop(*points_[k]);
    if (Plot->graph(k)->data() != points_[k]) drop(*Plot->graph(k)->data());
  }
  SetTimeRange();
  ShowCursor();
  Redraw();
}

void TPlotsWindow::FollowShown() {
  if (!isVisible() || !cursorOnShown_) return;
  cursorTime_ = samples_.ShownTime();
  ShowCursor();
  if (ChangedByAPixel()) Redraw();
}

void TPlotsWindow::AddPoints(std::int64_t first, bool widen) {
  for (std::int64_t step = (first + stride_ - 1) / stride_ * stride_; step < Count();
       step += stride_) {
    const KinematicsSample s = samples_.SampleOf(step);
    for (int k = 0; k < kSeriesCount; ++k) {
      const double value = PlottedValue(ValueOf(s, k));
      points_[k]->add(QCPGraphData(s.Time, value));
      const int exponent = exponents_[kSeries[k].panel];
      if (exponent != 0) Plot->graph(k)->addData(s.Time, Scaled(value, exponent));
    }
    if (widen) WidenValueRange(s);
  }
}

void TPlotsWindow::WidenValueRange(const KinematicsSample& s) {
  bool refit = false;
  for (int k = 0; k < kSeriesCount; ++k) {
    // Beyond what the axis shows readably the panels are fitted (and scaled) anew.
    refit |= SeriesBoxes[k]->isChecked() && Outgrows(ValueOf(s, k), exponents_[kSeries[k].panel]);
  }
  if (refit) {
    FitValueRange();
    return;
  }
  for (int p = 0; p < kPanelCount; ++p) {
    QCPAxis* axis = panels_[p]->axis(QCPAxis::atLeft);
    bool found = false;
    QCPRange values;
    for (int k = 0; k < kSeriesCount; ++k) {
      const double value = Scaled(ValueOf(s, k), exponents_[p]);
      if (kSeries[k].panel != p || !SeriesBoxes[k]->isChecked() || !std::isfinite(value)) continue;
      values = found ? QCPRange(std::min(values.lower, value), std::max(values.upper, value))
                     : QCPRange(value, value);
      found = true;
    }
    if (!found) continue;
    // A panel's first values give its axis; later ones beyond it widen it.
    std::optional<QCPRange>& seen = seen_->values[p];
    const bool first = !seen;
    seen = first
               ? values
               : QCPRange(std::min(seen->lower, values.lower), std::max(seen->upper, values.upper));
    if (first) {
      axis->setRange(AxisFor(*seen, ShowsMagnitude(p), kValueMargin));
      continue;
    }
    const QCPRange range = axis->range();
    if (seen->lower >= range.lower && seen->upper <= range.upper) continue;
    const QCPRange roomy = AxisFor(*seen, ShowsMagnitude(p), kValueRoom);
    axis->setRange(seen->lower < range.lower ? roomy.lower : range.lower,
                   seen->upper > range.upper ? roomy.upper : range.upper);
  }
}

bool TPlotsWindow::ChangedByAPixel() const {
  const QCPRange times = Plot->xAxis->range();
  if (times.lower != drawn_->times.lower) return true;
  for (int p = 0; p < kPanelCount; ++p) {
    if (panels_[p]->axis(QCPAxis::atLeft)->range() != drawn_->values[p]) return true;
  }
  const double columns = TimeAxis()->axisRect()->width() / times.size();
  const double newest = NewestTime();
  return !(std::abs(newest - drawn_->newest) * columns < 1) ||
         !(std::abs(times.size() - drawn_->times.size()) * columns < 1);
}

void TPlotsWindow::SamplesReset() {
  stride_ = 1;
  while ((Count() + stride_ - 1) / stride_ > kMostPoints) stride_ *= 2;
  StrideLabel->setVisible(stride_ > 1);
  StrideLabel->setText(
      QStringLiteral("На графиках — каждый %1-й шаг записи: в ней %2 шагов. Значения под "
                     "графиками — точные, в момент курсора.")
          .arg(stride_)
          .arg(QLocale().toString(static_cast<qlonglong>(Count()))));
  for (int p = 0; p < kPanelCount; ++p) ScalePanel(p, 0);
  for (const auto& points : points_) points->clear();
  AddPoints(0, false);
  SetTimeRange();
  FitValueRange();
  MoveCursorToShown();
}

void TPlotsWindow::showEvent(QShowEvent* event) {
  SamplesReset();
  QWidget::showEvent(event);
}

// Once it has been shown, later showings keep the place it was left at.
void TPlotsWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  setAttribute(Qt::WA_Moved);
}

void TPlotsWindow::SetTimeRange() {
  const double end = TimeAxisEnd(samples_.Duration(), samples_.TimeStep(), NewestTime());
  for (QCPAxisRect* panel : panels_) panel->axis(QCPAxis::atBottom)->setRange(0, end > 0 ? end : 1);
}

double TPlotsWindow::TimeAxisEnd(double duration, double timeStep, double newest) {
  if (!std::isfinite(duration)) return newest;
  const double whole = std::max(duration, newest);
  if (melovir::RunSteps(duration, timeStep) <= kWholeRunSteps) return whole;
  return std::min(whole, RoundEndAtOrAfter(newest));
}

bool TPlotsWindow::ShowsMagnitude(int panel) const {
  for (int k = 0; k < kSeriesCount; ++k) {
    if (kSeries[k].panel == panel && SeriesBoxes[k]->isChecked() && kSeries[k].magnitude) {
      return true;
    }
  }
  return false;
}

// Over the finite values, in the panel's scale.
void TPlotsWindow::FitValueRange() {
  for (int p = 0; p < kPanelCount; ++p) {
    bool found = false;
    QCPRange range(0, 0);
    for (int k = 0; k < kSeriesCount; ++k) {
      if (kSeries[k].panel != p || !SeriesBoxes[k]->isChecked()) continue;
      for (const QCPGraphData& point : *points_[k]) {
        if (!std::isfinite(point.value)) continue;
        range =
            found ? QCPRange(std::min(range.lower, point.value), std::max(range.upper, point.value))
                  : QCPRange(point.value, point.value);
        found = true;
      }
    }
    ScalePanel(p, ExponentOf(range));
    range = QCPRange(Scaled(range.lower, exponents_[p]), Scaled(range.upper, exponents_[p]));
    panels_[p]->axis(QCPAxis::atLeft)->setRange(AxisFor(range, ShowsMagnitude(p), kValueMargin));
    seen_->values[p] = found ? std::optional(range) : std::nullopt;
  }
}

// Values up to kLargestPlain are plotted as they are; QCustomPlot shows none beyond 1e250.
// The power is corrected by the division itself, whose rounding (as log10's) differs between
// C libraries, so that the largest value is plotted between 1 and 10 everywhere.
int TPlotsWindow::ExponentOf(const QCPRange& values) {
  const double largest = std::max(std::abs(values.lower), std::abs(values.upper));
  if (largest < kLargestPlain) return 0;
  int exponent = static_cast<int>(std::floor(std::log10(largest)));
  if (Scaled(largest, exponent) < 1) --exponent;
  if (Scaled(largest, exponent) >= 10) ++exponent;
  return exponent;
}

double TPlotsWindow::Scaled(double value, int exponent) {
  return exponent == 0 ? value : value / std::pow(10.0, exponent);
}

// Values that grow on through a run (B·t^n with a large B) are scaled anew now and then: once
// a value needs more digits than kLargestScaled allows, which is at most once per three powers
// of ten.
bool TPlotsWindow::Outgrows(double value, int exponent) {
  if (!std::isfinite(value)) return false;
  return exponent == 0 ? std::abs(value) >= kLargestPlain
                       : std::abs(Scaled(value, exponent)) >= kLargestScaled;
}

// Unscaled, the panel's graphs share the record's series; scaled, each has its own copy of
// them divided by 10^exponent, and the axis title says so.
void TPlotsWindow::ScalePanel(int panel, int exponent) {
  if (exponents_[panel] == exponent) return;
  exponents_[panel] = exponent;
  for (int k = 0; k < kSeriesCount; ++k) {
    if (kSeries[k].panel != panel) continue;
    const auto& series = points_[k];
    if (exponent == 0) {
      Plot->graph(k)->setData(series);
      continue;
    }
    QVector<QCPGraphData> points(series->constBegin(), series->constEnd());
    for (QCPGraphData& point : points) point.value = Scaled(point.value, exponent);
    auto scaled = QSharedPointer<QCPGraphDataContainer>::create();
    scaled->set(points, true);
    Plot->graph(k)->setData(scaled);
  }
  QString title = QString::fromUtf8(kPanelTitles[panel]);
  if (exponent != 0) title += QStringLiteral(" × 10^%1").arg(exponent);
  panels_[panel]->axis(QCPAxis::atLeft)->setLabel(title);
}

std::int64_t TPlotsWindow::StepAtOrAfter(double t) const {
  std::int64_t low = 0, high = Count();
  while (low < high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (samples_.TimeOf(middle) < t) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

// The first step at or after t, or the one before it when that is nearer.
std::int64_t TPlotsWindow::StepNearest(double t) const {
  const std::int64_t after = StepAtOrAfter(t);
  std::int64_t nearest = after == Count() ? after - 1 : after;
  if (nearest > 0 && t - samples_.TimeOf(nearest - 1) < samples_.TimeOf(nearest) - t) --nearest;
  return nearest;
}

void TPlotsWindow::MoveCursorToShown() {
  cursorTime_ = samples_.ShownTime();
  cursorOnShown_ = true;
  ShowCursor();
  Redraw();
}

void TPlotsWindow::PlaceCursor(double t) {
  if (Count() == 0) return;
  cursorTime_ = samples_.TimeOf(StepNearest(t));
  cursorOnShown_ = false;
  ShowCursor();
  Redraw();
  emit CursorMovedByUser(cursorTime_);
}

void TPlotsWindow::StepCursor(std::ptrdiff_t steps) {
  if (Count() == 0) return;
  const std::int64_t at = StepNearest(cursorTime_);
  PlaceCursor(samples_.TimeOf(std::clamp<std::int64_t>(at + steps, 0, Count() - 1)));
}

// Left and Right on the plot move the cursor one sample, Home and End to the first and the
// newest.
bool TPlotsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Plot && event->type() == QEvent::KeyPress) {
    const auto last = static_cast<std::ptrdiff_t>(Count());
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left:
        StepCursor(-1);
        return true;
      case Qt::Key_Right:
        StepCursor(1);
        return true;
      case Qt::Key_Home:
        StepCursor(-last);
        return true;
      case Qt::Key_End:
        StepCursor(last);
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The cursor line and markers at its time and the values of the shown series at the sample
// there.
void TPlotsWindow::ShowCursor() {
  for (int p = 0; p < kPanelCount; ++p) {
    cursors_[p]->start->setCoords(cursorTime_, 0);
    cursors_[p]->end->setCoords(cursorTime_, 1);
    cursors_[p]->setVisible(Count() > 0 && PanelShown(p));
  }
  if (Count() == 0) {
    for (QCPItemTracer* marker : markers_) marker->setVisible(false);
    CursorLabel->clear();
    return;
  }
  const KinematicsSample s = CursorSample();
  QString text = QStringLiteral("t = ") + platform::FloatToStrF(s.Time);
  for (int k = 0; k < kSeriesCount; ++k) {
    const double value = ValueOf(s, k);
    markers_[k]->position->setCoords(s.Time, Scaled(value, exponents_[kSeries[k].panel]));
    markers_[k]->setVisible(SeriesBoxes[k]->isChecked() && std::isfinite(value));
    if (!SeriesBoxes[k]->isChecked()) continue;
    text +=
        QStringLiteral("    ") + RichName(k) + QStringLiteral(" = ") + platform::FloatToStrF(value);
  }
  CursorLabel->setText(QStringLiteral("<span style=\"white-space:pre\">%1</span>").arg(text));
}

KinematicsSample TPlotsWindow::CursorSample() const {
  if (cursorOnShown_) return samples_.ShownSample();
  const std::int64_t at = StepAtOrAfter(cursorTime_);
  return samples_.SampleOf(at == Count() ? Count() - 1 : at);
}

// Drawn once the event loop runs, so that a burst of changes costs one drawing.
void TPlotsWindow::Redraw() {
  drawn_->times = Plot->xAxis->range();
  for (int p = 0; p < kPanelCount; ++p) {
    drawn_->values[p] = panels_[p]->axis(QCPAxis::atLeft)->range();
  }
  drawn_->newest = NewestTime();
  Plot->replot(QCustomPlot::rpQueuedReplot);
}

// The chosen series in their panels and, in the check boxes' order, in the legend.
void TPlotsWindow::ShowChosenSeries() {
  Plot->legend->clearItems();
  for (int k = 0; k < kSeriesCount; ++k) {
    QCPGraph* graph = Plot->graph(k);
    graph->setVisible(SeriesBoxes[k]->isChecked());
    if (!graph->visible()) continue;
    auto* item = new RichLegendItem(Plot->legend, graph, RichName(k));
    Plot->legend->addItem(item);
  }
  ArrangePanels();
}

void TPlotsWindow::ArrangePanels() {
  std::array<bool, kPanelCount> shown{};
  for (int k = 0; k < kSeriesCount; ++k) shown[kSeries[k].panel] |= SeriesBoxes[k]->isChecked();
  const bool any = std::find(shown.begin(), shown.end(), true) != shown.end();
  QCPLayoutGrid* layout = Plot->plotLayout();
  const std::array<QCPLayoutElement*, kPanelCount + 1> elements{legendRow_, panels_[0], panels_[1],
                                                                panels_[2], panels_[3]};
  for (QCPLayoutElement* element : elements) {
    if (element->layout() == layout) layout->take(element);
  }
  layout->simplify();
  int row = 0;
  legendRow_->setVisible(any);
  Plot->legend->setVisible(any);
  if (any) {
    layout->addElement(row++, 0, legendRow_);
    layout->setRowStretchFactor(0, 0.001);
  }
  QCPAxisRect* lowest = nullptr;
  for (int p = 0; p < kPanelCount; ++p) {
    QCPAxisRect* panel = panels_[p];
    const bool visible = shown[p] || (!any && p == 0);
    panel->setVisible(visible);
    if (!visible) continue;
    layout->addElement(row++, 0, panel);
    panel->axis(QCPAxis::atLeft)->setVisible(shown[p]);
    panel->axis(QCPAxis::atBottom)->setTickLabels(false);
    panel->axis(QCPAxis::atBottom)->setLabel(QString());
    lowest = panel;
  }
  lowest->axis(QCPAxis::atBottom)->setTickLabels(true);
  lowest->axis(QCPAxis::atBottom)->setLabel(QStringLiteral("t, T"));
}

void TPlotsWindow::SeriesToggled() {
  ShowChosenSeries();
  FitValueRange();
  ShowCursor();
  Redraw();
}

void TPlotsWindow::PlotMouse(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  PlaceCursor(TimeAxis()->pixelToCoord(event->position().x()));
}

void TPlotsWindow::SaveButtonClick() {
  QStringList filters;
  for (const SaveType& type : kSaveTypes) filters << QString::fromUtf8(type.filter);
  QString filter = filters.front();
  const QString suggested = QStringLiteral("melovir-plots-%1.png")
                                .arg(QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"));
  const QString path =
      platform::ChooseSaveFileName(this, QStringLiteral("Сохранить"), suggested, filters, &filter);
  if (path.isEmpty()) return;
  SaveTo(path, kSaveTypes[std::max<qsizetype>(0, filters.indexOf(filter))].format);
}

template <typename Paint>
QString TPlotsWindow::WithTitle(Paint paint) {
  QCPLayoutGrid* layout = Plot->plotLayout();
  layout->insertRow(0);
  layout->setRowStretchFactor(0, 0.001);
  QFont font = Plot->font();
  font.setPointSizeF(font.pointSizeF() * 1.2);
  font.setBold(true);
  auto* title = new QCPTextElement(Plot, samples_.Description(), font);
  layout->addElement(0, 0, title);
  const QString problem = paint();
  layout->remove(title);
  layout->simplify();
  Plot->replot(QCustomPlot::rpQueuedReplot);
  return problem;
}

bool TPlotsWindow::SaveTo(const QString& path, SaveFormat format) {
  TableSaved saved;
  if (format == SaveFormat::Svg || format == SaveFormat::Png) {
    // A picture is saved at the window's text size, whatever the screen shows.
    const double shownScale = textScale_;
    if (shownScale != 1) SetTextScale(1);
    saved.problem = WithTitle(
        [&] { return format == SaveFormat::Svg ? SaveSvg(Plot, path) : SavePng(Plot, path); });
    if (shownScale != 1) SetTextScale(shownScale);
  } else {
    saved = SaveCsv(
        samples_, path,
        format == SaveFormat::PanelCsv ? numtext::TableForm::Panel : numtext::TableForm::Csv, this);
  }
  if (saved.givenUp) return false;
  if (saved.problem.isEmpty()) return true;
  platform::ShowMessage(
      platform::ErrorReportText(
          QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, saved.problem)),
      this);
  return false;
}
