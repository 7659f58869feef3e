// Cost of one tick of the main window (step, frame and results) at the laid-out size, with
// trajectories of the default run's length, 10^4 and 10^5 entries. Needs a display; under
// Mesa's software renderer the frame dominates.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <memory>

#include "forms/Unit1.h"
#include "view/scene_view.h"

namespace {

QApplication& Application() {
  static int argc = 1;
  static char name[] = "bench_tick";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

// The main window shown at its laid-out size, paused, with trajectoryCount entries in use.
std::unique_ptr<TForm1> ShownWindow(int trajectoryCount) {
  Application();
  auto form = std::make_unique<TForm1>();
  form->Button1Click();
  form->show();
  QElapsedTimer waited;
  waited.start();
  while (!form->FView->isExposed() && waited.elapsed() < 5000) QApplication::processEvents();
  form->Model.Duration = 1e9;
  while (form->Model.TrajCount < trajectoryCount) melovir::StepMotion(form->Model);
  return form;
}

// A fixed number of ticks, so the trajectory grows by at most that many entries.
void Tick(benchmark::State& state) {
  const std::unique_ptr<TForm1> form = ShownWindow(static_cast<int>(state.range(0)));
  if (!form->FView->isExposed()) {
    state.SkipWithError("the view window was never exposed");
    return;
  }
  const long long framesBefore = form->FView->PresentedFrames();
  for (auto _ : state) form->Timer1Timer();
  state.counters["frames"] = static_cast<double>(form->FView->PresentedFrames() - framesBefore);
  state.counters["TrajCount"] = form->Model.TrajCount;
}
// The renderer works in threads of its own: CPU time is the whole process's.
BENCHMARK(Tick)
    ->Arg(542)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(100)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
