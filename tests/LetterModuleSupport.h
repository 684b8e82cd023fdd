#pragma once
// What the tests of the letter-answer problem modules share: draws scripted for the
// generation-B subroutines, the lines of a transcript, and a quick student for long sweeps.
#include "TestSupport.h"

#include <QByteArray>
#include <QObject>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Surface;
}

namespace kwtest {

// The draws that make the generation-B DrawNumbers with |hi| = h draw these five values (before
// its fix-ups) and these three coins.
std::vector<float> NumbersDraws(const std::vector<int>& drawn, int h, const std::array<int, 3>& coins = {1, 1, 1});
// The draws that make a pool permutation of 1..n begin with first (the rest follow in order).
std::vector<float> PermutationDraws(const std::vector<int>& first, int n);
std::vector<float> Join(std::initializer_list<std::vector<float>> parts);

// A surface's transcript as lines, top to bottom.
std::vector<std::string> TranscriptLines(const platform::Surface& s);
// The lines of a lesson transcript below its heading line.
std::vector<std::string> QuestionLines(const std::string& lesson);
// "A".."E" for box 1..5.
std::string BoxLetter(int box);

// Answers every problem as soon as its boxes are shown by clicking the box pick() names,
// noting what the form showed. For tests only: it clicks without waiting between problems.
class QuickStudent : public QObject {
 public:
  explicit QuickStudent(std::function<int()> pick);
  struct Seen {
    std::array<std::string, 6> boxes;  // entry 0 unused
    std::string lesson;
    int clicked;
  };
  std::vector<Seen> seen;

 private:
  void Tick();
  std::function<int()> pick_;
  QTimer timer_;
  bool pending_ = false;
};

class ScriptedStudent;

// Whole runs through the real menus, problem form and dialogs, with the real problem modules:
// the single-user edition with a student signed in, a temporary data folder, a fixed date and
// clock, and scripted draws.
class AppRunTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QByteArray RecordsFile() const;
  // Runs the event loop until the student is done or the deadline passes.
  void RunUntilDone(ScriptedStudent& s, int ms = 20000);
  static bool ModalIs(const char* name);
  // Starts a test of the given length from the test runner and goes through the results form
  // back to the main menu; answers are scripted between.
  void StartTest(ScriptedStudent& s, int length);
  void LeaveTestResults(ScriptedStudent& s);

  QTemporaryDir dir;
  Seams seams;
  platform::ScriptedRandom random;
  double clock = 36000;
};

}  // namespace kwtest
