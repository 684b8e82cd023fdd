/*
 * Drives a flow test as a student would: each step queued with When waits until its ready() holds,
 * and a 5 ms timer looks at the front step on every tick. Turns decides when a step may run. It
 * numbers each top-level window as it is shown, through a filter on the whole application, and
 * while one action runs it lets another start only under a window shown after that action began. A
 * chosen action is posted as a queued call, so a click that opens a dialog's nested loop runs
 * outside the timer's slot. AnswerBox and Choose record what the screen showed before they click,
 * and a watchdog aborts when no step runs in time.
 */
#include "ScriptedStudent.h"

#include "TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kwtest {

namespace {
// The timer's period: watchdogTicks_ is watchdogSeconds * 1000 / 5, so the default 30 seconds
// allow 6000 idle ticks.
constexpr int kTickMs = 5;

// A student clicks the middle of a button as the screen shows it; a button that something else
// covers there cannot be clicked, and the flow could never go on.
void ClickWhereShown(QPushButton* button) {
  if (!ReachesAt(button)) {
    std::fprintf(stderr, "scripted student: %s is covered by %s\n", qPrintable(button->objectName()),
                 qPrintable(WidgetAt(button)->objectName()));
    std::abort();
  }
  ClickAt(button);
}
}  // namespace

Turns::Turns() { qApp->installEventFilter(this); }

Turns::~Turns() { qApp->removeEventFilter(this); }

bool Turns::eventFilter(QObject* watched, QEvent* event) {
  // Only top-level windows other than popups and tooltips are numbered; a window shown again takes
  // a new, higher number.
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    const auto* w = static_cast<const QWidget*>(watched);
    if (w->isWindow() && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip))
      shownAs_[w] = ++windowsShown_;
  }
  // Returning false lets every event go on to its receiver unchanged.
  return false;
}

// With no action running any step may start; otherwise the innermost action's start count decides.
bool Turns::MayStart() const {
  if (running_.empty()) return true;
  const std::uint64_t began = running_.back();
  // An open modal dialog decides alone: if an action began at count 7 and its click showed a
  // dialog numbered 8, then 8 > 7 and the next step may run inside that dialog's loop.
  if (const QWidget* modal = QApplication::activeModalWidget()) return shownAs_.value(modal, 0) > began;
  // Without a modal dialog any visible window shown later will do; a window never shown reads 0
  // and never qualifies.
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(),
                     [&](const QWidget* w) { return w->isVisible() && shownAs_.value(w, 0) > began; });
}

bool Turns::Free() const { return !queued_ && MayStart(); }

void Turns::Take(std::function<bool()> still, std::function<void()> act) {
  // Set at once so that Free() refuses further steps until the posted call has run.
  queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this, still = std::move(still), act = std::move(act)] {
        queued_ = false;
        // Readiness is checked again because the program may have moved on between the tick and
        // this call.
        if (!MayStart() || !still()) return;
        // The window count at the start is pushed and popped around act, so nested actions stack,
        // outermost first.
        running_.push_back(windowsShown_);
        act();
        running_.pop_back();
      },
      Qt::QueuedConnection);
}

ScriptedStudent::ScriptedStudent(int watchdogSeconds) : watchdogTicks_(watchdogSeconds * 1000 / kTickMs) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(kTickMs);
}

ScriptedStudent::~ScriptedStudent() { timer_.stop(); }

ScriptedStudent& ScriptedStudent::When(std::function<bool()> ready, std::function<void()> f) {
  steps_.push_back({std::move(ready), std::move(f)});
  return *this;
}

ScriptedStudent& ScriptedStudent::AnswerBox(int k) {
  return When(
      [k] {
        // Ready only when the form is loaded, answer clicks are on (gAnswerClickMode nonzero), no
        // modal dialog is open and box k is shown.
        if (!display::FrmVNKLoaded() || shell::gAnswerClickMode == 0) return false;
        if (QApplication::activeModalWidget() != nullptr) return false;
        return display::frmVNK().picAnswer[static_cast<size_t>(k)]->Shown();
      },
      [this, k] {
        display::FrmVNK& f = display::frmVNK();
        AnswerSeen seen{k, {}, f.pnlLesson->Transcript().Text()};
        // Boxes 1..5 are copied, leaving entry 0 empty.
        for (size_t i = 1; i <= 5; ++i) seen.boxes[i] = f.picAnswer[i]->Transcript().Text();
        answers.push_back(seen);
        ClickAt(f.picAnswer[static_cast<size_t>(k)]);
      });
}

ScriptedStudent& ScriptedStudent::Choose(int option) {
  return When([] { return shell::FrmCorrect::Current() != nullptr && shell::FrmCorrect::Current()->isVisible(); },
              [this, option] {
                shell::FrmCorrect* d = shell::FrmCorrect::Current();
                DialogSeen seen{};
                // The verdict text is kept only when lblInfo2 is not hidden; its colour is always
                // kept, as a BGR value.
                seen.verdictShown = !d->lblInfo2->isHidden();
                seen.verdict = seen.verdictShown ? d->lblInfo2->text().toStdString() : std::string();
                seen.verdictColor = platform::ToBgr(d->lblInfo2->palette().color(QPalette::WindowText));
                const QImage& shown = d->picResult->Picture();
                // The picture is classed by comparing picResult's image with the dialog's correct
                // and incorrect images.
                seen.picture = shown.isNull()                        ? Picture::None
                               : shown == d->picCorrect->Picture()   ? Picture::Correct
                               : shown == d->picIncorrect->Picture() ? Picture::Incorrect
                                                                     : Picture::Other;
                for (int i = 0; i < 5; ++i)
                  seen.enabled[static_cast<size_t>(i)] = d->cmdOption[static_cast<size_t>(i)]->isEnabled();
                dialogs.push_back(seen);
                // Options are 1-based here, while cmdOption is 0-based.
                ClickWhereShown(d->cmdOption[static_cast<size_t>(option - 1)]);
              });
}

ScriptedStudent& ScriptedStudent::Proceed(int times) {
  // Each click is its own step, so every one waits for cmdProceed to be shown again.
  for (int t = 0; t < times; ++t)
    AtExplanation([this] {
      ++proceedClicks;
      ClickWhereShown(display::frmVNK().cmdProceed);
    });
  return *this;
}

ScriptedStudent& ScriptedStudent::AtExplanation(std::function<void()> look) {
  return When([] { return display::FrmVNKLoaded() && !display::frmVNK().cmdProceed->isHidden(); }, std::move(look));
}

void ScriptedStudent::Tick() {
  // With no steps left the idle count restarts, so a student with nothing to do never trips the
  // watchdog.
  if (steps_.empty()) {
    idleTicks_ = 0;
    return;
  }
  if (++idleTicks_ > watchdogTicks_) {
    // Name the test: the brief output of a shuffled shard names only those that finished.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "scripted student: the flow hung with %zu steps left in %s.%s\n", steps_.size(),
                 test ? test->test_suite_name() : "?", test ? test->name() : "?");
    std::abort();
  }
  // Readiness is tested here before queuing and again when the queued call runs.
  if (!turns_.Free() || !steps_.front().ready()) return;
  turns_.Take([this] { return !steps_.empty() && steps_.front().ready(); },
              [this] {
                // The step is moved out and popped before act runs, so ticks inside act's nested
                // loop see the next step at the front.
                Step step = std::move(steps_.front());
                steps_.pop_front();
                idleTicks_ = 0;
                step.act();
              });
}

}  // namespace kwtest
