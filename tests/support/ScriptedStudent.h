#pragma once
// A scripted student for flow tests: runs inside the real event loop, and when the program is
// ready for it clicks the real answer boxes, "Click to Proceed" and the real buttons of the
// verdict dialog. It never blocks inside a nested loop: every click is queued. A watchdog ends
// the test run when a flow hangs, so CI fails instead of waiting forever.
#include <QHash>
#include <QObject>
#include <QTimer>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kwtest {

// How a scripted student takes its turns: one action at a time, queued so that an action that
// opens a nested loop never runs inside the timer's slot that chose it, and run only if what it
// answers still holds when its turn comes. While one action runs, another may start only in a
// window that opened since: the modal dialog its click opened, else the program's next screen
// waiting for the student (the nested loops queuing exists for); never in a pass of the event loop
// the action itself takes between its keys.
class Turns : public QObject {
 public:
  Turns();
  ~Turns() override;
  // Whether an action could start now: none queued, and none running but under a newer window.
  bool Free() const;
  // Queues act; when its turn comes it runs only if it may start then and still() holds.
  void Take(std::function<bool()> still, std::function<void()> act);
  // No action queued or running.
  bool Idle() const { return !queued_ && running_.empty(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool MayStart() const;
  bool queued_ = false;
  // For each action running, outermost first: the count of windows shown when it began.
  std::vector<std::uint64_t> running_;
  std::uint64_t windowsShown_ = 0;
  QHash<const QWidget*, std::uint64_t> shownAs_;  // a window's place in that count, at its last showing
};

class ScriptedStudent : public QObject {
 public:
  explicit ScriptedStudent(int watchdogSeconds = 30);
  ~ScriptedStudent() override;

  // Clicks answer box k (1..5) once an answer is awaited.
  ScriptedStudent& AnswerBox(int k);
  // Clicks option 1..5 of the verdict dialog once it is open.
  ScriptedStudent& Choose(int option);
  // Clicks "Click to Proceed" once it is shown.
  ScriptedStudent& Proceed(int times = 1);
  // When the explanation waits at "Click to Proceed": look at it, before any click.
  ScriptedStudent& AtExplanation(std::function<void()> look);
  // Runs f once ready() holds (f may open nested loops: it is queued).
  ScriptedStudent& When(std::function<bool()> ready, std::function<void()> f);

  bool Finished() const { return steps_.empty() && turns_.Idle(); }
  size_t Pending() const { return steps_.size(); }

  // What the verdict dialogs showed, one entry per dialog opened.
  enum class Picture { None, Correct, Incorrect, Other };
  struct DialogSeen {
    std::string verdict;  // lblInfo2's text, "" when hidden
    bool verdictShown;
    long verdictColor;  // lblInfo2's text colour
    Picture picture;    // what picResult shows
    std::array<bool, 5> enabled;
  };
  std::vector<DialogSeen> dialogs;
  // What the problem form showed when the student clicked an answer box.
  struct AnswerSeen {
    int box;
    std::array<std::string, 6> boxes;  // transcripts of picAnswer[1..5], entry 0 unused
    std::string lesson;                // transcript of the lesson panel
  };
  std::vector<AnswerSeen> answers;
  // Whether "Click to Proceed" was visible when the student clicked it.
  int proceedClicks = 0;

 private:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  void Tick();
  std::deque<Step> steps_;
  Turns turns_;
  QTimer timer_;
  int idleTicks_ = 0;
  int watchdogTicks_;
};

}  // namespace kwtest
