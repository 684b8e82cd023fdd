#pragma once
// What the problem-module tests share: a loaded problem form with the contract reset and the
// draws scripted, text helpers for transcripts, and a quick answerer for invariant sweeps.
#include "TestSupport.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace kwtest {

// The problem form as a driver leaves it before a module call, in practice; the draws come from
// random until a test installs another source.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Seams seams;
  platform::ScriptedRandom random;
};

// A transcript's lines, and its text with line breaks read as blanks (so that sentences can be
// found whatever the wrapping).
std::vector<std::string> Lines(const std::string& transcript);
std::string Joined(const std::string& transcript);

// Answers many problems quickly: a zero-interval timer that, as soon as an answer is awaited,
// asks which box to click and clicks it, and when the verdict dialog is open, asks which option
// to pick given the verdict ("" when hidden). No tick delay, so thousands of problems run in
// seconds.
class QuickAnswerer : public QObject {
 public:
  explicit QuickAnswerer(std::function<int()> box, std::function<int(const std::string& verdict)> option = {});
  ~QuickAnswerer() override;

 private:
  void Tick();
  std::function<int()> box_;
  std::function<int(const std::string&)> option_;
  QTimer timer_;
};

}  // namespace kwtest
