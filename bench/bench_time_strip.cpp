// SPDX-License-Identifier: GPL-3.0-or-later
// A drag of the time strip over a record of 10^4 steps (and, beside it, 10^5) with every
// «Анализ» item on and the plots and kinematics windows open: each mouse move over the slider
// shows the step under the pointer, with the frame, the results panel, the arrows, the
// kinematics window and the plots' cursor, and the repaints it asks of the event loop.
// Reported: the time a move takes and the moves per second (at least 10 keep the windows
// following the mouse). The moves sweep the whole record to and fro in 40 moves a way, so
// that each goes a fortieth of the record. Needs a display.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <memory>

#include "bench/shown_window.h"
#include "forms/Unit1.h"
#include "forms/analysis_control.h"
#include "forms/time_control.h"
#include "forms/time_strip.h"
#include "view/scene_view.h"

namespace {

constexpr double kTimeStep = 0.02;
constexpr int kMovesAWay = 40;

// A mouse event of the left button at position over widget, as the window system sends it.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint position) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, position, widget->mapToGlobal(position), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

void StripDrag(benchmark::State& state) {
  const std::unique_ptr<TForm1> form = bench::ShownPausedWindow("bench_time_strip");
  const auto steps = static_cast<double>(state.range(0));
  form->Model.Duration = steps * kTimeStep;
  form->Model.TimeStep = kTimeStep;
  form->Time->FollowParameters();
  const TAnalysisControl& analysis = *form->Analysis;
  for (QAction* item :
       {analysis.PointVectorsItem, analysis.AccelerationPartsItem, analysis.InstantAxisItem,
        analysis.PlotsItem, analysis.KinematicsItem, form->Time->TimeStripItem}) {
    item->trigger();
  }
  form->Time->MoveToTime(form->Model.Duration);
  // The repaints that opening the windows asked for, so that no measured move draws them.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 500) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  TTimeSlider* slider = form->Time->Strip->Slider;
  const int left = slider->ColumnOf(0);
  const int right = slider->ColumnOf(slider->maximum());
  const int y = slider->height() / 2;
  SendMouse(slider, QEvent::MouseButtonPress, QPoint(slider->ColumnOf(slider->value()), y));
  const long long framesBefore = form->FView->PresentedFrames();
  int move = 0;
  for (auto _ : state) {
    const int way = move / kMovesAWay % 2, along = move % kMovesAWay + 1;
    const int share = way == 0 ? kMovesAWay - along : along;
    SendMouse(slider, QEvent::MouseMove, QPoint(left + (right - left) * share / kMovesAWay, y));
    QApplication::processEvents();
    ++move;
  }
  SendMouse(slider, QEvent::MouseButtonRelease, QPoint(left, y));
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(move), benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(form->FView->PresentedFrames() - framesBefore);
  state.counters["Steps"] = static_cast<double>(form->History.Steps());
}

BENCHMARK(StripDrag)->Arg(10000)->Arg(100000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
