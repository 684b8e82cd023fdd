// Start-up: the main menu from its construction to its first paint, beside a bare window of the
// same size that does nothing; the peak memory of a process with only that window up; and the
// standard edition's start through the splash, clicked at once or after a moment.
#include "platform/Form.h"
#include "shell/Dialogs.h"
#include "shell/Dpi.h"
#include "shell/Menus.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// The main menu's inner size: 13005 x 10395 twips less the frame.
constexpr int kWidthPx = 13005 / 15 - platform::Form::kFrameWidthPx;
constexpr int kHeightPx = 10395 / 15 - platform::Form::kFrameHeightPx;
constexpr qint64 kPaintWaitMs = 10000;

// Notes the first paint of any widget of one window.
class PaintWatch : public QObject {
 public:
  explicit PaintWatch(const QWidget* window) : window_(window) { qApp->installEventFilter(this); }
  ~PaintWatch() override { qApp->removeEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == window_)
      painted = true;
    return false;
  }

 private:
  const QWidget* window_;
};

// Runs the event loop until the window has been painted; the paint of a window happens inside one
// pass, so when the flag is up the whole window is drawn.
bool WaitForPaint(const PaintWatch& watch) {
  QElapsedTimer t;
  t.start();
  while (!watch.painted && t.elapsed() < kPaintWaitMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return watch.painted;
}

// The start-up without a person: the splash is answered at once, the screen reports 96 dpi.
void QuietStartUp() {
  shell::SetSignInOverride([](int) {});
  shell::SetScreenDpiSource([] { return 96L; });
}

void Restore() {
  shell::SetSignInOverride(nullptr);
  shell::SetScreenDpiSource(nullptr);
}

// Builds the main menu, runs its start-up sequence and shows it; nanoseconds to the first paint,
// -1 when it never came.
qint64 MainMenuToPainted() {
  QElapsedTimer t;
  t.start();
  shell::FrmMainMenu& m = shell::frmMainMenu();
  PaintWatch watch(&m);
  m.Form_Load();
  m.show();
  return WaitForPaint(watch) ? t.nsecsElapsed() : -1;
}

// A window made by make, shown; nanoseconds from its construction to its first paint.
qint64 WindowToPainted(std::unique_ptr<QWidget>& w, const std::function<QWidget*()>& make) {
  QElapsedTimer t;
  t.start();
  w.reset(make());
  PaintWatch watch(w.get());
  w->resize(kWidthPx, kHeightPx);
  w->show();
  return WaitForPaint(watch) ? t.nsecsElapsed() : -1;
}

// The reference: a window that does nothing.
QWidget* BareWindow() { return new QWidget(); }

// A second reference: the least a window with any text at all needs, one labelled button; the
// first text of a process loads the font system.
QWidget* OneButtonWindow() {
  auto* w = new QWidget();
  auto* b = new QPushButton("Practice Mode", w);
  b->setGeometry(40, 48, 188, 176);
  return w;
}

void Settle() {
  // Deferred deletions and the window system's replies of the last window.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

void BM_MainMenuToPainted(benchmark::State& state) {
  QuietStartUp();
  for (auto _ : state) {
    const qint64 ns = MainMenuToPainted();
    if (ns < 0) {
      state.SkipWithError("the main menu was never painted");
      break;
    }
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
    shell::UnloadAllForms();
    Settle();
  }
  Restore();
}
BENCHMARK(BM_MainMenuToPainted)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ReferenceToPainted(benchmark::State& state, QWidget* (*make)()) {
  for (auto _ : state) {
    std::unique_ptr<QWidget> w;
    const qint64 ns = WindowToPainted(w, make);
    if (ns < 0) {
      state.SkipWithError("the window was never painted");
      break;
    }
    state.SetIterationTime(static_cast<double>(ns) / 1e9);
    w.reset();
    Settle();
  }
}
BENCHMARK_CAPTURE(BM_ReferenceToPainted, BareWindow, BareWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReferenceToPainted, OneButtonWindow, OneButtonWindow)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Peak resident memory of this process so far, in kB (VmHWM).
double PeakKb() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmHWM:") {
      double kb = 0;
      status >> kb;
      return kb;
    }
    std::getline(status, key);
  }
  return -1;
}

// CPU time of this thread in milliseconds: unlike the wall clock, it does not count the time a
// busy machine gives to other processes.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The wall clock in milliseconds, so a script can tell how long after it launched the process
// the window was painted.
double WallClockMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Run alone in a fresh process (bench/startup_memory.sh): the first window of the process, so the
// time includes what the toolkit loads on first use, and the memory is that of the window alone.
void BM_PeakMemoryMainMenu(benchmark::State& state) {
  QuietStartUp();
  qint64 ns = -1;
  const double cpu0 = ThreadCpuMs();
  for (auto _ : state) ns = MainMenuToPainted();
  state.counters["first_paint_cpu_ms"] = ThreadCpuMs() - cpu0;
  state.counters["painted_at_ms"] = WallClockMs();
  state.counters["first_paint_ms"] = static_cast<double>(ns) / 1e6;
  state.counters["VmHWM_kB"] = PeakKb();
  shell::UnloadAllForms();
  Settle();
  Restore();
}
BENCHMARK(BM_PeakMemoryMainMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryReference(benchmark::State& state, QWidget* (*make)()) {
  std::unique_ptr<QWidget> w;
  qint64 ns = -1;
  const double cpu0 = ThreadCpuMs();
  for (auto _ : state) ns = WindowToPainted(w, make);
  state.counters["first_paint_cpu_ms"] = ThreadCpuMs() - cpu0;
  state.counters["painted_at_ms"] = WallClockMs();
  state.counters["first_paint_ms"] = static_cast<double>(ns) / 1e6;
  state.counters["VmHWM_kB"] = PeakKb();
  w.reset();
  Settle();
}
// The standard edition's start as a person meets it, run alone in a fresh process: the splash
// form comes up, is read for a moment (the argument, in ms; 1 is a click at once), "Click to
// Continue" is clicked where it lies on the screen, the main menu comes up. Counts the splash's
// first paint from the launch, and the main menu's from the moment the person clicked: a click
// the program was too busy to take at once waits, and that wait is part of it.
class SplashReader : public QObject {
 public:
  explicit SplashReader(int readingMs) : readingMs_(readingMs) { qApp->installEventFilter(this); }
  ~SplashReader() override { qApp->removeEventFilter(this); }
  double splashPaintedAtMs = -1;
  double cpuAtClick = 0;
  double clickTakenAfterMs = -1;  // from the click to its delivery
  // Nanoseconds from the person's click, -1 before it.
  qint64 SinceClickNs() const {
    return sinceSplash_.isValid() ? sinceSplash_.nsecsElapsed() - qint64{readingMs_} * 1000000 : -1;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint || splashPaintedAtMs >= 0 || !o->isWidgetType()) return false;
    auto* splash = dynamic_cast<shell::FrmLogo*>(static_cast<QWidget*>(o)->window());
    if (!splash) return false;
    splashPaintedAtMs = WallClockMs();
    sinceSplash_.start();
    QTimer::singleShot(readingMs_, Qt::PreciseTimer, splash, [this, splash] {
      clickTakenAfterMs = static_cast<double>(SinceClickNs()) / 1e6;
      cpuAtClick = ThreadCpuMs();
      // Whatever lies at the middle of the button takes the click.
      const QPoint at = splash->Command1->mapTo(splash, splash->Command1->rect().center());
      QWidget* hit = splash->childAt(at);
      if (!hit) hit = splash;
      QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(splash, at));
    });
    return false;
  }

 private:
  int readingMs_;
  QElapsedTimer sinceSplash_;
};

void BM_PeakMemorySplashThenMainMenu(benchmark::State& state) {
  shell::SetScreenDpiSource([] { return 96L; });
  SplashReader reader(static_cast<int>(state.range(0)));
  qint64 clickToPaintNs = -1;
  double clickToPaintCpuMs = -1;
  for (auto _ : state) {
    shell::FrmMainMenu& m = shell::frmMainMenu();
    m.Form_Load();
    PaintWatch watch(&m);
    m.show();
    if (WaitForPaint(watch)) {
      clickToPaintNs = reader.SinceClickNs();
      clickToPaintCpuMs = ThreadCpuMs() - reader.cpuAtClick;
    }
  }
  state.counters["first_paint_cpu_ms"] = clickToPaintCpuMs;
  state.counters["click_taken_after_ms"] = reader.clickTakenAfterMs;
  state.counters["splash_painted_at_ms"] = reader.splashPaintedAtMs;
  state.counters["painted_at_ms"] = WallClockMs();
  state.counters["first_paint_ms"] = static_cast<double>(clickToPaintNs) / 1e6;
  state.counters["VmHWM_kB"] = PeakKb();
  shell::UnloadAllForms();
  Settle();
  shell::SetScreenDpiSource(nullptr);
}
BENCHMARK(BM_PeakMemorySplashThenMainMenu)->Arg(1)->Arg(400)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_PeakMemoryReference, BareWindow, BareWindow)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeakMemoryReference, OneButtonWindow, OneButtonWindow)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
