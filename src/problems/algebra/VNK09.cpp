// Problem type 9, determining a function: the domain -3..3 and the list of values of an
// absolute-value, linear, quadratic or reciprocal function; four formulas to choose from. The
// explanation is two stored pictures.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Surface.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

namespace problems {

namespace vnk09 {
namespace {

using platform::Str;

// A whole number's last character: its digit when it has one.
std::string DigitText(int v) {
  const std::string s = Str(v);
  return s.substr(s.size() - 1);
}

// A fraction's text: the numerator in the signed form, "/" and the denominator unless it is 1.
std::string FractionText(int num, int den) { return Str(num) + (den == 1 ? "" : "/" + DigitText(den)); }

// The shift as a term after X: "", "+2" or "-3".
std::string ShiftText(int w) {
  if (w == 0) return "";
  return w > 0 ? "+" + DigitText(w) : platform::Format(w);
}

class Vnk09 final : public shell::LetterAnswerFrame {
 public:
  Vnk09() : LetterAnswerFrame(9, Generation::A) { initEachProblem = false; }

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  std::string BoxText(int slot) const override {
    return display::ExpandExponentCodes(choiceText[static_cast<size_t>(slot)]);
  }

 private:
  // The values and the choices of each kind of function, from the draws c[1..5] and w; the
  // choices start at draw 1 + s (s is 1 when none of them is right).
  void AbsoluteValueFunction(std::array<int, 6>& c, int w, size_t s);
  void LinearFunction(const std::array<int, 6>& c, int w, size_t s);
  void QuadraticFunction(const std::array<int, 6>& c, int w, size_t s);
  void ReciprocalFunction(const std::array<int, 6>& c, int w, size_t s, std::array<bool, 8>& listed);
  void ListDomainAndRange(const std::array<bool, 8>& listed);

  std::array<std::string, 8> rangeTexts{};  // entry i for x = i - 4
  std::array<std::string, 6> questionLines{};
};

void Vnk09::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 95};
  answerLayout = {.width = 19};
}

void Vnk09::Generate() {
  shell::SetAnswerBoxFontSize(0);
  DrawDistinctNumbers(1, 6);
  const size_t s = R[1] == 6 ? 1 : 0;
  keyWord = s == 1 ? KeyWord::NoneOfTheAbove : KeyWord::FollowBoxOrder;
  keyIndex = s == 1 ? 5 : 1;

  std::array<int, 6> c{};
  int w = 0, form = 0;
  do {
    DrawDistinctNumbers(6, 9);
    for (size_t i = 1; i <= 5; ++i) c[i] = static_cast<int>(R[i]);
    w = static_cast<int>(R[6]) - 5;
    DrawDistinctNumbers(1, 4);
    form = static_cast<int>(R[1]);
  } while (form == 1 && w == 0);

  // Every x of -3..3 is listed, but for the reciprocal the one where it has no value.
  std::array<bool, 8> listed{};
  listed.fill(true);
  if (form == 1)
    AbsoluteValueFunction(c, w, s);
  else if (form == 2)
    LinearFunction(c, w, s);
  else if (form == 3)
    QuadraticFunction(c, w, s);
  else
    ReciprocalFunction(c, w, s, listed);
  ListDomainAndRange(listed);
  textChoices = true;
  rowValue = 16;
}

// Y = (w/c)|X|, each ratio reduced.
void Vnk09::AbsoluteValueFunction(std::array<int, 6>& c, int w, size_t s) {
  std::array<int, 6> p{};
  for (size_t k = 1; k <= 5; ++k) {
    p[k] = w;
    ReduceByFactors(p[k], c[k], 4);
  }
  for (size_t i = 1; i <= 7; ++i) {
    int num = std::abs(static_cast<int>(i) - 4) * p[1], den = c[1];
    ReduceByFactors(num, den, 4);
    rangeTexts[i] = num == 0 ? " 0" : FractionText(num, den);
  }
  for (size_t k = 1; k <= 4; ++k) {
    const int pk = p[k + s], ck = c[k + s];
    const std::string N = pk == 1 ? "" : pk == -1 ? "-" : pk > 0 ? DigitText(pk) : platform::Format(pk);
    const std::string D = ck == 1 ? "" : "/" + DigitText(ck);
    choiceText[k] = "Y=" + N + kBar + "X" + kBar + D;
  }
}

// Y = cX + w.
void Vnk09::LinearFunction(const std::array<int, 6>& c, int w, size_t s) {
  for (size_t i = 1; i <= 7; ++i) {
    const int y = c[1] * (static_cast<int>(i) - 4) + w;
    rangeTexts[i] = (y < 0 ? " " : "") + Str(y);
  }
  for (size_t k = 1; k <= 4; ++k) {
    const int ck = c[k + s];
    choiceText[k] = "Y=" + (ck == 1 ? std::string() : DigitText(ck)) + "X" + ShiftText(w);
  }
}

// Y = qX^2 + wX + c, with q drawn 1 or 2 for each of the five.
void Vnk09::QuadraticFunction(const std::array<int, 6>& c, int w, size_t s) {
  std::array<int, 6> q{};
  for (size_t k = 1; k <= 5; ++k) {
    DrawDistinctNumbers(1, 2);
    q[k] = static_cast<int>(R[1]);
  }
  for (size_t i = 1; i <= 7; ++i) {
    const int x = static_cast<int>(i) - 4;
    const int y = q[1] * x * x + w * x + c[1];
    rangeTexts[i] = (y < 0 ? " " : "") + Str(y);
  }
  const std::string L = w == 0    ? ""
                        : w == 1  ? "+X"
                        : w == -1 ? "-X"
                        : w > 1   ? "+" + DigitText(w) + "X"
                                  : platform::Format(w) + "X";
  for (size_t k = 1; k <= 4; ++k) {
    const std::string Q = (q[k + s] == 1 ? std::string() : DigitText(q[k + s])) + "(X" + kSquare + ")";
    choiceText[k] = "Y=" + Q + L + "+" + DigitText(c[k + s]);
  }
}

// Y = c/(X + w): the x where X + w is 0 has no value and is not listed.
void Vnk09::ReciprocalFunction(const std::array<int, 6>& c, int w, size_t s, std::array<bool, 8>& listed) {
  for (size_t i = 1; i <= 7; ++i) {
    const int x = static_cast<int>(i) - 4;
    listed[i] = x != -w;
    if (!listed[i]) continue;
    int num = c[1], den = x + w;
    ReduceByFactors(num, den, 7);
    if (den < 0) {
      num = -num;
      den = -den;
    }
    rangeTexts[i] = FractionText(num, den);
  }
  for (size_t k = 1; k <= 4; ++k) {
    const std::string digit = DigitText(c[k + s]);
    choiceText[k] = w == 0 ? "Y=" + digit + "/X" : "Y=" + digit + "/(X" + ShiftText(w) + ")";
  }
}

// The question: the listed x of -3..3 and their values, each domain entry right-aligned above its
// value.
void Vnk09::ListDomainAndRange(const std::array<bool, 8>& listed) {
  std::string domain = "(", range = "(";
  bool first = true;
  for (size_t i = 1; i <= 7; ++i) {
    if (!listed[i]) continue;
    const std::string separator = first ? "" : ",";
    first = false;
    const auto width = std::max<size_t>(rangeTexts[i].size(), 2);
    const std::string x = Str(static_cast<int>(i) - 4);
    range += separator + std::string(width - rangeTexts[i].size(), ' ') + rangeTexts[i];
    domain += separator + std::string(width - x.size(), ' ') + x;
  }
  questionLines = {"",
                   "The domain of a function is:",
                   domain + ")." + "\r",
                   "The range is:",
                   range + ")." + "\r",
                   "What is the function?"};
}

void Vnk09::PoseQuestion() {
  display::SetTextPos(4, 1);
  for (size_t i = 1; i <= 5; ++i) {
    display::PrintLine(questionLines[i]);
    if (i % 2 == 1) display::PrintLine("");
  }
  display::PrintLine("");
}

void Vnk09::Explain() {
  // What stored page 28 shows, a line of it at a time.
  ShowStoredExplanation(4, 28,
                        {
                            {15, "To solve the previous problem, find the function which,"},
                            {45, "when you plug in each X value, produces the correct Y"},
                            {75, "value."},
                            {124, "The set of values that X can have is called the domain."},
                            {173, "The set of values that Y can have is called the range."},
                            {248, "Example # 1"},
                            {291, "Consider the function:"},
                            {327, "Y = |X|/3"},
                            {393, "Suppose the domain is:"},
                            {430, "( -3, -2, -1, 0, 1, 2, 3 )"},
                            {473, "Then the range is:"},
                            {509, "( 1, 2/3, 1/3, 0, 1/3, 2/3, 1 )"},
                            {613, "Example # 2"},
                            {656, "Consider the function:"},
                            {694, "Y = 3X - 7"},
                            {736, "Suppose the domain is:"},
                            {773, "( -3, -2, -1, 0, 1, 2, 3 )"},
                            {816, "Then the range is:"},
                            {853, "( -16, -13, -10, -7, -4, -1, 2 )"},
                            {936, "Example # 3"},
                            {979, "Consider the function:"},
                            {1015, "Y = 2(X^2) + 2X - 6"},
                            {1061, "Suppose the domain is:"},
                            {1098, "( -3, -2, -1, 0, 1, 2, 3 )"},
                            {1141, "Then the range is:"},
                            {1178, "( 6, -2, -6, -6, -2, 6, 18 )"},
                            {1261, "Example # 4"},
                            {1304, "Consider the function:"},
                            {1340, "Y = 9/(X - 2)"},
                            {1400, "Suppose the domain is:"},
                            {1437, "( -3, -2, -1, 0, 1, 3 )"},
                            {1480, "Then the range is:"},
                            {1516, "( -9/5, -9/4, -3, -9/2, -9, 9 )"},
                            {1620, "Example # 5"},
                            {1663, "Consider the function:"},
                            {1699, "Y = -(X^2) - 3X - 7"},
                            {1745, "Suppose the domain is:"},
                            {1782, "( -3, -2, -1, 0, 1, 2, 3 )"},
                            {1825, "Then the range is:"},
                            {1862, "( -7, -5, -5, -7, -11, -17, -25 )"},
                            {1945, "Example # 6"},
                            {1988, "Consider the function:"},
                            {2024, "Y = 6/(X + 1)"},
                            {2084, "Suppose the domain is:"},
                            {2121, "( -3, -2, 0, 1, 2, 3 )"},
                            {2164, "Then the range is:"},
                            {2200, "( -3, -6, 6, 3, 2, 3/2 )"},
                        });
}

}  // namespace
}  // namespace vnk09

void GenerateProblemType09(int problemType) { vnk09::Vnk09().Run(problemType); }

}  // namespace problems
