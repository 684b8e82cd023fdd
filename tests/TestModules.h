#pragma once
// Problem modules that exist only for the tests: each follows the contract in one frame
// variant, with plain numbers, so the problem cycle can be tested before the real modules.
#include "shell/Frames.h"

#include <string>
#include <vector>

namespace kwtest {

// Index-answer module for type 2 (box numbers): choices "10", "20", "30", "40" and key 1..5
// taken from one draw; choice mode 2 (boxes 1..4 shuffled).
class IndexTestModule : public shell::IndexAnswerFrame {
 public:
  int choiceModeToUse = 2;
  int problemsGenerated = 0;
  std::vector<std::string> explanationLines = {"First part of the explanation.", "Second part."};

 protected:
  bool TypeSetUp(int type) override;
  void NewProblem() override;
  void PoseQuestion() override;
  void Explain() override;
};

// Letter-answer module for type 5 in generation A: values 0..4 in fixed boxes, key word "ALL".
class LetterTestModuleA : public shell::LetterAnswerFrame {
 public:
  LetterTestModuleA() : LetterAnswerFrame(Generation::A) {}
  int keyToUse = 3;
  std::string keyWordToUse = "ALL";

 protected:
  bool TypeSetUp(int type) override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
};

// Letter-answer module for type 11 in generation B: five drawn values, separation step 7.
class LetterTestModuleB : public shell::LetterAnswerFrame {
 public:
  LetterTestModuleB() : LetterAnswerFrame(Generation::B) {}
  std::string keyWordToUse = " ";
  double stepToUse = 7;
  std::array<double, 6> values{0, 12, 12, 30, 40, 50};

 protected:
  bool TypeSetUp(int type) override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
};

}  // namespace kwtest
