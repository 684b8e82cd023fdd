// Problem type 5, arithmetic comparisons: how many of five listed numbers are greater than a
// given percent or fraction. The boxes read 0 to 4; the explanation is two stored pictures.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>

namespace problems {

namespace vnk05 {
namespace {

using platform::Str;

// A listed number as Str writes it, rounded to millionths (half up) with the product in single
// precision. Str would switch to an exponent form below .0001, where the list keeps its plain
// digits (".000004").
std::string ListedNumberText(float value) {
  const float scaled = value * 1000000;
  const auto millionths = static_cast<long long>(std::floor(static_cast<double>(scaled) + 0.5));
  if (millionths == 0) return " 0";
  std::string fraction = platform::FormatZeros(millionths % 1000000, 6);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const std::string whole = millionths >= 1000000 ? std::to_string(millionths / 1000000) : "";
  return " " + whole + (fraction.empty() ? "" : "." + fraction);
}

class Vnk05 final : public shell::LetterAnswerFrame {
 public:
  Vnk05() : LetterAnswerFrame(5, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  std::string comparisonText;
  // The listed numbers in printed order, single precision like everything they come from.
  std::array<float, 6> L{};
};

void Vnk05::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 20};
  display::gWrapWidth = 37;
  answerLayout = {};
}

void Vnk05::Generate() {
  DrawDistinctNumbers(2, 9);
  const auto d1 = static_cast<float>(R[1]);
  const auto d2 = static_cast<float>(R[2]);
  DrawDistinctNumbers(1, 3);
  const int form = static_cast<int>(R[1]);
  DrawDistinctNumbers(1, 5);
  keyIndex = static_cast<int>(R[1]);
  textChoices = false;
  for (size_t i = 1; i <= 5; ++i) V[i] = static_cast<double>(i) - 1;
  // A form draw of 3 starts the whole problem over.
  if (form == 3) return DrawAgain();

  const float n = 10 * d1 + d2;
  float x = 0;
  std::array<float, 6> S{}, G{};
  if (form == 1) {
    DrawDistinctNumbers(1, 3);
    switch (static_cast<int>(R[1])) {
      case 1:
        comparisonText = "." + display::NumToText(n) + "%";
        x = n / 100 / 100;
        break;
      case 2:
        comparisonText = Str(d1 + d2 / 10) + "%";
        x = n / 100 / 10;
        break;
      default:
        comparisonText = Str(n) + "%";
        x = n / 100;
        break;
    }
    S = {0, x / 10, x / 100, x / 1000, x / 10000, x / 2};
    G = {0, x * 10, x * 100, x * 1000, x * 10000, x * 2};
  } else {
    DrawDistinctNumbers(1, 2);
    if (R[1] == 1) {
      comparisonText = Str(n) + "/10";
      x = n / 10;
    } else {
      comparisonText = Str(n) + "/100";
      x = n / 10 / 10;
    }
    S = {0, x * 3 / 4, x * 4 / 5, x * 5 / 6, x * 6 / 7, x / 2};
    G = {0, x * 4 / 3, x * 5 / 4, x * 6 / 5, x * 7 / 6, x * 2};
  }

  // The smaller numbers are always S[1]..S[k]; only their places are random.
  const size_t k = static_cast<size_t>(6 - keyIndex);
  std::array<size_t, 6> pos{};
  DrawDistinctNumbers(5, 5);
  for (size_t i = 1; i <= 5; ++i) pos[i] = static_cast<size_t>(R[i]);
  DrawDistinctNumbers(static_cast<int>(k), static_cast<int>(k));
  for (size_t i = 1; i <= k; ++i) L[pos[i]] = S[static_cast<size_t>(R[i])];
  if (k < 5) {
    DrawDistinctNumbers(5, 5);
    for (size_t i = k + 1; i <= 5; ++i) L[pos[i]] = G[static_cast<size_t>(R[i])];
  }
  keyWord = KeyWord::AllFiveInOrder;
  rowValue = 10;
}

void Vnk05::PoseQuestion() {
  // After an answer the frame's key word follows the box order, so every showing sets it again.
  keyWord = KeyWord::AllFiveInOrder;
  display::SetTextPos(4.5, 1);
  display::PrintRichTextNarrow("How many of the following are greater");
  display::PrintLine(platform::Replace("than " + comparisonText + "?", "  ", " "));
  display::AdvanceLines();
  for (size_t i = 1; i <= 5; ++i) display::PrintLine(ListedNumberText(L[i]));
}

void Vnk05::Explain() {
  // What stored page 5 shows, a line of it at a time.
  ShowStoredExplanation(4, 5,
                        {
                            {15, "Several important arithmetic facts are illustrated by the"},
                            {45, "following equations:"},
                            {94, ".35% = .0035"},
                            {136, "3.5% = .035"},
                            {178, "35% = 0.35"},
                            {222, "(36/100)^.5 = 6/10 = 0.6"},
                            {292, "(36/10000)^.5 = 6/100 = 0.06"},
                            {370, "Note: (36/100)^.5 means the square root of (36/100)."},
                        });
}

}  // namespace
}  // namespace vnk05

void GenerateProblemType05(int problemType) { vnk05::Vnk05().Run(problemType); }

}  // namespace problems
