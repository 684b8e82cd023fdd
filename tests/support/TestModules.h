#pragma once
// Problem modules that exist only for the tests: each follows the contract in one frame
// variant, with plain numbers the tests choose, so the problem cycle is tested apart from what
// any real module draws.
#include "shell/Contract.h"
#include "shell/Frames.h"

#include <functional>
#include <string>
#include <vector>

namespace kwtest {

// Index-answer module for type 2 (box numbers): choices "10", "20", "30", "40" and key 1..5
// taken from one draw; boxes 1..4 shuffled unless told otherwise.
class IndexTestModule : public shell::IndexAnswerFrame {
 public:
  IndexTestModule();  // type 2, checked against the type table in TestModules.cpp
  using IndexAnswerFrame::Run;
  // Runs for the type it was made for, as the dispatcher hands it.
  void Run() { IndexAnswerFrame::Run(TypeServed()); }
  bool shuffleChoicesToUse = true;
  int problemsGenerated = 0;
  std::vector<std::string> explanationLines = {"First part of the explanation.", "Second part."};

  // The state of the last problem, for the tests to compare with what the boxes showed.
  const std::array<int, 6>& BoxOrder() const { return boxOrder; }
  int KeyIndex() const { return keyIndex; }

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void Explain() override;
};

// A letter-answer module whose state the tests can read and whose draws they can call.
class ProbedLetterModule : public shell::LetterAnswerFrame {
 public:
  using shell::LetterAnswerFrame::DrawDistinctNumbers;
  using shell::LetterAnswerFrame::DrawNumbers;
  using shell::LetterAnswerFrame::LetterAnswerFrame;
  using shell::LetterAnswerFrame::Run;
  // Runs for the type it was made for, as the dispatcher hands it.
  void Run() { LetterAnswerFrame::Run(TypeServed()); }
  const std::array<double, 6>& Values() const { return V; }
  const std::array<int, 6>& BoxOrder() const { return boxOrder; }
  const std::string& KeyLetter() const { return keyLetter; }
  const std::array<double, 11>& Draws() const { return R; }
  const std::array<int, 4>& Coins() const { return coins; }
  const std::array<int, 11>& Permutation() const { return P; }
};

// Letter-answer module for type 5 in generation A: by default values 0..4 in fixed boxes, key
// word "ALL".
class LetterTestModuleA : public ProbedLetterModule {
 public:
  LetterTestModuleA();
  int keyToUse = 3;
  std::string keyWordToUse = "ALL";
  double stepToUse = 1;
  std::array<double, 6> values{0, 0, 1, 2, 3, 4};

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
};

// Letter-answer module for type 11 in generation B: five drawn values, separation step 7.
class LetterTestModuleB : public ProbedLetterModule {
 public:
  LetterTestModuleB();
  std::string keyWordToUse = " ";
  double stepToUse = 7;
  std::array<double, 6> values{0, 12, 12, 30, 40, 50};
  int keyToUse = 1;

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
};

// A letter-answer module of any version and type whose every frame value a test sets: setUp runs
// in TypeSetUp, generate in Generate, pose after the question line, printBox (when set) instead
// of the frame's box printing, explain as the explanation.
class OpenLetterModule : public shell::LetterAnswerFrame {
 public:
  OpenLetterModule(Generation generation, int type)
      : LetterAnswerFrame(shell::ServedType<kAnswerBy>::Checked(type), generation), generation_(generation) {}
  using LetterAnswerFrame::Run;
  // Runs for the type it was made for, as the dispatcher hands it.
  void Run() { LetterAnswerFrame::Run(TypeServed()); }
  using LetterAnswerFrame::answerLayout;
  using LetterAnswerFrame::boxCount;
  using LetterAnswerFrame::boxOrder;
  using LetterAnswerFrame::choiceText;
  using LetterAnswerFrame::coins;
  using LetterAnswerFrame::DrawDistinctNumbers;
  using LetterAnswerFrame::DrawNumbers;
  using LetterAnswerFrame::fixedBoxOrder;
  using LetterAnswerFrame::InitAnswerChoices;
  using LetterAnswerFrame::initEachProblem;
  using LetterAnswerFrame::KeepValuesIn;
  using LetterAnswerFrame::keyIndex;
  using LetterAnswerFrame::keyLetter;
  using LetterAnswerFrame::keyWord;
  using LetterAnswerFrame::letteredYOffset;
  using LetterAnswerFrame::noneYOffset;
  using LetterAnswerFrame::P;
  using LetterAnswerFrame::R;
  using LetterAnswerFrame::redrawOnRefusal;
  using LetterAnswerFrame::rowValue;
  using LetterAnswerFrame::separationStep;
  using LetterAnswerFrame::text;
  using LetterAnswerFrame::textChoices;
  using LetterAnswerFrame::V;
  using LetterAnswerFrame::waitRow;
  std::function<void(OpenLetterModule&)> setUp, generate, pose, explain;
  std::function<void(OpenLetterModule&, int box, int slot)> printBox;
  int generated = 0;
  Generation generation() const { return generation_; }
  // The frame's own printing of a box, for a printBox that keeps it for some boxes.
  void FramePrintChoiceBox(int box, int slot) { LetterAnswerFrame::PrintChoiceBox(box, slot); }

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void PrintChoiceBox(int box, int slot) override;
  void Explain() override;

 private:
  Generation generation_;
};

// An index-answer module whose frame values a test sets: setUp runs in TypeSetUp (type 14),
// newProblem in NewProblem after five choices "10".."50" and key 1 are set, pose after the
// question line, explain as the explanation, clearProblemState where the frame clears the
// module's working values.
class OpenIndexModule : public shell::IndexAnswerFrame {
 public:
  explicit OpenIndexModule(int type = 14) : IndexAnswerFrame(shell::ServedType<kAnswerBy>::Checked(type)) {}
  using IndexAnswerFrame::Run;
  // Runs for the type it was made for, as the dispatcher hands it.
  void Run() { IndexAnswerFrame::Run(TypeServed()); }
  using IndexAnswerFrame::answerLayout;
  using IndexAnswerFrame::boxOrder;
  using IndexAnswerFrame::choiceText;
  using IndexAnswerFrame::keyIndex;
  using IndexAnswerFrame::offsetCarriesToNextBox;
  using IndexAnswerFrame::ownBoxOrder;
  using IndexAnswerFrame::raiseTestListIndex;
  using IndexAnswerFrame::shuffleChoices;
  std::function<void(OpenIndexModule&)> setUp, newProblem, pose, explain, clearProblemState;
  int problemsGenerated = 0;

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void Explain() override;
  void ClearProblemState() override;
};

// A type that runs no module: a message, then in a test a wrong answer is recorded, so that the
// drivers' handling of a module that poses nothing can be seen.
void NoModule(int type);

}  // namespace kwtest
