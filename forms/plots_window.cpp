#include "forms/plots_window.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#ifdef MELOVIR_SVG_OUTPUT
#include <QSvgGenerator>
#endif
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "forms/run_record.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"

namespace {

using melovir::KinematicsSample;

// What each series shows: its check box and legend text, colour, value, and whether it is
// an angular quantity (on the right value axis) or one of the point (on the left).
struct SeriesInfo {
  const char* name;
  const char* legend;
  QColor color;
  double KinematicsSample::*value;
  bool angular;
};

const SeriesInfo kSeries[TPlotsWindow::kSeriesCount] = {
    {"|v|", "|v|, L/T", QColor(0, 153, 0), &KinematicsSample::Speed, false},
    {"|a|", "|a|, L/T²", QColor(204, 0, 204), &KinematicsSample::Acceleration, false},
    {"|ω|", "|ω|, рад/T (правая ось)", QColor(0, 0, 0), &KinematicsSample::AngularSpeed, true},
    {"|ε|", "|ε|, рад/T² (правая ось)", QColor(128, 128, 0), &KinematicsSample::AngularAcceleration,
     true},
    {"a_τ", "a_τ, L/T²", QColor(255, 128, 0), &KinematicsSample::Tangential, false},
    {"a_n", "a_n, L/T²", QColor(0, 102, 204), &KinematicsSample::Normal, false},
};

constexpr QSize kWindowSize{900, 600};
// Share of the values' span the value axis is widened by beyond a new value.
constexpr double kValueRoom = 0.25;
// The saved plot: the slide size in logical pixels (1280 x 720) with fonts and lines 1.5
// times as large.
constexpr double kSlideScale = 1.5;
constexpr int kSlideLogicalWidth = static_cast<int>(TPlotsWindow::kSlideWidth / kSlideScale);
constexpr int kSlideLogicalHeight = static_cast<int>(TPlotsWindow::kSlideHeight / kSlideScale);

// Without Qt SVG no SVG file is written: the save fails, rather than write another format.
bool SaveSvg([[maybe_unused]] QCustomPlot* plot, [[maybe_unused]] const QString& path) {
#ifndef MELOVIR_SVG_OUTPUT
  return false;
#else
  QSvgGenerator generator;
  generator.setFileName(path);
  generator.setSize(QSize(kSlideLogicalWidth, kSlideLogicalHeight));
  generator.setViewBox(QRect(0, 0, kSlideLogicalWidth, kSlideLogicalHeight));
  generator.setTitle(QStringLiteral("Графики"));
  QCPPainter painter;
  if (!painter.begin(&generator)) return false;
  plot->toPainter(&painter, kSlideLogicalWidth, kSlideLogicalHeight);
  return painter.end() && QFileInfo(path).size() > 0;
#endif
}

bool SavePng(QCustomPlot* plot, const QString& path) {
  plot->setNotAntialiasedElements(QCP::aeNone);
  const bool saved = plot->savePng(path, kSlideLogicalWidth, kSlideLogicalHeight, kSlideScale);
  plot->setNotAntialiasedElements(QCP::aePlottables);
  return saved;
}

bool SaveCsv(const std::vector<KinematicsSample>& samples, const QString& path) {
  std::ostringstream text;
  melovir::WriteSamplesCsv(text, samples);
  const std::string bytes = text.str();
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
             static_cast<qint64>(bytes.size()) &&
         file.flush();
}

}  // namespace

struct TPlotsWindow::Drawn {
  QCPRange times, values, angular;
  double newest = 0;
};

TPlotsWindow::TPlotsWindow(TRunRecord& record, QWidget* parent)
    : QWidget(parent, Qt::Window), record_(record), drawn_(std::make_unique<Drawn>()) {
  setObjectName(QStringLiteral("PlotsWindow"));
  setWindowTitle(QStringLiteral("Графики"));
  resize(kWindowSize);

  Plot = new QCustomPlot(this);
  Plot->setObjectName(QStringLiteral("Plot"));
  Plot->setBackground(Qt::white);
  // Series of 10^4 points are slow to stroke wide and smoothed: on the screen they are drawn
  // segment by segment and unsmoothed, in a saved PNG smoothed.
  Plot->setPlottingHint(QCP::phFastPolylines);
  Plot->setNotAntialiasedElements(QCP::aePlottables);
  Plot->xAxis->setLabel(QStringLiteral("t, T"));
  Plot->yAxis->setLabel(QStringLiteral("точка: L — единица длины, T — единица времени"));
  Plot->yAxis2->setLabel(QStringLiteral("тело: рад, T — единица времени"));
  Plot->legend->setVisible(true);
  // The values grow with the time as a rule: the upper left corner stays free longest.
  Plot->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
  for (int k = 0; k < kSeriesCount; ++k) {
    QCPGraph* graph = Plot->addGraph(Plot->xAxis, ValueAxis(k));
    graph->setData(record_.SeriesOf(kSeries[k].value));
    graph->setName(QString::fromUtf8(kSeries[k].legend));
    graph->setPen(QPen(kSeries[k].color, 2));
    graph->setAdaptiveSampling(true);
  }
  cursor_ = new QCPItemStraightLine(Plot);
  cursor_->setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
  cursor_->point1->setCoords(0, 0);
  cursor_->point2->setCoords(0, 1);
  connect(Plot, &QCustomPlot::mousePress, this, &TPlotsWindow::PlotMouse);
  connect(Plot, &QCustomPlot::mouseMove, this, &TPlotsWindow::PlotMouse);
  Plot->setFocusPolicy(Qt::StrongFocus);
  Plot->installEventFilter(this);

  auto* boxes = new QHBoxLayout;
  for (int k = 0; k < kSeriesCount; ++k) {
    SeriesBoxes[k] = new QCheckBox(QString::fromUtf8(kSeries[k].name), this);
    SeriesBoxes[k]->setChecked(k == kSpeed || k == kAcceleration);
    connect(SeriesBoxes[k], &QCheckBox::toggled, this, &TPlotsWindow::SeriesToggled);
    boxes->addWidget(SeriesBoxes[k]);
  }
  boxes->addStretch();
  SaveButton = new QPushButton(QStringLiteral("Сохранить…"), this);
  SaveButton->setObjectName(QStringLiteral("SaveButton"));
  connect(SaveButton, &QPushButton::clicked, this, &TPlotsWindow::SaveButtonClick);
  boxes->addWidget(SaveButton);

  CursorLabel = new QLabel(this);
  CursorLabel->setObjectName(QStringLiteral("CursorLabel"));
  CursorLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Plot, 1);
  layout->addWidget(CursorLabel);
  layout->addLayout(boxes);
  ShowChosenSeries();
  SamplesReset();
  connect(&record_, &TRunRecord::SampleAppended, this, &TPlotsWindow::SampleAppended);
  connect(&record_, &TRunRecord::SamplesReset, this, &TPlotsWindow::SamplesReset);
}

TPlotsWindow::~TPlotsWindow() = default;

const std::vector<KinematicsSample>& TPlotsWindow::Samples() const { return record_.Samples(); }

// The value axis widens with room to spare beyond a new value, so that it changes now and
// then rather than at every step. The plot is drawn again only when the step would change
// it by a pixel: the newest point (and the cursor on it) a column further, the time axis
// stretched by a column, or the value axis changed; with 10^4 steps across the plot's width
// that is once in many steps. A hidden window is brought up to date when it is shown.
void TPlotsWindow::SampleAppended() {
  if (!isVisible() || Samples().empty()) return;
  const KinematicsSample& s = Samples().back();
  for (QCPAxis* axis : {Plot->yAxis, Plot->yAxis2}) {
    const QCPRange range = axis->range();
    QCPRange wanted = range;
    for (int k = 0; k < kSeriesCount; ++k) {
      const double value = s.*kSeries[k].value;
      if (ValueAxis(k) != axis) continue;
      if (SeriesBoxes[k]->isChecked() && std::isfinite(value)) wanted.expand(value);
    }
    if (wanted == range) continue;
    const double room = kValueRoom * wanted.size();
    axis->setRange(wanted.lower < range.lower ? wanted.lower - room : wanted.lower,
                   wanted.upper > range.upper ? wanted.upper + room : wanted.upper);
  }
  SetTimeRange();
  cursorTime_ = s.Time;
  ShowCursor();
  if (ChangedByAPixel()) Redraw();
}

bool TPlotsWindow::ChangedByAPixel() const {
  const QCPRange times = Plot->xAxis->range();
  if (Plot->yAxis->range() != drawn_->values || Plot->yAxis2->range() != drawn_->angular ||
      times.lower != drawn_->times.lower) {
    return true;
  }
  const double columns = Plot->axisRect()->width() / times.size();
  const double newest = Samples().empty() ? 0 : Samples().back().Time;
  return !(std::abs(newest - drawn_->newest) * columns < 1) ||
         !(std::abs(times.size() - drawn_->times.size()) * columns < 1);
}

void TPlotsWindow::SamplesReset() {
  SetTimeRange();
  FitValueRange();
  cursorTime_ = Samples().empty() ? 0 : Samples().back().Time;
  ShowCursor();
  Redraw();
}

void TPlotsWindow::showEvent(QShowEvent* event) {
  SamplesReset();
  QWidget::showEvent(event);
}

void TPlotsWindow::SetTimeRange() {
  const double duration = record_.Duration();
  const double newest = Samples().empty() ? 0 : Samples().back().Time;
  const double end = std::isfinite(duration) && duration > 0 ? duration : newest;
  Plot->xAxis->setRange(0, end > 0 ? end : 1);
}

QCPAxis* TPlotsWindow::ValueAxis(int series) const {
  return kSeries[series].angular ? Plot->yAxis2 : Plot->yAxis;
}

// Each value axis over the finite values of its shown series; the right one is shown while
// an angular series is.
void TPlotsWindow::FitValueRange() {
  for (QCPAxis* axis : {Plot->yAxis, Plot->yAxis2}) {
    bool found = false;
    QCPRange range(0, 0);
    for (int k = 0; k < kSeriesCount; ++k) {
      if (ValueAxis(k) != axis || !SeriesBoxes[k]->isChecked()) continue;
      bool foundHere = false;
      const QCPRange here = Plot->graph(k)->getValueRange(foundHere);
      if (!foundHere) continue;
      range.expand(here);
      found = true;
    }
    if (axis == Plot->yAxis2) axis->setVisible(AngularShown());
    if (!found || !(range.size() > 0)) range = QCPRange(range.lower, range.lower + 1);
    const double margin = 0.05 * range.size();
    axis->setRange(range.lower - margin, range.upper + margin);
  }
}

bool TPlotsWindow::AngularShown() const {
  return SeriesBoxes[kAngularSpeed]->isChecked() || SeriesBoxes[kAngularAcceleration]->isChecked();
}

std::vector<KinematicsSample>::const_iterator TPlotsWindow::SampleAtOrAfter(double t) const {
  return std::lower_bound(Samples().begin(), Samples().end(), t,
                          [](const KinematicsSample& s, double time) { return s.Time < time; });
}

// The first sample at or after t, or the one before it when that is nearer.
std::vector<KinematicsSample>::const_iterator TPlotsWindow::SampleNearest(double t) const {
  const auto after = SampleAtOrAfter(t);
  auto nearest = after == Samples().end() ? after - 1 : after;
  if (nearest != Samples().begin() && t - (nearest - 1)->Time < nearest->Time - t) --nearest;
  return nearest;
}

void TPlotsWindow::MoveCursorTo(double t) {
  if (Samples().empty()) return;
  cursorTime_ = SampleNearest(t)->Time;
  ShowCursor();
  Redraw();
}

void TPlotsWindow::PlaceCursor(double t) {
  if (Samples().empty()) return;
  MoveCursorTo(t);
  emit CursorMovedByUser(cursorTime_);
}

void TPlotsWindow::StepCursor(int steps) {
  if (Samples().empty()) return;
  const auto at = SampleNearest(cursorTime_) - Samples().begin();
  const auto last = static_cast<std::ptrdiff_t>(Samples().size()) - 1;
  PlaceCursor(
      Samples()[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(at + steps, 0, last))].Time);
}

// Left and Right on the plot move the cursor one sample.
bool TPlotsWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Plot && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
      StepCursor(key == Qt::Key_Left ? -1 : 1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The cursor line at its time and the values of the shown series at the sample there.
void TPlotsWindow::ShowCursor() {
  cursor_->point1->setCoords(cursorTime_, 0);
  cursor_->point2->setCoords(cursorTime_, 1);
  cursor_->setVisible(!Samples().empty());
  if (Samples().empty()) {
    CursorLabel->clear();
    return;
  }
  const auto at = SampleAtOrAfter(cursorTime_);
  const KinematicsSample& s = at == Samples().end() ? Samples().back() : *at;
  QString text = QStringLiteral("t = ") + platform::FloatToStrF(s.Time);
  for (int k = 0; k < kSeriesCount; ++k) {
    if (!SeriesBoxes[k]->isChecked()) continue;
    text += QStringLiteral("    ") + QString::fromUtf8(kSeries[k].name) + QStringLiteral(" = ") +
            platform::FloatToStrF(s.*kSeries[k].value);
  }
  CursorLabel->setText(text);
}

// Drawn once the event loop runs, so that a burst of changes costs one drawing.
void TPlotsWindow::Redraw() {
  *drawn_ = {Plot->xAxis->range(), Plot->yAxis->range(), Plot->yAxis2->range(),
             Samples().empty() ? 0 : Samples().back().Time};
  Plot->replot(QCustomPlot::rpQueuedReplot);
}

// The chosen series in the plot and, in the check boxes' order, in its legend.
void TPlotsWindow::ShowChosenSeries() {
  Plot->legend->clearItems();
  for (int k = 0; k < kSeriesCount; ++k) {
    QCPGraph* graph = Plot->graph(k);
    graph->setVisible(SeriesBoxes[k]->isChecked());
    if (graph->visible()) graph->addToLegend();
  }
}

void TPlotsWindow::SeriesToggled() {
  ShowChosenSeries();
  FitValueRange();
  ShowCursor();
  Redraw();
}

void TPlotsWindow::PlotMouse(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  PlaceCursor(Plot->xAxis->pixelToCoord(event->position().x()));
}

void TPlotsWindow::SaveButtonClick() {
  const QString png = QStringLiteral("PNG (*.png)");
  const QString svg = QStringLiteral("SVG (*.svg)");
  const QString csv = QStringLiteral("CSV (*.csv)");
  QString filter = png;
  const QString suggested = QStringLiteral("melovir-plots-%1.png")
                                .arg(QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"));
#ifdef MELOVIR_SVG_OUTPUT
  const QStringList filters{png, svg, csv};
#else
  const QStringList filters{png, csv};
#endif
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Сохранить"), suggested,
                                              filters.join(u";;"), &filter);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) {
    path += filter == svg   ? QStringLiteral(".svg")
            : filter == csv ? QStringLiteral(".csv")
                            : QStringLiteral(".png");
  }
  SaveTo(path);
}

bool TPlotsWindow::SaveTo(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  const bool saved = suffix == u"svg"   ? SaveSvg(Plot, path)
                     : suffix == u"csv" ? SaveCsv(Samples(), path)
                                        : SavePng(Plot, path);
  if (!saved) {
    platform::ShowMessage(QStringLiteral("Не удалось записать файл «%1».").arg(path), this);
  }
  return saved;
}
