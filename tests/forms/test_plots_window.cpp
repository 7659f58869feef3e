// SPDX-License-Identifier: GPL-3.0-or-later
// The plots window: its series are the record's values, the time axis spans the run, the
// cursor and its values follow the newest step or the mouse, and the plot and its numbers
// are saved as PNG of a slide's size, SVG and csv that reads back.
#include <qcustomplot.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "forms/history_samples.h"
#include "forms/plots_window.h"
#include "forms/run_samples.h"
#include "history/run_history.h"
#include "message_catcher.h"
#include "model/motion_model.h"
#include "model/run_analysis.h"
#include "platform/locale_numbers.h"
#include "platform/save_file.h"
#include "reference_motion.h"
#include "tests/save_checks.h"

namespace {

using melovir::KinematicsSample;
using SaveFormat = TPlotsWindow::SaveFormat;

// The default run's time step, Дельта t.
double DefaultTimeStep() {
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  return m.TimeStep;
}

// The record of the first steps of the run of m, as the main window keeps it.
std::vector<KinematicsSample> RecordOf(melovir::MotionModel m, int steps) {
  melovir::CreateTrajectory(m);
  std::vector<KinematicsSample> record;
  for (int k = 0; k < steps; ++k) {
    melovir::StepMotion(m);
    record.push_back(melovir::SampleOf(m));
  }
  return record;
}

// The record of the first steps of the default run with the chosen point (or in steps of
// timeStep).
std::vector<KinematicsSample> Record(int steps, bool contactPoint = true,
                                     double timeStep = DefaultTimeStep()) {
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  m.TimeStep = timeStep;
  if (!contactPoint) melovir::PlaceBaseCenter(m);
  return RecordOf(m, steps);
}

// The least and the largest of the record's finite values of a quantity.
QCPRange Extent(const std::vector<KinematicsSample>& record, double KinematicsSample::*value) {
  double least = std::numeric_limits<double>::infinity();
  double largest = -least;
  for (const KinematicsSample& s : record) {
    if (!std::isfinite(s.*value)) continue;
    least = std::min(least, s.*value);
    largest = std::max(largest, s.*value);
  }
  return {least, largest};
}

double KinematicsSample::*const kValues[TPlotsWindow::kSeriesCount] = {
    &KinematicsSample::Speed,        &KinematicsSample::Acceleration,
    &KinematicsSample::AngularSpeed, &KinematicsSample::AngularAcceleration,
    &KinematicsSample::Tangential,   &KinematicsSample::Normal};

// What a rich-text label reads as.
QString PlainText(const QLabel* label) {
  QTextDocument document;
  document.setHtml(label->text());
  return document.toPlainText();
}

// A run's samples as the test makes them: appended, filled anew or cut, the newest shown unless
// another step is chosen to be shown, as a stopped run moved there.
class TSampleRecord : public TRunSamples {
  Q_OBJECT

 public:
  std::int64_t Count() const override { return static_cast<std::int64_t>(samples_.size()); }
  double TimeOf(std::int64_t step) const override { return SampleOf(step).Time; }
  KinematicsSample SampleOf(std::int64_t step) const override {
    return samples_[static_cast<std::size_t>(step)];
  }
  double ShownTime() const override { return shown_.Time; }
  KinematicsSample ShownSample() const override { return shown_; }
  double Duration() const override { return duration_; }
  double TimeStep() const override { return timeStep_; }
  QString Description() const override { return description_; }

  void Append(const KinematicsSample& s, double duration, double timeStep) {
    samples_.push_back(s);
    SetRun(duration, timeStep);
    emit SamplesExtended(Count() - 1);
    emit ShownMomentChanged();
  }
  void Reset(std::vector<KinematicsSample> samples, double duration, double timeStep) {
    samples_ = std::move(samples);
    SetRun(duration, timeStep);
    emit SamplesReset();
  }
  // The record keeps its first count samples.
  void Cut(std::size_t count) {
    samples_.resize(count);
    shown_ = samples_.empty() ? KinematicsSample{} : samples_.back();
    emit SamplesCut(static_cast<qint64>(count));
    emit ShownMomentChanged();
  }
  // The sample nearest to t shown.
  void Show(double t) {
    shown_ = *std::min_element(samples_.begin(), samples_.end(), [t](const auto& a, const auto& b) {
      return std::abs(a.Time - t) < std::abs(b.Time - t);
    });
    emit ShownMomentChanged();
  }
  void SetDescription(const QString& description) { description_ = description; }

 private:
  void SetRun(double duration, double timeStep) {
    duration_ = duration;
    timeStep_ = timeStep;
    shown_ = samples_.empty() ? KinematicsSample{} : samples_.back();
  }

  std::vector<KinematicsSample> samples_;
  KinematicsSample shown_;
  double duration_ = 0;
  double timeStep_ = 0;
  QString description_;
};

}  // namespace

class TestPlotsWindow : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void seriesAreTheRecord_data();
  void seriesAreTheRecord();
  void hugeValuesArePlottedScaled_data();
  void hugeValuesArePlottedScaled();
  void valueAxesFitTheirValues_data();
  void valueAxesFitTheirValues();
  void valueAxesShrinkAtARestart();
  void timeAxisSpansTheRun_data();
  void timeAxisSpansTheRun();
  void longRunsTimeAxisGrowsInRoundSteps_data();
  void longRunsTimeAxisGrowsInRoundSteps();
  void cursorFollowsTheRunAndTheMouse();
  void cursorMovedByTheUserIsAnnounced();
  void longRecordsArePlottedInEveryKthStep();
  void chosenSeriesAloneAreShown();
  void drawnAgainOnlyWhenAPixelChanges_data();
  void drawnAgainOnlyWhenAPixelChanges();
  void savesPlotAndNumbers_data();
  void savesPlotAndNumbers();
  void failedSaveIsReported();
  void picturesTitledTableForSpreadsheets();
  void longTableSavedInPiecesOrNotAtAll();
#ifdef Q_OS_LINUX
  void saveFailedPartWayKeepsTheOldFile_data();
  void saveFailedPartWayKeepsTheOldFile();
#endif
#ifndef MELOVIR_SVG_OUTPUT
  void svgRefusedWithoutQtSvg();
#endif

 private:
  // The sample appended to the run's record (and to record_, the test's copy of it).
  void Append(const KinematicsSample& s, double duration, double timeStep = DefaultTimeStep()) {
    record_.push_back(s);
    run_.Append(s, duration, timeStep);
  }
  // The run's record (and record_) filled anew with record.
  void Reset(const std::vector<KinematicsSample>& record, double duration,
             double timeStep = DefaultTimeStep()) {
    record_ = record;
    run_.Reset(record, duration, timeStep);
  }
  // The cursor on the sample nearest to t, as a stopped run moved there puts it.
  void ShowSample(double t) {
    run_.Show(t);
    window_->MoveCursorToShown();
  }

  std::vector<KinematicsSample> record_;
  TSampleRecord run_;
  std::unique_ptr<TPlotsWindow> window_;
};

void TestPlotsWindow::init() {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  Reset({}, 0);
  window_ = std::make_unique<TPlotsWindow>(run_, nullptr);
  window_->show();
  QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void TestPlotsWindow::cleanup() {
  window_.reset();
  for (const QWidget* w : QApplication::topLevelWidgets()) QVERIFY(!w->isVisible());
}

void TestPlotsWindow::seriesAreTheRecord_data() {
  QTest::addColumn<bool>("appendOneByOne");
  QTest::addColumn<bool>("contactPoint");
  // The contact point touches the fixed cone now and then: a_tau and a_n are NaN there.
  QTest::newRow("appended-contact-point") << true << true;
  QTest::newRow("reset-contact-point") << false << true;
  QTest::newRow("appended-base-centre") << true << false;
}

// Each series holds, in order, the record's times and values; a reset record empties them.
void TestPlotsWindow::seriesAreTheRecord() {
  QFETCH(bool, appendOneByOne);
  QFETCH(bool, contactPoint);
  const std::vector<KinematicsSample> record = Record(300, contactPoint);
  if (appendOneByOne) {
    for (const KinematicsSample& s : record) {
      Append(s, 10.8);
    }
  } else {
    Reset(record, 10.8);
  }
  for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k) {
    const auto data = window_->Plot->graph(k)->data();
    QCOMPARE(data->size(), static_cast<int>(record.size()));
    for (std::size_t i = 0; i < record.size(); ++i) {
      const QCPGraphData& point = *(data->constBegin() + static_cast<int>(i));
      QCOMPARE(point.key, record[i].Time);
      const double wanted = record[i].*kValues[k];
      QVERIFY(point.value == wanted || (std::isnan(point.value) && std::isnan(wanted)));
    }
  }
  Reset({}, 10.8);
  for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k) {
    QVERIFY(window_->Plot->graph(k)->data()->isEmpty());
  }
  QVERIFY(window_->CursorLabel->text().isEmpty());
}

void TestPlotsWindow::valueAxesFitTheirValues_data() {
  QTest::addColumn<double>("coefA");
  QTest::addColumn<double>("coefB");
  QTest::addColumn<int>("series");
  QTest::addColumn<bool>("fromZero");
  // A = 0,5, B = 0: a uniform spin, so |ω| is one value all the run.
  QTest::newRow("constant-angular-speed") << 0.5 << 0.0 << int(TPlotsWindow::kAngularSpeed) << true;
  QTest::newRow("speed") << 1.0 << 3.0 << int(TPlotsWindow::kSpeed) << true;
  QTest::newRow("acceleration") << 1.0 << 3.0 << int(TPlotsWindow::kAcceleration) << true;
  QTest::newRow("angular-acceleration")
      << 1.0 << 3.0 << int(TPlotsWindow::kAngularAcceleration) << true;
  // a_τ alone has a sign: its axis spans its own values, below and above 0.
  QTest::newRow("tangential-alone") << 1.0 << 3.0 << int(TPlotsWindow::kTangential) << false;
}

// An axis that shows a magnitude starts at 0; every axis ends beyond its values by a margin
// that is a small share of them, so that the curves fill most of the panel.
void TestPlotsWindow::valueAxesFitTheirValues() {
  QFETCH(double, coefA);
  QFETCH(double, coefB);
  QFETCH(int, series);
  QFETCH(bool, fromZero);
  for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k)
    window_->SeriesBoxes[k]->setChecked(k == series);
  melovir::MotionModel m;
  melovir::SetDefaults(m);
  m.CoefA = coefA;
  m.CoefB = coefB;
  const std::vector<KinematicsSample> record = RecordOf(m, 300);
  for (const bool appended : {false, true}) {
    Reset({}, 10.8);
    if (appended) {
      for (const KinematicsSample& s : record) Append(s, 10.8);
    } else {
      Reset(record, 10.8);
    }
    const QCPRange values = Extent(record, kValues[series]);
    const QCPRange axis = window_->ValueAxis(series)->range();
    const double extent = fromZero ? values.upper : values.size();
    QVERIFY(extent > 0);
    if (fromZero) {
      QCOMPARE(axis.lower, 0.0);
    } else {
      QVERIFY(values.lower < 0 && values.upper > 0);
      QVERIFY(axis.lower < values.lower && axis.lower >= values.lower - 0.25 * extent);
    }
    QVERIFY(axis.upper > values.upper && axis.upper <= values.upper + 0.25 * extent);
  }
}

// The default run restarted with the window open: its first steps fill the axis of |v| again,
// from 0, however fast the point went in the run before.
void TestPlotsWindow::valueAxesShrinkAtARestart() {
  for (const KinematicsSample& s : Record(541)) Append(s, 10.8);
  const QCPRange whole = window_->ValueAxis(TPlotsWindow::kSpeed)->range();
  Reset({}, 10.8);
  const std::vector<KinematicsSample> first = Record(6);  // to t = 0,12
  for (const KinematicsSample& s : first) Append(s, 10.8);
  const double fastest = Extent(first, &KinematicsSample::Speed).upper;
  const QCPRange axis = window_->ValueAxis(TPlotsWindow::kSpeed)->range();
  QCOMPARE(axis.lower, 0.0);
  QVERIFY(axis.upper > fastest && axis.upper <= 1.25 * fastest);
  QVERIFY(axis.upper < whole.upper / 4);
}

void TestPlotsWindow::hugeValuesArePlottedScaled_data() {
  QTest::addColumn<bool>("appendOneByOne");
  // The first and the last of the huge values of |v|, which rise evenly in powers of ten.
  QTest::addColumn<double>("first");
  QTest::addColumn<double>("last");
  for (const double magnitude : {1e250, 1e300, 1e307}) {
    QTest::addRow("reset-%g", magnitude) << false << magnitude << 3 * magnitude;
    QTest::addRow("appended-after-plain-values-%g", magnitude)
        << true << magnitude << 3 * magnitude;
  }
  // B = 1e152 with n = 2 makes |v| rise through powers of ten while the run goes on.
  QTest::newRow("reset-rising") << false << 1e151 << 1e155;
  QTest::newRow("appended-rising") << true << 1e151 << 1e155;
}

// Values beyond what the axis can show in plain numbers (A = 1e300 makes |v| about 1e301)
// are plotted divided by a power of ten that the axis title names, so that the axis reads in
// at most three digits also while they rise; the cursor's values stay as they are. An
// infinite value leaves a gap in the curve and is left out of the axis.
void TestPlotsWindow::hugeValuesArePlottedScaled() {
  QFETCH(bool, appendOneByOne);
  QFETCH(double, first);
  QFETCH(double, last);
  constexpr std::size_t kFirstHuge = 30;
  constexpr std::size_t kInfinite = 45;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  std::vector<KinematicsSample> record = Record(60);
  for (std::size_t i = kFirstHuge; i < record.size(); ++i) {
    const double share =
        static_cast<double>(i - kFirstHuge) / static_cast<double>(record.size() - 1 - kFirstHuge);
    record[i].Speed = first * std::pow(last / first, share);
    record[i].Acceleration = kInfinity;
  }
  record[kInfinite].Speed = kInfinity;
  // The run ends with the record, so that its samples stand a dozen pixels apart.
  const double duration = record.back().Time;
  if (appendOneByOne) {
    for (const KinematicsSample& s : record) Append(s, duration);
  } else {
    Reset(record, duration);
  }
  QCPAxis* axis = window_->ValueAxis(TPlotsWindow::kSpeed);
  const QString title = axis->label();
  QVERIFY2(title.startsWith(u"|v|, L/T × 10^"), qPrintable(title));
  const int exponent = title.mid(title.indexOf(u'^') + 1).toInt();
  const auto data = window_->Plot->graph(TPlotsWindow::kSpeed)->data();
  QCOMPARE(data->size(), static_cast<int>(record.size()));
  double largest = 0;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const double plotted = (data->constBegin() + static_cast<int>(i))->value;
    if (i == kInfinite) {
      QVERIFY(std::isnan(plotted));
      continue;
    }
    QVERIFY(std::abs(plotted * std::pow(10.0, exponent) - record[i].Speed) <=
            1e-12 * record[i].Speed);
    QVERIFY(axis->range().contains(plotted));
    largest = std::max(largest, plotted);
  }
  // The axis reads in at most three digits; fitted to the whole record at once, the largest
  // value is plotted between 1 and 10.
  QVERIFY2(largest >= 1 && largest < 1000, qPrintable(QString::number(largest)));
  if (!appendOneByOne) QVERIFY2(largest < 10, qPrintable(QString::number(largest)));
  QVERIFY(axis->range().upper < 1.5 * largest);
  // The cursor shows the record's own values.
  QVERIFY(PlainText(window_->CursorLabel).contains(platform::FloatToStrF(record.back().Speed)));
  // The curve is drawn, with a gap at the infinite value: between the samples on either side
  // of it nothing runs above them (the cursor's ring put at the start, away from them).
  ShowSample(0);
  window_->Plot->replot(QCustomPlot::rpImmediateRefresh);
  const QImage image = window_->Plot->grab().toImage();
  const QRect panel = axis->axisRect()->rect();
  const auto pixelOf = [&](std::size_t i) {
    return QPointF(window_->TimeAxis()->coordToPixel(record[i].Time),
                   axis->coordToPixel((data->constBegin() + static_cast<int>(i))->value));
  };
  const QPointF before = pixelOf(kInfinite - 1);
  const QPointF after = pixelOf(kInfinite + 1);
  const QRectF gap(QPointF(before.x(), panel.top()),
                   QPointF(after.x(), std::min(before.y(), after.y()) - 3));
  int curve = 0;
  int inGap = 0;
  for (int y = panel.top(); y <= panel.bottom(); ++y) {
    for (int x = panel.left(); x <= panel.right(); ++x) {
      if (image.pixelColor(x, y) != QColor(0, 153, 0)) continue;
      ++curve;
      if (gap.contains(x, y)) ++inGap;
    }
  }
  QVERIFY(curve > 0 && gap.height() > 10);
  QCOMPARE(inGap, 0);
  // The accelerations' panel holds the finite values.
  for (std::size_t i = 0; i < kFirstHuge; ++i) {
    QVERIFY(
        window_->ValueAxis(TPlotsWindow::kAcceleration)->range().contains(record[i].Acceleration));
  }
  // A new run of plain values is plotted plainly again.
  const std::vector<KinematicsSample> plain = Record(20);
  Reset(plain, 10.8);
  QCOMPARE(axis->label(), QStringLiteral("|v|, L/T"));
  const auto plainData = window_->Plot->graph(TPlotsWindow::kSpeed)->data();
  QCOMPARE((plainData->constEnd() - 1)->value, plain.back().Speed);
}

void TestPlotsWindow::timeAxisSpansTheRun_data() {
  QTest::addColumn<double>("duration");
  QTest::addColumn<double>("end");
  QTest::newRow("finite-duration") << 10.8 << 10.8;
  QTest::newRow("endless-run-to-the-newest-time") << std::numeric_limits<double>::infinity() << 2.0;
  QTest::newRow("nan-duration-to-the-newest-time") << std::nan("") << 2.0;
  // The last step of a run may end past the duration: the axis goes on to it.
  QTest::newRow("past-the-duration-to-the-newest-time") << 1.99 << 2.0;
}

void TestPlotsWindow::timeAxisSpansTheRun() {
  QFETCH(double, duration);
  QFETCH(double, end);
  for (const KinematicsSample& s : Record(100)) {
    Append(s, duration);
  }
  QCOMPARE(window_->Plot->xAxis->range().lower, 0.0);
  QVERIFY(std::abs(window_->Plot->xAxis->range().upper - end) < 1e-12);
  // Each value axis holds every shown value of its panel, and each panel's time axis is the
  // same.
  const QCPRange speeds = window_->ValueAxis(TPlotsWindow::kSpeed)->range();
  const QCPRange accelerations = window_->ValueAxis(TPlotsWindow::kAcceleration)->range();
  for (const KinematicsSample& s : record_) {
    QVERIFY(speeds.contains(s.Speed) && accelerations.contains(s.Acceleration));
  }
  QCOMPARE(
      window_->ValueAxis(TPlotsWindow::kAcceleration)->axisRect()->axis(QCPAxis::atBottom)->range(),
      window_->Plot->xAxis->range());
}

void TestPlotsWindow::longRunsTimeAxisGrowsInRoundSteps_data() {
  QTest::addColumn<double>("duration");
  QTest::addColumn<double>("timeStep");
  // The record reaches the time reached, and the time axis ends at end.
  QTest::addColumn<double>("reached");
  QTest::addColumn<double>("end");
  // Then the record is cut back to the time cutTo (none where it is NaN) as a move back in
  // time cuts it, and the axis ends at cutEnd.
  QTest::addColumn<double>("cutTo");
  QTest::addColumn<double>("cutEnd");
  const double none = std::nan("");
  // The default run is shown whole, also cut back.
  QTest::newRow("default-run-midway") << 10.8 << 0.02 << 5.4 << 10.8 << 2.0 << 10.8;
  QTest::newRow("default-run-at-the-end") << 10.8 << 0.02 << 10.8 << 10.8 << none << none;
  QTest::newRow("10^4-steps-shown-whole") << 200.0 << 0.02 << 21.0 << 200.0 << none << none;
  // A school day's run: Длительность 1000000, Дельта t 0,001.
  QTest::newRow("day-first-steps") << 1e6 << 0.001 << 0.013 << 0.02 << 0.004 << 0.005;
  QTest::newRow("day-to-3") << 1e6 << 0.001 << 0.27 << 0.3 << 0.18 << 0.2;
  QTest::newRow("day-to-5") << 1e6 << 0.001 << 4.2 << 5.0 << 0.7 << 1.0;
  QTest::newRow("day-at-300-cut-back") << 1e6 << 0.001 << 299.5 << 300.0 << 42.0 << 50.0;
  QTest::newRow("day-past-300") << 1e6 << 0.001 << 301.0 << 500.0 << none << none;
  QTest::newRow("10^4-and-1-steps-grow") << 200.02 << 0.02 << 21.0 << 30.0 << none << none;
  // Never beyond the duration, nor short of the newest time.
  QTest::newRow("grown-to-the-duration") << 250.0 << 0.02 << 230.0 << 250.0 << 150.0 << 200.0;
}

// A run of more than 10^4 steps shows [0, end], end growing in steps of 1, 2, 3, 5 times a
// power of ten as the newest sample reaches it and shrinking back with the record, so that its
// curves fill at least half of the plot's width; the default run's axis stays the whole run.
void TestPlotsWindow::longRunsTimeAxisGrowsInRoundSteps() {
  QFETCH(double, duration);
  QFETCH(double, timeStep);
  QFETCH(double, reached);
  QFETCH(double, end);
  QFETCH(double, cutTo);
  QFETCH(double, cutEnd);
  const auto steps = static_cast<int>(std::lround(reached / timeStep));
  const std::vector<KinematicsSample> run = Record(steps, true, timeStep);
  // All but the last steps at once, as a move in time records them, then step by step.
  const auto stepwise = std::min<std::ptrdiff_t>(10, steps - 1);
  Reset({run.begin(), run.end() - stepwise}, duration, timeStep);
  for (auto s = run.end() - stepwise; s != run.end(); ++s) Append(*s, duration, timeStep);
  const auto endsAt = [this](double expected) {
    for (QCPAxisRect* panel : window_->Plot->axisRects()) {
      const QCPRange times = panel->axis(QCPAxis::atBottom)->range();
      QCOMPARE(times.lower, 0.0);
      QVERIFY2(std::abs(times.upper - expected) <= 1e-9 * expected,
               qPrintable(QString::number(times.upper, 'g', 17)));
    }
    QVERIFY(window_->TimeAxis()->range().contains(window_->CursorTime()));
    QVERIFY(window_->TimeAxis()->range().contains(record_.back().Time));
  };
  endsAt(end);
  QCOMPARE(window_->CursorTime(), run.back().Time);
  if (QTest::currentTestFailed() || std::isnan(cutTo)) return;
  record_.assign(run.begin(), run.begin() + std::lround(cutTo / timeStep));
  run_.Cut(record_.size());
  endsAt(cutEnd);
}

void TestPlotsWindow::cursorFollowsTheRunAndTheMouse() {
  for (const KinematicsSample& s : Record(200)) {
    Append(s, 10.8);
  }
  QCOMPARE(window_->CursorTime(), record_.back().Time);

  // Moved by hand, the cursor goes to the nearest step and the values follow it.
  ShowSample(1.009);
  const KinematicsSample& at = record_[49];  // t = 1.00
  QCOMPARE(window_->CursorTime(), at.Time);
  QCOMPARE(PlainText(window_->CursorLabel),
           QStringLiteral("t = 1,0000    |v| = %1    |a| = %2")
               .arg(platform::FloatToStrF(at.Speed), platform::FloatToStrF(at.Acceleration)));

  // A press and a drag with the left button on the plot put it under the pointer.
  QCustomPlot* plot = window_->Plot;
  plot->replot();
  const auto pixelOf = [plot](double t) {
    return QPoint(qRound(plot->xAxis->coordToPixel(t)), plot->height() / 2);
  };
  QTest::mousePress(plot, Qt::LeftButton, {}, pixelOf(2.5));
  QVERIFY(std::abs(window_->CursorTime() - 2.5) < 0.02);
  QMouseEvent drag(QEvent::MouseMove, pixelOf(3.25), plot->mapToGlobal(pixelOf(3.25)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(plot, &drag);
  QVERIFY(std::abs(window_->CursorTime() - 3.25) < 0.02);
  QTest::mouseRelease(plot, Qt::LeftButton, {}, pixelOf(3.25));

  // Placed by hand, it stays while the run goes on; put on the newest sample, it follows the
  // run again.
  const double placed = window_->CursorTime();
  const std::vector<KinematicsSample> more = Record(202);
  Append(more[200], 10.8);
  QCOMPARE(window_->CursorTime(), placed);
  ShowSample(more[200].Time);
  Append(more[201], 10.8);
  QCOMPARE(window_->CursorTime(), more[201].Time);
}

// A press, a drag and Left or Right (one sample) on the plot announce the sample's time;
// a move by the program does not.
void TestPlotsWindow::cursorMovedByTheUserIsAnnounced() {
  for (const KinematicsSample& s : Record(100)) Append(s, 10.8);
  window_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  QSignalSpy moves(window_.get(), &TPlotsWindow::CursorMovedByUser);
  ShowSample(1.0);
  QCOMPARE(moves.count(), 0);
  QCustomPlot* plot = window_->Plot;
  plot->replot();
  const QPoint at1(qRound(plot->xAxis->coordToPixel(1.0)), plot->height() / 2);
  QTest::mouseClick(plot, Qt::LeftButton, {}, at1);
  QVERIFY(plot->hasFocus());
  QTest::keyClick(plot, Qt::Key_Right);
  QTest::keyClick(plot, Qt::Key_Right);
  QTest::keyClick(plot, Qt::Key_Left);
  QCOMPARE(moves.count(), 4);
  const double wanted[] = {record_[49].Time, record_[50].Time, record_[51].Time, record_[50].Time};
  for (int k = 0; k < 4; ++k) QCOMPARE(moves[k][0].toDouble(), wanted[k]);
  QCOMPARE(window_->CursorTime(), record_[50].Time);
  // At either end of the record the cursor stays on its sample.
  ShowSample(0);
  QTest::keyClick(plot, Qt::Key_Left);
  QCOMPARE(moves.back()[0].toDouble(), record_.front().Time);
  ShowSample(100);
  QTest::keyClick(plot, Qt::Key_Right);
  QCOMPARE(moves.back()[0].toDouble(), record_.back().Time);
}

// A record of more than kMostPoints steps is plotted in every k-th step (k the least power of
// two that leaves at most kMostPoints points), which a note says; the cursor's values are the
// moment's own, and steps added, a cut and a shorter record after a restart keep the rule.
void TestPlotsWindow::longRecordsArePlottedInEveryKthStep() {
  constexpr auto kMost = static_cast<std::size_t>(TPlotsWindow::kMostPoints);
  std::vector<KinematicsSample> record(3 * kMost + 5);
  for (std::size_t k = 0; k < record.size(); ++k) {
    record[k] = {0.001 * static_cast<double>(k + 1), static_cast<double>(k), 1, 1, 1, 0, 1};
  }
  Reset(record, 1e6, 0.001);
  QCOMPARE(window_->Stride(), 4);
  const auto points = window_->Plot->graph(TPlotsWindow::kSpeed)->data();
  QCOMPARE(static_cast<std::size_t>(points->size()), (record.size() + 3) / 4);
  for (int k = 0; k < points->size(); k += 997) {
    QCOMPARE((points->constBegin() + k)->key, record[4 * static_cast<std::size_t>(k)].Time);
  }
  QVERIFY(window_->StrideLabel->isVisible());
  QVERIFY2(window_->StrideLabel->text().contains(QStringLiteral("каждый 4-й шаг")),
           qPrintable(window_->StrideLabel->text()));
  QVERIFY2(PlainText(window_->CursorLabel)
               .contains(QStringLiteral("|v| = ") + platform::FloatToStrF(record.back().Speed)),
           qPrintable(PlainText(window_->CursorLabel)));
  // Steps added: every fourth of them plotted, until the points would pass kMostPoints.
  for (const double speed : {7.0, 8.0}) {
    Append({record_.back().Time + 0.001, speed, 1, 1, 1, 0, 1}, 1e6, 0.001);
  }
  QCOMPARE(static_cast<std::size_t>(points->size()), (record_.size() + 3) / 4);
  run_.Cut(kMost);
  QCOMPARE(static_cast<std::size_t>(points->size()), kMost / 4);
  Reset({record.begin(), record.begin() + 100}, 10.8, 0.02);
  QCOMPARE(window_->Stride(), 1);
  QCOMPARE(window_->Plot->graph(TPlotsWindow::kSpeed)->data()->size(), 100);
  QVERIFY(!window_->StrideLabel->isVisible());
}

// |v| and |a| at first; each check box puts its series into the plot, its legend and the
// cursor's values, or takes it out of all three.
void TestPlotsWindow::chosenSeriesAloneAreShown() {
  for (const KinematicsSample& s : Record(50)) {
    Append(s, 10.8);
  }
  const auto shown = [this] {
    QString names;
    for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k) {
      const bool visible = window_->Plot->graph(k)->visible();
      if (visible != window_->SeriesBoxes[k]->isChecked()) return QStringLiteral("mismatch");
      if (visible != window_->Plot->legend->hasItemWithPlottable(window_->Plot->graph(k))) {
        return QStringLiteral("legend mismatch");
      }
      if (visible) names += window_->SeriesBoxes[k]->text() + u' ';
    }
    return names.trimmed();
  };
  QCustomPlot* plot = window_->Plot;
  QCOMPARE(shown(), QStringLiteral("|v| |a|"));
  const auto panels = [this] {
    QString shownPanels;
    for (int p = 0; p < TPlotsWindow::kPanelCount; ++p)
      shownPanels += window_->PanelShown(p) ? u'1' : u'0';
    return shownPanels;
  };
  QCOMPARE(panels(), QStringLiteral("1100"));
  window_->SeriesBoxes[TPlotsWindow::kSpeed]->setChecked(false);
  window_->SeriesBoxes[TPlotsWindow::kTangential]->setChecked(true);
  window_->SeriesBoxes[TPlotsWindow::kAngularSpeed]->setChecked(true);
  QCOMPARE(shown(), QStringLiteral("|a| |ω| aτ"));
  // The body's |ω| has a panel of its own, fitted to it alone; a_τ shares the panel of |a|.
  QCOMPARE(panels(), QStringLiteral("0110"));
  QCPAxis* angular = window_->ValueAxis(TPlotsWindow::kAngularSpeed);
  QCOMPARE(plot->graph(TPlotsWindow::kAngularSpeed)->valueAxis(), angular);
  QCOMPARE(window_->ValueAxis(TPlotsWindow::kTangential),
           window_->ValueAxis(TPlotsWindow::kAcceleration));
  double largest = 0;
  for (const KinematicsSample& s : record_) {
    QVERIFY(angular->range().contains(s.AngularSpeed));
    largest = std::max(largest, s.AngularSpeed);
  }
  QVERIFY(angular->range().upper < 1.5 * largest);
  QVERIFY(!window_->CursorLabel->text().contains(u"|v|"));
  QVERIFY(window_->CursorLabel->text().contains(u"a<sub>τ</sub> = "));
  // Nothing chosen: one empty panel without a value axis, and no legend.
  for (QCheckBox* box : window_->SeriesBoxes) box->setChecked(false);
  QCOMPARE(panels(), QStringLiteral("1000"));
  QVERIFY(!window_->ValueAxis(TPlotsWindow::kSpeed)->visible());
  QVERIFY(!plot->legend->visible());
}

void TestPlotsWindow::drawnAgainOnlyWhenAPixelChanges_data() {
  QTest::addColumn<int>("recorded");
  QTest::addColumn<double>("duration");
  QTest::addColumn<int>("mostDrawings");
  QTest::addColumn<int>("leastDrawings");
  // The default run: a step is more than a pixel column, each step is drawn.
  QTest::newRow("short-run-every-step") << 50 << 10.8 << 100 << 100;
  // 15000 steps across the plot: a column every twenty steps or so.
  QTest::newRow("long-run-now-and-then") << 10000 << 300.0 << 20 << 2;
}

// 100 steps appended, each followed by the events it leaves, as the timer's ticks are.
void TestPlotsWindow::drawnAgainOnlyWhenAPixelChanges() {
  QFETCH(int, recorded);
  QFETCH(double, duration);
  QFETCH(int, mostDrawings);
  QFETCH(int, leastDrawings);
  const std::vector<KinematicsSample> run = Record(recorded + 100);
  Reset({run.begin(), run.begin() + recorded}, duration);
  QTest::qWait(20);
  int drawings = 0;
  connect(window_->Plot, &QCustomPlot::afterReplot, this, [&drawings] { ++drawings; });
  for (int k = recorded; k < recorded + 100; ++k) {
    Append(run[static_cast<std::size_t>(k)], duration);
    QApplication::processEvents();
  }
  QVERIFY2(drawings >= leastDrawings && drawings <= mostDrawings,
           qPrintable(QString::number(drawings)));
  QCOMPARE(window_->Plot->graph(0)->data()->size(), recorded + 100);
}

void TestPlotsWindow::savesPlotAndNumbers_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("format");
  QTest::newRow("png") << QStringLiteral("plot.png") << int(SaveFormat::Png);
#ifdef MELOVIR_SVG_OUTPUT
  QTest::newRow("svg") << QStringLiteral("plot.svg") << int(SaveFormat::Svg);
#endif
  QTest::newRow("csv") << QStringLiteral("plot.csv") << int(SaveFormat::Csv);
  // The format is the one chosen, whatever the name says.
  QTest::newRow("csv-named-txt") << QStringLiteral("run.txt") << int(SaveFormat::Csv);
  QTest::newRow("png-named-csv") << QStringLiteral("plot.csv") << int(SaveFormat::Png);
}

#ifndef MELOVIR_SVG_OUTPUT
// A build without Qt SVG writes no SVG file, nor another format under that name.
void TestPlotsWindow::svgRefusedWithoutQtSvg() {
  Reset(Record(10), 10.8);
  MessageCatcher catcher;
  QTemporaryDir folder;
  const QString path = folder.filePath(u"plot.svg"_qs);
  QVERIFY(!window_->SaveTo(path, SaveFormat::Svg));
  QVERIFY(!QFile::exists(path));
  QCOMPARE(catcher.texts.size(), 1);
}
#endif

void TestPlotsWindow::savesPlotAndNumbers() {
  QFETCH(QString, name);
  QFETCH(int, format);
  for (const KinematicsSample& s : Record(120)) {
    Append(s, 10.8);
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(name);
  QVERIFY(window_->SaveTo(path, SaveFormat(format)));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray contents = file.readAll();
  if (SaveFormat(format) == SaveFormat::Png) {
    QVERIFY(contents.startsWith("\x89PNG"));
    const QImage image = QImage::fromData(contents, "PNG");
    QCOMPARE(image.size(), QSize(TPlotsWindow::kSlideWidth, TPlotsWindow::kSlideHeight));
    QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
  } else if (SaveFormat(format) == SaveFormat::Svg) {
    QVERIFY(contents.startsWith("<?xml"));
    QVERIFY(contents.contains("<svg") && contents.contains("viewBox=\"0 0 1280 720\""));
  } else {
    const QList<QByteArray> lines = contents.trimmed().split('\n');
    QCOMPARE(lines.size(), static_cast<int>(record_.size()) + 1);
    QCOMPARE(lines[0], QByteArray("t,v,a,w,e,at,an"));
    for (std::size_t i = 0; i < record_.size(); ++i) {
      const QList<QByteArray> fields = lines[static_cast<int>(i) + 1].split(',');
      QCOMPARE(fields.size(), 7);
      QCOMPARE(fields[0].toDouble(), record_[i].Time);
      for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k) {
        const double wanted = record_[i].*kValues[k];
        const double read = std::strtod(fields[k + 1].constData(), nullptr);
        QVERIFY(read == wanted || (std::isnan(read) && std::isnan(wanted)));
      }
    }
  }
}

// A file that cannot be opened: no file, and the message names it and the system's reason.
// The pictures carry the run's parameters as a title above the panels; the table in the
// panel's form has ';' between fields and numbers as the results panel writes them.
void TestPlotsWindow::picturesTitledTableForSpreadsheets() {
  for (const KinematicsSample& s : Record(120)) Append(s, 10.8);
  QTemporaryDir folder;
  const auto png = [&](const char* name) {
    const QString path = folder.filePath(QString::fromUtf8(name));
    return window_->SaveTo(path, SaveFormat::Png) ? QImage(path) : QImage();
  };
  const QImage untitled = png("untitled.png");
  run_.SetDescription(QStringLiteral("H = 30, α = 20°"));
  const QImage titled = png("titled.png");
  QVERIFY(!untitled.isNull() && !titled.isNull());
  QVERIFY(titled != untitled);
#ifdef MELOVIR_SVG_OUTPUT
  const QString svg = folder.filePath(u"titled.svg"_qs);
  QVERIFY(window_->SaveTo(svg, SaveFormat::Svg));
  QFile svgFile(svg);
  QVERIFY(svgFile.open(QIODevice::ReadOnly));
  // The text goes out in runs of one script each.
  const QString text = QString::fromUtf8(svgFile.readAll());
  QVERIFY(text.contains(u">H = 30, <") && text.contains(u">α = 20°<"));
#endif

  const QString csv = folder.filePath(u"panel.csv"_qs);
  QVERIFY(window_->SaveTo(csv, SaveFormat::PanelCsv));
  QFile file(csv);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = file.readAll().trimmed().split('\n');
  QCOMPARE(lines.size(), static_cast<int>(record_.size()) + 1);
  QCOMPARE(lines[0], QByteArray("t;v;a;w;e;at;an"));
  const KinematicsSample& s = record_[9];
  std::string wanted = numtext::FloatToStrF(s.Time, ",");
  for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k) {
    wanted += ';' + numtext::FloatToStrF(s.*kValues[k], ",");
  }
  QCOMPARE(lines[10], QByteArray::fromStdString(wanted));
}

void TestPlotsWindow::failedSaveIsReported() {
  Reset(Record(10), 10.8);
  MessageCatcher catcher;
  QTemporaryDir folder;
  QStringList paths;
  for (const auto& [name, format] : {std::pair{"missing/plot.png", SaveFormat::Png},
                                     std::pair{"missing/plot.svg", SaveFormat::Svg},
                                     std::pair{"missing/plot.csv", SaveFormat::Csv}}) {
    paths << folder.filePath(QString::fromUtf8(name));
    QVERIFY(!window_->SaveTo(paths.back(), format));
    QVERIFY(!QFile::exists(paths.back()));
  }
  QCOMPARE(catcher.texts.size(), 3);
#ifndef MELOVIR_SVG_OUTPUT
  paths.removeAt(1);  // refused before it is written in a build without Qt SVG
  catcher.texts.removeAt(1);
#endif
  for (qsizetype k = 0; k < paths.size(); ++k) {
    QCOMPARE(catcher.texts[k],
             QStringLiteral("Не удалось записать файл «%1»: Нет такого файла или каталога.")
                 .arg(paths[k]));
  }
}

// A table of a record of 10^6 steps of the default run (Дельта t 0,001) is formatted and
// written a piece at a time, the rows written shown with «Отмена»: given up, the save leaves
// the old file as it was and no other, and says nothing; made, the table has a row per step,
// each with its step's time and the values the textbook's formulas give at that time.
void TestPlotsWindow::longTableSavedInPiecesOrNotAtAll() {
  constexpr std::int64_t kSteps = 1'000'000;
  constexpr double kTimeStep = 0.001;
  melovir::RunHistory history;
  melovir::SetDefaults(history.Model());
  history.Model().Duration = 1001;
  history.Model().TimeStep = kTimeStep;
  history.CreateTrajectory();
  QCOMPARE(history.MoveTo(kSteps * kTimeStep + kTimeStep / 2),
           melovir::RunHistory::MoveOutcome::Made);
  QCOMPARE(history.Steps(), kSteps);
  THistorySamples samples(
      history, [] { return QString(); }, nullptr);
  TPlotsWindow window(samples, nullptr);
  QTemporaryDir folder;
  const QString path = folder.filePath(u"run.csv"_qs);
  QCOMPARE(platform::SaveFileContents(path, "old table"), QString());

  QString progressText;
  std::function<void()> cancelWhenShown = [&] {
    auto* progress = window.findChild<QProgressDialog*>(u"SaveProgress"_qs);
    if (progress == nullptr || !progress->isVisible() || progress->value() == 0) {
      QTimer::singleShot(20, cancelWhenShown);
      return;
    }
    progressText = progress->labelText();
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
  };
  QTimer::singleShot(0, cancelWhenShown);
  MessageCatcher catcher;
  QVERIFY(!window.SaveTo(path, SaveFormat::Csv));
  QVERIFY2(progressText.startsWith(u"Записано строк: "), qPrintable(progressText));
  QVERIFY2(progressText.endsWith(u" из "_qs + QLocale().toString(qlonglong{kSteps})),
           qPrintable(progressText));
  QCOMPARE(test_platform::FileBytes(path), QByteArray("old table"));
  QCOMPARE(test_platform::FolderEntries(folder.path()), QStringList{u"run.csv"_qs});

  QVERIFY(window.SaveTo(path, SaveFormat::Csv));
  QCOMPARE(catcher.texts, QStringList());
  const QList<QByteArray> lines = test_platform::FileBytes(path).trimmed().split('\n');
  QCOMPARE(lines.size(), kSteps + 1);
  QCOMPARE(lines[0], QByteArray("t,v,a,w,e,at,an"));
  // The steps' times: Дельта t added again and again.
  std::vector<double> times;
  for (double t = 0; times.size() < kSteps;) times.push_back(t += kTimeStep);
  for (const int step : {0, 1233, 500000, 999999}) {
    const QList<QByteArray> fields = lines[step + 1].split(',');
    QCOMPARE(fields.size(), 7);
    const double t = fields[0].toDouble();
    QCOMPARE(t, times[static_cast<std::size_t>(step)]);
    const reference::State state = reference::DefaultRunAt(t);
    const double speed = reference::Norm(state.velocity);
    const double acceleration = reference::Norm(state.acceleration);
    const double tangential =
        (state.velocity[0] * state.acceleration[0] + state.velocity[1] * state.acceleration[1] +
         state.velocity[2] * state.acceleration[2]) /
        speed;
    const double wanted[] = {speed,
                             acceleration,
                             reference::Norm(state.omega),
                             reference::Norm(state.epsilon),
                             tangential,
                             std::sqrt(acceleration * acceleration - tangential * tangential)};
    for (int k = 0; k < TPlotsWindow::kSeriesCount; ++k) {
      const double read = fields[k + 1].toDouble();
      QVERIFY2(std::abs(read - wanted[k]) <= 1e-6 * std::abs(wanted[k]) + 1e-9,
               qPrintable(QStringLiteral("step %1, column %2: %3, not %4")
                              .arg(step)
                              .arg(k + 1)
                              .arg(read, 0, 'g', 17)
                              .arg(wanted[k], 0, 'g', 17)));
    }
  }
}

#ifdef Q_OS_LINUX
void TestPlotsWindow::saveFailedPartWayKeepsTheOldFile_data() { savesPlotAndNumbers_data(); }

// A save that fails part-way (no file may grow past 4 KiB, the new one is larger) leaves the
// file it was to replace byte for byte and no other file, and says why.
void TestPlotsWindow::saveFailedPartWayKeepsTheOldFile() {
  QFETCH(QString, name);
  QFETCH(int, format);
  QTest::failOnWarning(QRegularExpression(u"libpng"_qs));
  constexpr int kLimit = 4096;
  Reset(Record(60), 10.8);
  QTemporaryDir folder;
  const QString path = folder.filePath(name);
  QVERIFY(window_->SaveTo(path, SaveFormat(format)));
  const QByteArray old = test_platform::FileBytes(path);
  Reset(Record(120), 10.8);
  MessageCatcher catcher;
  {
    test_platform::FileSizeLimit limit(kLimit);
    QVERIFY(limit.IsSet());
    QVERIFY(!window_->SaveTo(path, SaveFormat(format)));
  }
  QCOMPARE(test_platform::FileBytes(path), old);
  QCOMPARE(test_platform::FolderEntries(folder.path()), QStringList{name});
  QCOMPARE(
      catcher.texts,
      QStringList{QStringLiteral("Не удалось записать файл «%1»: Файл слишком велик.").arg(path)});
}
#endif

QTEST_MAIN(TestPlotsWindow)
#include "test_plots_window.moc"
