// Problem type 30, percent reductions: tennis rackets and balls are on sale, both reduced by the
// same percentage. Three of five facts are given (the original and reduced prices of each, the
// percentage) and one missing price is asked for.
//
// Every price is kept in whole cents: the facts are whole multiples of the drawn base prices, and
// the wrong answer built from the percentage is cut to the cent with integer division. Computed
// in binary floating point, that cut lands a cent low when the exact product is a whole number of
// cents, and two amounts exactly 5 cents apart would sometimes count as closer than 5 cents.
#include "problems/word/VNK30.h"

#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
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

std::string CentsPriceText(long cents) {
  const long dollars = cents / 100;
  return "$" + (dollars > 0 ? std::to_string(dollars) : std::string()) + "." + platform::FormatZeros(cents % 100, 2);
}

namespace vnk30 {
namespace {

using display::ExpPrintParagraph;

// The fixed words of each fact's statement, before a blank and the fact's text.
const std::array<const char*, 6> kStatementWords = {
    "",
    "The original price of the\rtennis rackets is",
    "The reduced price of the\rtennis rackets is",
    "The prices are reduced by",
    "The original price of the\rtennis balls is",
    "The reduced price of the\rtennis balls is",
};

constexpr int kPercentFact = 3;

class Vnk30 final : public shell::IndexAnswerFrame {
 public:
  Vnk30() : IndexAnswerFrame(30) {}

 protected:
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  bool Given(int fact) const { return given[1] == fact || given[2] == fact || given[3] == fact; }
  // "S" when an original price is asked, "R" for a reduced one.
  std::string AskedLetter() const { return asked == 1 || asked == 4 ? "S" : "R"; }

  std::array<long, 6> cents{};            // price facts 1, 2, 4, 5
  std::array<std::string, 6> factText{};  // price texts and the percentage text
  std::array<std::string, 6> statement{};
  std::array<int, 4> given{};  // g1, g2, g3
  int asked = 1;
  std::string question;
};

void Vnk30::TypeSetUp() {
  explanation = {.lines = 53};
  display::gWrapWidth = 36;
  shell::SetAnswerBoxFontSize(0);
}

void Vnk30::NewProblem() {
  for (;;) {
    const long racket = Draw(399) + 101;
    const int k = Draw(10) + 1;
    const long ball = Draw(16) + 5;
    const int variant = Draw(3) + 1;
    keyIndex = platform::Rnd() < 0.2 ? 5 : 1;

    // Original and reduced multipliers, and the percentage, by the variant.
    long original = 15, reduced = 10;
    int percent = 33;
    std::string percentText = "33 & 1/3 %";
    if (variant == 1) {
      original = 20;
      reduced = 20 - k;
      percent = 5 * k;
      percentText = display::NumToText(percent) + "%";
    } else if (variant == 3) {
      reduced = 5;
      percent = 66;
      percentText = "66 & 2/3 %";
    }
    cents = {0, original * racket, reduced * racket, 0, original * ball, reduced * ball};
    for (size_t n = 1; n <= 5; ++n) {
      factText[n] = n == kPercentFact ? percentText : CentsPriceText(cents[n]);
      statement[n] = std::string(kStatementWords[n]) + " " + factText[n];
    }

    // Two of facts 1..3 and a ball price, or two of facts 3..5 and a racket price.
    const std::vector<int> two = shell::DrawPermutation(3, 2);
    given = {0, two[1], two[2], Draw(2) + 1};
    if (Draw(2) == 0) {
      given[3] += 3;
    } else {
      given[1] += 2;
      given[2] += 2;
    }
    std::array<int, 2> missing{};
    size_t m = 0;
    for (int n = 1; n <= 5; ++n)
      if (!Given(n)) missing[m++] = n;
    asked = missing[static_cast<size_t>(Draw(2))];
    if (asked == kPercentFact) continue;

    const std::string& s = statement[static_cast<size_t>(asked)];
    const int is = platform::InStr(15, s, " is");
    question = "What is the" + platform::Mid(s, 4, is - 4) + "?";

    const long x = cents[static_cast<size_t>(asked)];
    const std::array<long, 6> candidate = {0,          x,        (15 - k) * racket, x * percent / (100 - percent),
                                           7 * racket, 12 * ball};
    bool near = false;
    for (size_t i = 1; i <= 4; ++i)
      for (size_t j = i + 1; j <= 5; ++j) near = near || std::labs(candidate[i] - candidate[j]) < 5;
    if (near) continue;

    for (size_t i = 1; i <= 5; ++i) choiceText[i] = CentsPriceText(candidate[i]);
    if (keyIndex == 5) std::swap(choiceText[1], choiceText[5]);
    break;
  }
  rowValue = 18;
  answerLayout = {.row1 = 17.5, .width = 19, .height = 45, .gap = 22};
}

void Vnk30::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintLine("Tennis rackets and balls are on sale.");
  display::PrintLine("Both are reduced by the same percentage.");
  const std::array<double, 4> row = {0, 6, 8.5, 11};
  for (size_t g = 1; g <= 3; ++g) {
    display::SetTextPos(row[g], 1);
    display::PrintLine(statement[static_cast<size_t>(given[g])] + ".");
    display::PrintLine();
  }
  display::PrintLine(question);
}

void Vnk30::Explain() {
  display::ExpSetTextPos(1, 1);
  for (const char* line : {"For this explanation let", "", "R = Reduced price,", "S = Original (starting) price, and",
                           "P = Percentage reduced.", "",
                           "In general R = S - SP/100.  (We divide by 100 since P is expressed as a percent.)", "",
                           "If S is unknown, solve the above", "equation for S:  S = R/(1-P/100).", "",
                           "If P is not given, use the formula"})
    ExpPrintParagraph(line);
  ExpPrintParagraph("P = 100" + kDot +
                    "(S - R)/S.  Since P is the same for both rackets and balls, you can use the S and R of the "
                    "rackets or the S and R of the balls and still get a correct value for P.");
  for (const char* line : {"", "Do not confuse the S and R for balls", "with the S and R for rackets.", "",
                           "Work through the problem like this:", "", "You were asked:"})
    ExpPrintParagraph(line);
  ExpPrintParagraph(question);
  BlankLine();
  ExpPrintParagraph("So you are looking for " + AskedLetter() + ".");
  BlankLine();
  ExpPrintParagraph("Were you given P?");
  if (Given(kPercentFact)) {
    BlankLine();
    ExpPrintParagraph("Yes.");
    BlankLine();
    ExpPrintParagraph("P = " + factText[kPercentFact] + ".");
  } else {
    // Without the percentage, one kind has both its prices given; the third given fact is a
    // single price of the other kind, which may well be a racket price.
    const bool rackets = Given(1) && Given(2);
    const std::string& s = factText[rackets ? 1 : 4];
    const std::string& r = factText[rackets ? 2 : 5];
    ExpPrintParagraph(std::string("No.  But S and R of ") + (rackets ? "rackets" : "balls"));
    ExpPrintParagraph("were given:");
    BlankLine();
    ExpPrintParagraph("S = " + s);
    BlankLine();
    ExpPrintParagraph("R = " + r + ".  So");
    BlankLine();
    ExpPrintParagraph("P = (100%)(" + s + "-" + r + ")/" + s);
    BlankLine();
    ExpPrintParagraph("  = " + factText[kPercentFact] + ".");
  }
  for (const char* line :
       {"", "Using the equations above, continue", "to use the given information to find",
        "variables that are not given.", "",
        "When all needed variables are known, you can use the equations to find the right answer.", ""})
    ExpPrintParagraph(line);
  ExpPrintParagraph("The final answer is " + AskedLetter() + " = " + factText[static_cast<size_t>(asked)] + ".");
}

}  // namespace
}  // namespace vnk30

void GenerateProblemType30(int problemType) { vnk30::Vnk30().Run(problemType); }

}  // namespace problems
