// Problem type 14, addition and subtraction in words: a dog runs three or four times north or
// south (or east or west) of where he slept; where is he now? The explanation keeps a signed
// column of the moves, one move per "Click to Proceed", and adds it up.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Palette.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <array>
#include <cstdlib>
#include <string>
#include <utility>

namespace problems {

namespace vnk14 {
namespace {

using display::ExpPrintLine;
using display::ExpPrintParagraph;
using display::ExpSetTextPos;
using display::NumToText;

// Actions 1..10, then the ordinals of the moves (11..14).
const std::array<const char*, 15> kWords = {"",        "rests",     "jumps up", "listens", "sits down",
                                            "drools",  "scratches", "digs",     "sniffs",  "barks",
                                            "sneezes", "First",     "Second",   "Third",   "Fourth"};

// A value of the explanation's column: "+" before a positive one.
std::string Signed(int v) { return (v > 0 ? "+" : "") + NumToText(v); }

class Vnk14 final : public shell::IndexAnswerFrame {
 public:
  Vnk14() : IndexAnswerFrame(14) {}

 protected:
  void Start() override;
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void PrintChoice(int box, int choice) override;
  void Explain() override;

 private:
  // The direction word of a signed value: the negative word for 0 too.
  const std::string& Direction(int v) const { return v > 0 ? positive : negative; }

  std::array<std::string, 15> words{};
  std::string negative, positive, unit;
  int moves = 3;
  std::array<int, 5> action{};  // moves 1..4: word numbers
  std::array<int, 5> distance{};
  std::array<int, 5> sign{};
  int position = 0;  // where the dog ends, the right answer
};

void Vnk14::Start() { std::copy(kWords.begin(), kWords.end(), words.begin()); }

void Vnk14::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::Page, .lines = 30};
  display::gWrapWidth = 37;
}

void Vnk14::NewProblem() {
  negative = "south";
  positive = "north";
  if (platform::Rnd() < 0.5) {
    negative = "west";
    positive = "east";
  }
  moves = Draw(2) + 3;
  unit = platform::Rnd() < 0.5 ? "meters" : "feet";
  const std::vector<int> actions = shell::DrawPermutation(10, 4);
  for (size_t i = 1; i <= 4; ++i) action[i] = actions[i];
  keyIndex = platform::Rnd() < 0.2 ? 5 : 1;
  for (size_t i = 1; i <= static_cast<size_t>(moves); ++i) {
    distance[i] = Draw(19) + 2;
    sign[i] = 2 * Draw(2) - 1;
  }

  // Candidates: the sum, the sums with alternate moves turned round, and the sum reversed; with
  // "None of the above" right the last move is counted twice or reversed instead.
  int alternate = 0;
  position = 0;
  for (int i = 1; i <= moves; ++i) {
    const int t = sign[static_cast<size_t>(i)] * distance[static_cast<size_t>(i)];
    position += t;
    alternate += i % 2 == 1 ? -t : t;
  }
  const int last = sign[static_cast<size_t>(moves)] * distance[static_cast<size_t>(moves)];
  std::array<int, 6> c = {0,
                          position,
                          alternate,
                          -alternate,
                          keyIndex == 1 ? -position : -position - last,
                          keyIndex == 1 ? 0 : position + last};
  // A repeat is replaced by a number from -24 to 25, and the comparing starts over.
  for (size_t a = 1; a <= 4; ++a) {
    for (size_t b = a + 1; b <= 5; ++b) {
      if (c[b] == c[a]) {
        c[b] = Draw(50) - 24;
        a = 0;
        break;
      }
    }
  }
  for (size_t i = 1; i <= 5; ++i) {
    const int m = std::abs(c[i]);
    const std::string u = m == 1 ? (unit == "feet" ? "foot" : "meter") : unit;
    choiceText[i] = NumToText(m) + " " + u + " " + Direction(c[i]) + " of where he started\r";
  }
  if (keyIndex == 5) std::swap(choiceText[1], choiceText[5]);
  rowValue = 11;
  answerLayout = {.arrangement = BoxArrangement::OneColumn,
                  .row1 = 12.5,
                  .width = 32.7,
                  .height = 45,
                  .gap = 20,
                  .fontName = "TNR",
                  .fontSize = 18,
                  .yOffset = -3};
  offsetCarriesToNextBox = true;
}

void Vnk14::PoseQuestion() {
  display::AdvanceLines();
  display::PrintLine("A dog is sleeping in a field.");
  for (size_t i = 1; i <= static_cast<size_t>(moves); ++i)
    display::PrintRichText("He " + words[static_cast<size_t>(action[i])] + " then runs " + NumToText(distance[i]) +
                           " " + unit + " " + Direction(sign[i]) + ".");
  display::AdvanceLines();
  display::PrintRichText("Where is the dog now?");
}

void Vnk14::PrintChoice(int box, int choice) {
  display::vqPrintExponentExpression(
      box, display::ExpandExponentCodes(WithoutBreak(choiceText[static_cast<size_t>(choice)])), 14);
}

void Vnk14::Explain() {
  ExpSetTextPos(2, 1);
  ExpPrintParagraph("Moving " + positive + " and " + negative + " is similar to moving on a number line.  Let " +
                    positive + " be positive and " + negative + " be negative.");
  BlankLine();
  ExpPrintParagraph("Keep track of the dog as follows:");
  for (int i = 1; i <= moves; ++i) {
    const auto m = static_cast<size_t>(i);
    // One line at row 8 tells the move at hand, over the one before.
    display::ExpClearLine(8);
    ExpSetTextPos(8, 1);
    ExpPrintParagraph(NumToText(i) + ") He moves " + NumToText(distance[m]) + " " + unit + " " + Direction(sign[m]) +
                      ":");
    ExpSetTextPos(i + 9, 1);
    ExpPrintLine(words[m + 10] + " movement:");
    ExpSetTextPos(i + 9, 19);
    ExpPrintLine(Signed(sign[m] * distance[m]));
    shell::WaitForProceed();
  }
  display::ExpDrawBar(moves + 10, 19, 21, platform::kBlack, 2);
  ExpSetTextPos(moves + 11, 19);
  ExpPrintLine(position == 0 ? " 0" : Signed(position));
  BlankLine();
  ExpPrintParagraph("So the dog's final position is");
  ExpPrintParagraph(WithoutBreak(choiceText[static_cast<size_t>(keyIndex)]) + ".");
}

}  // namespace
}  // namespace vnk14

void GenerateProblemType14(int problemType) { vnk14::Vnk14().Run(problemType); }

}  // namespace problems
