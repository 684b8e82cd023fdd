// The next problem as a student meets it, for every type: in practice, the click on "Try a
// Different Problem" of the verdict dialog, to the new problem painted in the problem window with
// its answer boxes waiting. Each iteration is one such click; the student answers box 1 between
// them. Run at the screen's pixel ratio the process starts with (kwbench --ratio=2, or
// bench/next_problem.sh for both ratios side by side); the ratio is in the "ratio" counter. The
// accessibility updates each new problem sends on to the bridge are counted ("a11y_events", the
// median a problem; "bridge" says whether a bridge took them): bench/bridge_next_problem.sh runs the
// bench with a screen reader's bridge on and off side by side.
#include "BenchSupport.h"

#include "display/frmVNK.h"
#include "platform/AccessibleUpdates.h"
#include "platform/Random.h"
#include "platform/Surface.h"
#include "problems/Dispatch.h"
#include "records/Identity.h"
#include "records/ProblemTypes.h"
#include "shell/App.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/Drivers.h"
#include "shell/frmCorrect.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kProblems = 25;
constexpr qint64 kGiveUpMs = 120000;
// After giving up, the time the student has to leave the run by keys and clicks before the bench
// ends, saying which type did not finish.
constexpr qint64 kLeaveMs = 20000;

// A left click at the middle of a widget, delivered to whatever lies there, a while after the
// last one so no two clicks make a double click.
void ClickMiddle(QWidget* target) {
  QWidget* window = target->window();
  const QPoint at = target->mapTo(window, target->rect().center());
  QWidget* hit = window->childAt(at);
  if (!hit) hit = window;
  QTest::lastMouseTimestamp += QGuiApplication::styleHints()->mouseDoubleClickInterval();
  QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(window, at));
}

// The accessibility updates of the problem being timed, counted on their way to the bridge.
int* gUpdates = nullptr;
void CountUpdate(QAccessibleEvent* e) {
  if (gUpdates) ++*gUpdates;
  // On to the bridge as though no one had looked.
  platform::PassToBridge(e);
}

bool AnswerAwaited() {
  return display::FrmVNKLoaded() && shell::gAnswerClickMode != 0 && shell::gResponse == "0" &&
         QApplication::activeModalWidget() == nullptr && display::frmVNK().picAnswer[1]->Shown();
}

// Plays the student: answers box 1, then asks for a different problem and times it from that
// click to the problem window's paint with the new problem waiting; after the last one, goes back
// to the main menu.
class Student : public QObject {
 public:
  explicit Student(int type) : type_(type) {
    qApp->installEventFilter(this);
    connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
    tick_.start(1);
    sinceStart_.start();
    platform::SetUpdatesReceiver(CountUpdate);
  }
  ~Student() override {
    platform::SetUpdatesReceiver(nullptr);
    gUpdates = nullptr;
    qApp->removeEventFilter(this);
  }
  std::vector<double> ms;
  std::vector<double> updates;
  bool gaveUp = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (clicked_.isValid() && !painted_ && e->type() == QEvent::Paint && o->isWidgetType() && display::FrmVNKLoaded() &&
        static_cast<QWidget*>(o)->window() == &display::frmVNK() && AnswerAwaited()) {
      painted_ = true;
      // The window paints all its parts in one pass; the timer fires once the pass is over.
      QTimer::singleShot(0, this, [this] {
        ms.push_back(static_cast<double>(clicked_.nsecsElapsed()) / 1e6);
        updates.push_back(counted_);
        gUpdates = nullptr;
        clicked_.invalidate();
      });
    }
    return false;
  }

 private:
  void Act(const std::function<void()>& f) {
    busy_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, f] {
          busy_ = false;
          f();
        },
        Qt::QueuedConnection);
  }
  // Past its time the student gives up in whatever state the run is in: a problem waiting, a
  // timed problem that never painted, a message in front. It answers by key, takes the way back to
  // the main menu, and when even that does not end the run, the bench ends naming the type.
  void Tick() {
    if (!gaveUp && sinceStart_.elapsed() > kGiveUpMs) {
      gaveUp = true;
      gUpdates = nullptr;
      clicked_.invalidate();
    }
    if (gaveUp && sinceStart_.elapsed() > kGiveUpMs + kLeaveMs) {
      std::fprintf(stderr, "BM_NextProblem/%d: the practice run did not end; the bench stops\n", type_);
      std::fflush(stdout);
      std::_Exit(3);
    }
    if (busy_ || clicked_.isValid()) return;
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (shell::FrmCorrect* d = shell::FrmCorrect::Current(); d && d->isVisible()) {
      const bool more = static_cast<int>(ms.size()) < kProblems && !gaveUp;
      Act([this, d, more] {
        if (more) {
          painted_ = false;
          counted_ = 0;
          gUpdates = &counted_;
          clicked_.start();
        }
        ClickMiddle(d->cmdOption[more ? 1 : 4]);
      });
    } else if (display::FrmVNKLoaded() && !display::frmVNK().cmdProceed->isHidden()) {
      Act([] { ClickMiddle(display::frmVNK().cmdProceed); });
    } else if (AnswerAwaited()) {
      if (gaveUp)
        Act([] { QTest::keyClick(&display::frmVNK(), Qt::Key_1); });
      else
        Act([] { ClickMiddle(display::frmVNK().picAnswer[1]); });
    } else if (gaveUp && modal) {
      Act([modal] {
        if (modal) QTest::keyClick(modal, Qt::Key_Escape);
      });
    }
  }
  int type_;
  QTimer tick_;
  QElapsedTimer sinceStart_;
  QElapsedTimer clicked_;
  bool painted_ = false;
  bool busy_ = false;
  int counted_ = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_NextProblem(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  kwbench::ScratchFolder folder("kwbench-next");
  records::gDataPath = folder.path() + "/";
  shell::gEdition = 1;
  shell::gSessionRecords.assign(1, records::ResultRecord{});
  shell::gSessionRecordCount = 0;
  shell::SetDispatcher(problems::DispatchProblemType);
  platform::DefaultRandom rng(2024 + type);
  platform::SetRandomSource(&rng);
  Student student(type);
  shell::RunPractice(type);
  platform::SetRandomSource(nullptr);
  shell::SetDispatcher(nullptr);
  shell::UnloadProblemForm();
  if (student.gaveUp || student.ms.empty()) {
    state.SkipWithError("the practice run did not go on");
    return;
  }
  size_t i = 0;
  for (auto _ : state) state.SetIterationTime(student.ms[i++ % student.ms.size()] / 1e3);
  state.counters["median_ms"] = Median(student.ms);
  state.counters["max_ms"] = *std::max_element(student.ms.begin(), student.ms.end());
  state.counters["ratio"] = qApp->devicePixelRatio();
  state.counters["a11y_events"] = Median(student.updates);
  state.counters["bridge"] = QAccessible::isActive() ? 1 : 0;
}

void AllTypes(benchmark::internal::Benchmark* b) {
  for (int type = 1; type <= records::kProblemTypeCount; ++type) b->Arg(type);
}
BENCHMARK(BM_NextProblem)->Apply(AllTypes)->Iterations(kProblems)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
