#pragma once
// A scripted student for flow tests: runs inside the real event loop, and when the program is
// ready for it clicks the real answer boxes, "Click to Proceed" and the real buttons of the
// verdict dialog. It never blocks inside a nested loop: every click is queued. A watchdog ends
// the test run when a flow hangs, so CI fails instead of waiting forever.
#include <QObject>
#include <QTimer>
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kwtest {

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

  bool Finished() const { return steps_.empty() && !busy_; }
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
  bool busy_ = false;
  QTimer timer_;
  int idleTicks_ = 0;
  int watchdogTicks_;
};

}  // namespace kwtest
