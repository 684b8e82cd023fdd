#include "ScriptedStudent.h"

#include "TestSupport.h"

#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "shell/Contract.h"
#include "shell/frmCorrect.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace kwtest {

namespace {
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
        if (!display::FrmVNKLoaded() || shell::gAnswerClickMode == 0) return false;
        if (QApplication::activeModalWidget() != nullptr) return false;
        return display::frmVNK().picAnswer[static_cast<size_t>(k)]->Shown();
      },
      [this, k] {
        display::FrmVNK& f = display::frmVNK();
        AnswerSeen seen{k, {}, f.pnlLesson->Transcript().Text()};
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
                seen.verdictShown = !d->lblInfo2->isHidden();
                seen.verdict = seen.verdictShown ? d->lblInfo2->text().toStdString() : std::string();
                seen.verdictColor = platform::ToBgr(d->lblInfo2->palette().color(QPalette::WindowText));
                const QImage& shown = d->picResult->Picture();
                seen.picture = shown.isNull()                        ? Picture::None
                               : shown == d->picCorrect->Picture()   ? Picture::Correct
                               : shown == d->picIncorrect->Picture() ? Picture::Incorrect
                                                                     : Picture::Other;
                for (int i = 0; i < 5; ++i)
                  seen.enabled[static_cast<size_t>(i)] = d->cmdOption[static_cast<size_t>(i)]->isEnabled();
                dialogs.push_back(seen);
                ClickWhereShown(d->cmdOption[static_cast<size_t>(option - 1)]);
              });
}

ScriptedStudent& ScriptedStudent::Proceed(int times) {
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
  if (steps_.empty() && !busy_) {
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
  if (busy_ || steps_.empty()) return;
  if (!steps_.front().ready()) return;
  Step step = std::move(steps_.front());
  steps_.pop_front();
  busy_ = true;
  idleTicks_ = 0;
  // Queued, so that a click that opens a nested loop never runs inside this timer's slot.
  QMetaObject::invokeMethod(
      this,
      [this, act = std::move(step.act)] {
        busy_ = false;
        act();
      },
      Qt::QueuedConnection);
}

}  // namespace kwtest
