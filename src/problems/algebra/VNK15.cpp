// Problem type 15, comparisons of functions: two of eight functions built from x^2 - x and x,
// one of four domains, and which of Q1 > Q2, Q1 < Q2, Q1 = Q2 holds there, if any. The key
// comes from a table of the true relations; the explanation is fixed.
#include "problems/algebra/VNK15.h"

#include "problems/Entries.h"

#include "display/Engine.h"
#include "display/frmVNK.h"
#include "platform/Surface.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <algorithm>
#include <array>
#include <string>

namespace problems {

namespace vnk15 {
namespace {

// The relation codes of the 28 pairs (1,2), (1,3) .. (7,8) of functions, by domain.
const std::array<const char*, 5> kComparisonKeys = {"", "1212222212222111112222322223", "3442244442244344114411311113",
                                                    "3221121221121311211121121211", "3111111111111321212121111221"};

// The number 1..28 of the pair of two different functions a and b, whichever comes first.
int PairNumber(int a, int b) {
  const int m = std::min(a, b), M = std::max(a, b);
  int p = M - m;
  for (int i = 1; i < m; ++i) p += 8 - i;
  return p;
}

// A pair's code is about its lower-numbered function as Q1: greater and less change places when
// Q1 is the higher one.
int CodeForQ1(int code, int q1, int q2) { return q1 > q2 && (code == 1 || code == 2) ? 3 - code : code; }

const std::array<const char*, 5> kDomainText = {"", "(0,1)", "(1,2)", "-1/2", "-3/2"};

class Vnk15 final : public shell::LetterAnswerFrame {
 public:
  Vnk15() : LetterAnswerFrame(15, Generation::Type15) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  int q1 = 0, q2 = 0, domain = 0;
};

void Vnk15::TypeSetUp() {
  explanation = {.layout = ExplanationWindow::HeadedScrolling, .lines = 24};
  display::gWrapWidth = 37;
  answerLayout = {.arrangement = BoxArrangement::OneColumn, .row1 = 15, .col1 = 3, .width = 35, .gap = 15};
  boxCount = 4;
  textChoices = true;
}

void Vnk15::Generate() {
  // ComparisonFunctionTable, in the text table.
  text[1] = kBar + "x" + kSquare + "-x" + kBar;
  text[2] = "(x" + kSquare + "-x)";
  text[3] = "1/" + kBar + "x" + kSquare + "-x" + kBar;
  text[4] = "1/(x" + kSquare + "-x)";
  text[5] = kBar + "x" + kBar;
  text[6] = "x";
  text[7] = "1/" + kBar + "x" + kBar;
  text[8] = "1/x";
  DrawDistinctNumbers(2, 8);
  q1 = static_cast<int>(R[1]);
  q2 = static_cast<int>(R[2]);
  text[9] = text[static_cast<size_t>(q1)];
  text[10] = text[static_cast<size_t>(q2)];
  DrawDistinctNumbers(2, 4);
  domain = static_cast<int>(R[1]);
  for (size_t d = 1; d <= 4; ++d) text[d] = kDomainText[d];
  const std::string prefix = domain <= 2 ? "For all x in " : "For x=";
  const std::string& where = text[static_cast<size_t>(domain)];
  choiceText[1] = prefix + where + ", Q1>Q2";
  choiceText[2] = prefix + where + ", Q1<Q2";
  choiceText[3] = prefix + where + ", Q1=Q2";
  choiceText[4] = "None of the above.";
  keyIndex = ComparisonKey(q1, q2, domain);
}

void Vnk15::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichText(display::ExpandExponentCodes("Let Q1 be the function " + text[9] + "."));
  display::PrintLine("");
  display::PrintRichText(display::ExpandExponentCodes("Let Q2 be the function " + text[10] + "."));
  display::PrintLine("");
  display::PrintRichTextNarrow("Which of the following statements is correct?");
}

void Vnk15::Explain() {
  ShowStoredHeading(2);
  display::ExpSetTextPos(2, 1);
  text[1] = "You may need to graph the functions to see the exact situation.";
  text[2] = "Let Q1=x" + kSquare + "-x and Q2=x.  " + "Q1<0 in (0,1) and Q1>=0 elsewhere.  " +
            "Q2>0 for x>0 and Q2<0 for x<0.  " + "Q1<Q2 in (0,2) and Q1>Q2 elsewhere.";
  text[3] = "Let Q1=" + kBar + "x" + kSquare + "-x" + kBar + " and Q2=1/x.  " +
            "Q1>=0 everywhere.  Q2>0 for x>0 and Q2<0 for x<0.  " +
            "Q1<Q2 in (0,1.466) and Q1>=Q2 elsewhere (other than x=0).";
  text[4] = "Let Q1=1/" + kBar + "x" + kSquare + "-x" + kBar + " and Q2=1/" + kBar + "x" + kBar + ".  " +
            "Q1>0 and Q2>0 for all values of x for which they are defined.  " +
            "Q1>Q2 in (0,2) and Q1<=Q2 elsewhere (where both are defined).";
  for (size_t i = 1; i <= 4; ++i) {
    display::ExpPrintRichText(display::ExpandExponentCodes(text[i]));
    BlankLine();
  }
}

}  // namespace
}  // namespace vnk15

int ComparisonKey(int q1, int q2, int domain) {
  const int code = vnk15::kComparisonKeys[static_cast<size_t>(domain)][vnk15::PairNumber(q1, q2) - 1] - '0';
  return vnk15::CodeForQ1(code, q1, q2);
}

void GenerateProblemType15(int problemType) { vnk15::Vnk15().Run(problemType); }

}  // namespace problems
