// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/time_strip.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "forms/form_fonts.h"
#include "platform/locale_numbers.h"

namespace {

// The most positions the slider has: a run of more steps has fewer positions than steps.
constexpr int kMostPositions = 1 << 30;
// The track's height and the recorded part's, in pixels.
constexpr int kTrackHeight = 6;
// Two less than kTrackHeight, so that a row of the track's outline stays visible above and below
// the recorded part.
constexpr int kRecordedHeight = 4;
// The labels' face at the window's size.
constexpr int kTextPixels = 11;

// Whether a run of this duration and step has positions to stand on: both finite and positive.
bool HasPositions(const melovir::MotionParameters& m) {
  // The comparisons alone turn away NaN but would let infinity through, hence isfinite.
  return std::isfinite(m.Duration) && m.Duration > 0 && std::isfinite(m.TimeStep) && m.TimeStep > 0;
}

// The keys of the strip, and the two that would move the slider a position besides.
bool MovesInTime(int key) {
  // Up and Down are in the list only to keep QSlider from acting on them; TTimeStrip has no case
  // for them and passes them on.
  switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

TTimeSlider::TTimeSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  // Strong focus takes clicks as well as Tab, so the keys work right after the slider is clicked.
  setObjectName(QStringLiteral("TimeSlider"));
  setFocusPolicy(Qt::StrongFocus);
  setMinimum(0);
}

// Follow calls this at each change of the history, so an unchanged position returns without a
// repaint.
void TTimeSlider::SetRecordedEnd(int position) {
  if (position == recordedEnd_) return;
  recordedEnd_ = position;
  update();
}

// The handle's centre travels the groove's width less one handle, starting half a handle in. With
// a groove 210 wide at 0, a handle 10 wide and a range of 0 to 100, position 25 stands at 0 + 5 +
// 50 = column 55.
int TTimeSlider::ColumnOf(int position) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  const QRect groove =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const int span = groove.width() - handle.width();
  return groove.x() + handle.width() / 2 +
         QStyle::sliderPositionFromValue(minimum(), maximum(), position, span);
}

// A track of its own, so that no style's filling of the part before the handle reads as the
// recorded part; then the style's handle over it.
void TTimeSlider::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect groove =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  const int middle = groove.center().y();
  const int left = ColumnOf(minimum());
  const int right = ColumnOf(maximum());
  const QRect track(left, middle - kTrackHeight / 2, right - left + 1, kTrackHeight);
  painter.setPen(palette().color(QPalette::Dark));
  painter.setBrush(palette().color(QPalette::Base));
  // A one-pixel pen draws the outline one pixel beyond the rectangle's width and height, so both
  // are reduced by one to cover track exactly.
  painter.drawRect(track.adjusted(0, 0, -1, -1));
  const int recorded = ColumnOf(std::clamp(recordedEnd_, minimum(), maximum()));
  // At the start nothing is recorded, and the + 1 in the width would still paint one column.
  if (recordedEnd_ > minimum()) {
    painter.fillRect(
        QRect(left, middle - kRecordedHeight / 2, recorded - left + 1, kRecordedHeight),
        palette().color(QPalette::Highlight));
  }
  // Only the handle is asked of the style; its groove would cover the track just drawn.
  option.subControls = QStyle::SC_SliderHandle;
  style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

// A press beside the handle moves it under the pointer first, so that the press drags it.
void TTimeSlider::mousePressEvent(QMouseEvent* event) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  const QRect handle =
      style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  if (event->button() == Qt::LeftButton && !handle.contains(event->position().toPoint())) {
    const int left = ColumnOf(minimum());
    const int span = ColumnOf(maximum()) - left;
    // The inverse of ColumnOf: in its example a press at column 55 gives 55 - 5 = 50 of 200,
    // position 25. Presses past either end give the minimum or maximum. The change goes out
    // through valueChanged, and the base class then finds the handle under the pointer and starts
    // the drag.
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(),
                                             event->position().toPoint().x() - left, span));
  }
  QSlider::mousePressEvent(event);
}

void TTimeSlider::keyPressEvent(QKeyEvent* event) {
  if (MovesInTime(event->key())) {
    // An ignored key event goes on to the parent widget, where TTimeStrip::keyPressEvent turns it
    // into a signal.
    event->ignore();
    return;
  }
  QSlider::keyPressEvent(event);
}

void TTimeSlider::wheelEvent(QWheelEvent* event) { event->ignore(); }

TTimeStrip::TTimeStrip(melovir::RunHistory& history, QWidget* parent)
    : QWidget(parent), history_(history) {
  setObjectName(QStringLiteral("TimeStrip"));
  TimeLabel = new QLabel(this);
  TimeLabel->setObjectName(QStringLiteral("StripTimeLabel"));
  Slider = new TTimeSlider(this);
  Slider->setAccessibleName(QStringLiteral("Полоса времени"));
  SpeedLabel = new QLabel(this);
  SpeedLabel->setObjectName(QStringLiteral("StripSpeedLabel"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 2, 6, 2);
  layout->addWidget(TimeLabel);
  layout->addWidget(Slider, 1);
  layout->addWidget(SpeedLabel);
  SetTextScale(1);
  connect(Slider, &QSlider::valueChanged, this, &TTimeStrip::Moved);
  // Listening and the first Follow come last, since Follow uses the slider and the time label.
  history_.AddListener(this);
  Follow();
}

// The history is held by reference and must outlive the strip; without this call it would keep
// notifying a destroyed listener.
TTimeStrip::~TTimeStrip() { history_.RemoveListener(this); }

// Follow keeps the maximum at 1 or more, so the division has no zero divisor. With a duration of 5
// and 100 positions, position 25 stands for 1.25.
double TTimeStrip::TimeOf(int position) const {
  return history_.Model().Duration * position / Positions();
}

int TTimeStrip::PositionOf(double t) const {
  const double share = t / history_.Model().Duration;
  // Written as a negation so that NaN, as 0 / 0 gives, also lands on 0; an infinite share is
  // caught by the next line before it is rounded.
  if (!(share > 0)) return 0;
  return share >= 1 ? Positions() : static_cast<int>(std::lround(share * Positions()));
}

void TTimeStrip::ShowSpeed(const QString& caption) {
  SpeedLabel->setText(QStringLiteral("Скорость %1").arg(caption));
}

void TTimeStrip::SetTextScale(double scale) {
  const QFont font = forms::SansSerifFont(static_cast<int>(std::lround(kTextPixels * scale)));
  TimeLabel->setFont(font);
  SpeedLabel->setFont(font);
  // Room for the widest time the panel writes, so that the slider keeps its length.
  TimeLabel->setMinimumWidth(
      TimeLabel->fontMetrics().horizontalAdvance(QStringLiteral("t = 8,88888E-0308")));
}

void TTimeStrip::Follow() {
  const melovir::MotionParameters& m = history_.Model();
  const std::int64_t steps = HasPositions(m) ? melovir::RunSteps(m.Duration, m.TimeStep) : 1;
  // Setting the maximum or the value can emit valueChanged. The flag makes Moved drop it;
  // otherwise following the history would itself ask for a move.
  following_ = true;
  Slider->setEnabled(HasPositions(m));
  // Set before the calls of PositionOf below, which scale by this maximum. The clamp also makes
  // the 64-bit step count fit an int.
  Slider->setMaximum(static_cast<int>(std::clamp<std::int64_t>(steps, 1, kMostPositions)));
  Slider->setPageStep(std::max(1, Positions() / 10));
  Slider->setValue(PositionOf(history_.ShownTime()));
  Slider->SetRecordedEnd(PositionOf(history_.NewestTime()));
  following_ = false;
  TimeLabel->setText(QStringLiteral("t = %1").arg(platform::FloatToStrF(history_.ShownTime())));
}

void TTimeStrip::Moved(int position) {
  if (!following_) emit TimeChosen(TimeOf(position));
}

void TTimeStrip::keyPressEvent(QKeyEvent* event) {
  const double tenth = history_.Model().Duration / 10;
  switch (event->key()) {
    case Qt::Key_Left:
      emit StepChosen(-1);
      break;
    case Qt::Key_Right:
      emit StepChosen(1);
      break;
    case Qt::Key_PageUp:
      // The time may fall outside the run: at 1 in a run of 20 this asks for -1.
      // TTimeControl::MoveNearTime takes anything not above 0 as the start, and anything from the
      // duration on as the end.
      emit TimeChosen(history_.ShownTime() - tenth);
      break;
    case Qt::Key_PageDown:
      emit TimeChosen(history_.ShownTime() + tenth);
      break;
    case Qt::Key_Home:
      emit TimeChosen(0);
      break;
    case Qt::Key_End:
      // The end has its own signal because the step that ends the run may lie past the duration.
      emit EndChosen();
      break;
    default:
      // The base class ignores the key, so it travels on to the parent; the return keeps it from
      // being accepted below.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}
