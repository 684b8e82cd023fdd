// Problem type 4: the equation C=K(F-G)/L, solved for one letter. The symbolic variant offers four
// formulas; the numeric variant gives four values and offers four numbers. The explanation is two
// stored pictures.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <string>

namespace problems {

namespace vnk04 {
namespace {

// The letters of the equation, in the order the module numbers them.
constexpr std::array<const char*, 6> kLetters = {"", "C", "K", "L", "F", "G"};

// Formulas for K, L, F and G: the right one, three wrong ones, and the wrong one that takes the
// right one's place when none of the boxes may be right. For F the data's "CLK+G" would repeat
// choice 4; "CK/L+G" is wrong and differs from the others.
struct Formulas {
  std::array<const char*, 5> choice;  // entries 1..4
  const char* replacement;
};
constexpr std::array<Formulas, 6> kFormulas = {{
    {{"", "", "", "", ""}, ""},
    {{"", "", "", "", ""}, ""},
    {{"", "CL/(F-G)", "CL/(G-F)", "CL(F-G)", "CK/(F-G)"}, "CL(F+G)"},
    {{"", "K(F-G)/C", "K(F-G)C", "K(G-F)C", "K(G-F)/C"}, "K(F+G)/C"},
    {{"", "CL/K+G", "CL/K-G", "CK/L-G", "CLK+G"}, "CK/L+G"},
    {{"", "F-CL/K", "F+CL/K", "F+CLK", "F-CLK"}, "F+CK/L"},
}};

class Vnk04 final : public shell::LetterAnswerFrame {
 public:
  Vnk04() : LetterAnswerFrame(4, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  // Numbers in the plain form, at most four decimals.
  std::string NumberText(double x) const override { return platform::Format(display::RoundTo4(x)); }

 private:
  int variant = 1;  // 1 symbolic, 2 numeric
  int asked = 1;
  std::array<double, 6> value{};  // C, K, L, F, G in entries 1..5
};

void Vnk04::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 23};
  display::gWrapWidth = 37;
  answerLayout = {.width = 17};
}

void Vnk04::Generate() {
  DrawNumbers(1, 9);
  if (R[1] == 0) keyWord = KeyWord::NoneOfTheAbove;
  keyIndex = 1;
  textChoices = true;
  separationStep = 1;
  DrawDistinctNumbers(1, 2);
  variant = static_cast<int>(R[1]);
  for (size_t i = 1; i <= 5; ++i) text[i] = kLetters[i];
  rowValue = 13;

  if (variant == 1) {
    DrawDistinctNumbers(1, 4);
    asked = static_cast<int>(R[1]) + 1;
    const Formulas& f = kFormulas[static_cast<size_t>(asked)];
    for (size_t i = 1; i <= 4; ++i) choiceText[i] = f.choice[i];
    if (keyWord == KeyWord::NoneOfTheAbove) choiceText[1] = f.replacement;
    return;
  }

  textChoices = false;
  DrawDistinctNumbers(1, 5);
  asked = static_cast<int>(R[1]);
  DrawDistinctNumbers(4, 6);
  const double L = R[1], F = R[2], G = R[3], K = R[4] * L, C = K * (F - G) / L;
  value = {0, C, K, L, F, G};
  const std::array<std::array<double, 3>, 6> wrong = {{
      {0, 0, 0},
      {C * L * L, K * (G + F) / L, C * L},
      {1 / K, K / L, C * L / (G + F)},
      {1 / L, L * C * C, K * (F + G) / C},
      {F - 2 * G, C * K / L + G, C * K * L + F},
      {F + C * L / K, F - C * L, F - C * K / L},
  }};
  V[1] = value[static_cast<size_t>(asked)];
  for (size_t i = 2; i <= 4; ++i) V[i] = wrong[static_cast<size_t>(asked)][i - 2];
}

void Vnk04::PoseQuestion() {
  const std::string letter = kLetters[static_cast<size_t>(asked)];
  display::SetTextPos(4, 1);
  display::PrintLine("You are given the equation  C=K(F-G)/L.");
  display::PrintLine("");
  if (variant == 1) {
    display::PrintRichTextNarrow("Express " + letter + " in terms of the other variables.");
  } else {
    display::PrintLine("The following values are given:");
    display::AdvanceLines();
    for (size_t i = 1; i <= 5; ++i)
      if (static_cast<int>(i) != asked)
        display::PrintText(std::string(kLetters[i]) + "=" + platform::Format(value[i]) + "  ");
    display::AdvanceLines();
    display::AdvanceLines();
    display::PrintLine("Find the value of " + letter + ".");
  }
  display::PrintLine("");
}

void Vnk04::Explain() {
  // What stored page 12 shows, a line of it at a time.
  ShowStoredExplanation(3, 12,
                        {
                            {14, "Consider the equation: C = K(F - G)/L"},
                            {68, "Then:"},
                            {99, "K = CL/(F - G)"},
                            {147, "L = K(F - G)/C"},
                            {200, "F = (CL/K) + G"},
                            {252, "G = F - CL/K"},
                            {305, "Let's say we want to find"},
                            {337, "the value of F, and we are given:"},
                            {369, "C = 9, K = 3, G = 4, and L = 8,"},
                            {400, "Then: F = (CL/K) + G"},
                            {452, "= ((9*8)/3) + 4"},
                            {506, "= 28"},
                        });
}

}  // namespace
}  // namespace vnk04

void GenerateProblemType04(int problemType) { vnk04::Vnk04().Run(problemType); }

}  // namespace problems
