/*
 * Holds the bodies of the test modules. In TypeSetUp each one sets the frame's explanation window,
 * wrap width and answer layout. In Generate or NewProblem it fills the frame's problem fields from
 * values the test chose, and it prints a fixed question and explanation through the display
 * functions. The Open modules call the test's hooks, when set, after their own defaults, so a hook
 * can override any field those defaults gave. NoModule takes the place of a type that has no
 * module.
 */
#include "TestModules.h"

#include "display/Engine.h"
#include "platform/Program.h"
#include "platform/Random.h"
#include "shell/Contract.h"
#include "shell/Cycle.h"
#include "shell/ServedType.h"

#include <cmath>

namespace kwtest {

namespace {

// A key word as the test modules take it: "E", "ALL", "NONE", else the box order.
shell::LetterAnswerFrame::KeyWord KeyWordOf(const std::string& word) {
  using KeyWord = shell::LetterAnswerFrame::KeyWord;
  // Any other word, " " (module B's default) included, means the key follows the box order.
  if (word == "E") return KeyWord::NoneOfTheAbove;
  if (word == "ALL") return KeyWord::AllFiveInOrder;
  if (word == "NONE") return KeyWord::ModulesOwnBoxes;
  return KeyWord::FollowBoxOrder;
}

}  // namespace

// Their types are checked against the type table when compiling, here rather than in the header
// that many tests include, so that a new row does not recompile them.
IndexTestModule::IndexTestModule() : IndexAnswerFrame(2) {}
// Type 5 is served in generation A and type 11 in generation B.
LetterTestModuleA::LetterTestModuleA() : ProbedLetterModule(5, Generation::A) {}
LetterTestModuleB::LetterTestModuleB() : ProbedLetterModule(11, Generation::B) {}

void IndexTestModule::TypeSetUp() {
  explanation = {};
  display::gWrapWidth = 37;
  answerLayout = {};
}

void IndexTestModule::NewProblem() {
  ++problemsGenerated;
  const float r = platform::Rnd();
  // One draw gives a key of 1..5: floor(r * 5) + 1, so r = 0.5 (DrawFor(2, 5)) gives 3.
  keyIndex = static_cast<int>(std::floor(r * 5)) + 1;
  for (int i = 1; i <= 4; ++i) choiceText[static_cast<size_t>(i)] = std::to_string(10 * i);
  choiceText[5] = "None";
  // This is copied on each problem, so a test may change shuffleChoicesToUse between problems.
  shuffleChoices = shuffleChoicesToUse;
  rowValue = 12;
}

void IndexTestModule::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichText("Which box holds choice " + std::to_string(keyIndex) + "?");
}

void IndexTestModule::Explain() {
  display::ExpSetTextPos(2, 1);
  for (size_t k = 0; k < explanationLines.size(); ++k) {
    display::ExpPrintRichText(explanationLines[k]);
    // The student must proceed between lines but not after the last; the two default lines need
    // one click.
    if (k + 1 < explanationLines.size()) shell::WaitForProceed();
  }
}

void LetterTestModuleA::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 20};
  display::gWrapWidth = 37;
  answerLayout = {};
}

void LetterTestModuleA::Generate() {
  DrawNumbers(2, 9);
  // V is overwritten after the draw, so the boxes hold the test's values.
  V = values;
  keyIndex = keyToUse;
  separationStep = stepToUse;
  textChoices = false;
  rowValue = 10;
}

void LetterTestModuleA::PoseQuestion() {
  // The key word is set again before every pose, so a retry keeps box E's value.
  keyWord = KeyWordOf(keyWordToUse);
  display::SetTextPos(4, 1);
  display::PrintRichText("How many of the following are greater than 2?");
}

void LetterTestModuleA::Explain() {
  display::ExpSetTextPos(2, 1);
  display::ExpPrintRichText("Count them.");
}

void LetterTestModuleB::TypeSetUp() {
  explanation = {};
  display::gWrapWidth = 37;
  answerLayout = {.row1 = 17.5, .width = 19, .gap = 15};
}

void LetterTestModuleB::Generate() {
  DrawNumbers(5, 9);
  V = values;
  keyIndex = keyToUse;
  keyWord = KeyWordOf(keyWordToUse);
  separationStep = stepToUse;
  textChoices = false;
  rowValue = 10;
}

void LetterTestModuleB::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichText("What comes next: 3, 6, 9, ...?");
}

void LetterTestModuleB::Explain() {
  display::ExpSetTextPos(2, 1);
  display::ExpPrintRichText("Add 3 each time.");
}

void OpenLetterModule::TypeSetUp() {
  explanation = {};
  display::gWrapWidth = 37;
  answerLayout = {.row1 = 17.5, .width = 19, .gap = 15};
  rowValue = 10;
  // The hook runs last, so it can replace the layout or rowValue set above.
  if (setUp) setUp(*this);
}

void OpenLetterModule::Generate() {
  ++generated;
  if (generate) generate(*this);
}

void OpenLetterModule::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichText("Which box is right?");
  if (pose) pose(*this);
}

void OpenLetterModule::PrintChoiceBox(int box, int slot) {
  // A set printBox replaces the frame's printing for every box; FramePrintChoiceBox gives it back
  // where wanted.
  if (printBox)
    printBox(*this, box, slot);
  else
    LetterAnswerFrame::PrintChoiceBox(box, slot);
}

void OpenLetterModule::Explain() {
  display::ExpSetTextPos(2, 1);
  display::ExpPrintRichText("Because.");
  if (explain) explain(*this);
}

void OpenIndexModule::TypeSetUp() {
  explanation = {};
  display::gWrapWidth = 36;
  answerLayout = {};
  rowValue = 11;
  if (setUp) setUp(*this);
}

void OpenIndexModule::NewProblem() {
  ++problemsGenerated;
  // Defaults come before the hook, so newProblem sees choices "10".."50" and key 1 and may change
  // them.
  for (size_t i = 1; i <= 5; ++i) choiceText[i] = std::to_string(10 * i);
  keyIndex = 1;
  if (newProblem) newProblem(*this);
}

void OpenIndexModule::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichText("Where is the dog now?");
  if (pose) pose(*this);
}

void OpenIndexModule::Explain() {
  display::ExpSetTextPos(2, 1);
  display::ExpPrintRichText("Step by step.");
  if (explain) explain(*this);
}

void OpenIndexModule::ClearProblemState() {
  if (clearProblemState) clearProblemState(*this);
}

void NoModule(int type) {
  platform::MsgBox("Problem type " + std::to_string(type) + " has no module here.");
  // In a test run this takes the next result slot: with a count of 3, entry 4 gets an empty
  // answer, "-" as the correct answer and this type; at() throws past the arrays' end.
  if (shell::TestRunning()) {
    ++shell::gTestResultCount;
    const auto n = static_cast<size_t>(shell::gTestResultCount);
    shell::gTestAnswers.at(n) = "";
    shell::gTestCorrectAnswers.at(n) = "-";
    shell::gTestProblemTypes.at(n) = type;
    shell::gFeedbackChoice = shell::Option::Record;
    return;
  }
  // Outside a test the student goes back to the practice menu.
  shell::gFeedbackChoice = shell::Option::PracticeMenu;
}

}  // namespace kwtest
