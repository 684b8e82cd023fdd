// Problem type 35, absolute-value distances: a man moves X miles and would end m miles from home
// after a further move of a multiple of X toward home, so X solves |d - kX| = m. The student
// picks the pair of values; the explanation is a stored picture under a stored heading.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <string>
#include <utility>

namespace problems {

namespace vnk35 {
namespace {

using platform::Format;
using platform::Str;

// v/k in lowest terms, as the choice shows it: " 19/3", or " 3" when k divides v.
std::string OverK(int v, int k) {
  int den = k;
  ReduceByFactors(v, den, 5);
  return Str(v) + (den != 1 ? "/" + Format(den) : "");
}

class Vnk35 final : public shell::LetterAnswerFrame {
 public:
  Vnk35() : LetterAnswerFrame(35, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  std::array<std::string, 6> lines;
};

void Vnk35::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 23};
  answerLayout = {.width = 19};
  letteredYOffset = 0;
  noneYOffset = 0;
  waitRow = 17;
  redrawOnRefusal = true;
}

void Vnk35::Generate() {
  DrawDistinctNumbers(1, 6);
  const int shift = R[1] == 6 ? 1 : 0;
  keyIndex = shift == 1 ? 5 : 1;
  if (shift == 1) keyWord = KeyWord::NoneOfTheAbove;
  DrawDistinctNumbers(1, 5);
  const int k = static_cast<int>(R[1]) + 1;
  DrawDistinctNumbers(2, 9);
  const int m = static_cast<int>(R[1]);
  const int d = static_cast<int>(R[2]) + 9;

  std::array<std::pair<int, int>, 6> pairs{};
  pairs[1] = {d + m, d - m};
  for (bool truePair = true; truePair;) {
    DrawDistinctNumbers(8, 19);
    truePair = false;
    for (size_t i = 2; i <= 5; ++i) {
      pairs[i] = {static_cast<int>(R[i - 1]) + 8, static_cast<int>(R[i + 3]) + 8};
      const auto [u, v] = pairs[i];
      // The true pair in either order.
      if (u + v == 2 * d && u * v == d * d - m * m) truePair = true;
    }
  }
  textChoices = true;
  for (size_t i = 1; i <= 4; ++i) {
    const auto [u, v] = pairs[i + static_cast<size_t>(shift)];
    choiceText[i] = OverK(u, k) + " or" + OverK(v, k);
  }

  DrawNumbers(2, 2);
  const bool original = R[1] == 0;
  const bool away = R[2] == 1;
  const int shown = original ? k : away ? k + 1 : k - 1;
  const std::string position = original ? "original" : "current";
  lines = {"A man begins" + Str(d) + " miles from his home.",
           "He then moves a distance of X miles " + kReturn + (away ? "away from" : "toward") + " home." + kReturn,
           (original ? "If he had gone a distance of" : "If he now moves a distance of") + Str(shown) + " times X",
           "miles from his " + position + " position toward",
           "home, he would be" + Str(m) + (m == 1 ? " mile" : " miles") + " from home.",
           "What is the distance X?"};
}

void Vnk35::PoseQuestion() {
  display::SetTextPos(4, 1);
  for (const std::string& line : lines) display::PrintRichText(line);
}

void Vnk35::Explain() {
  // What stored page 29 shows, a line of it at a time.
  ShowStoredExplanation(4, 29,
                        {
                            {15, "In the previous problem, we can find X by solving the"},
                            {45, "equation:"},
                            {92, "|C - AX| = B"},
                            {141, "where:"},
                            {183, "C = the original distance between the man and his home."},
                            {229, "A = the multiple of X that the man moved from the"},
                            {259, "original position."},
                            {305, "B = the final distance between the man and his home."},
                            {357, "Note that AX can be a distance that can place the man"},
                            {387, "past his home. Then C - AX is negative, and its absolute"},
                            {417, "value is still his distance from home."},
                            {469, "So the equation has two cases:"},
                            {508, "C - AX = B or C - AX = -B"},
                            {549, "and each case gives one value of X."},
                        });
}

}  // namespace
}  // namespace vnk35

void GenerateProblemType35(int problemType) { vnk35::Vnk35().Run(problemType); }

}  // namespace problems
