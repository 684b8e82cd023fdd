// Problem type 28, people at a party: men, women and children, two comparisons ("times as many"
// or "more than"), three of four facts given and the fourth asked. The explanation adds the
// known numbers up, or sets up the equation in W or C and solves it.
#include "problems/word/VNK28.h"

#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "problems/ProblemsState.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>

namespace problems {

namespace vnk28 {
namespace {

using platform::Format;
using platform::Str;

// Derived counts of one party. menFact and womenFact pick text entries 3 and 5, the "times as
// many" sentences, and move to 4 and 6 when that comparison is "more than", so FactLine prints the
// matching sentence.
struct Counts {
  int W = 0, M = 0, N = 0;
  size_t menFact = 3, womenFact = 5;  // text-table entries of the two comparisons
};

// Each form builds W from C, then M from W, and N is the sum C + W + M folded into one formula.
// Example for form 2 with kM 3, kW 2 and C 4: W = 6, M = 9, and N = 3·4 + 3 + 2·2 = 19, which
// equals 4 + 6 + 9. Any form other than 1..3 takes the default, with women by times and men by
// more.
Counts CountsOf(const Party& p) {
  Counts c;
  switch (p.form) {
    case 1:
      c.W = p.kW * p.C;
      c.M = p.kM * c.W;
      c.N = p.C * (1 + p.kW + p.kM * p.kW);
      break;
    case 2:
      c.W = p.kW + p.C;
      c.M = p.kM + c.W;
      c.N = 3 * p.C + p.kM + 2 * p.kW;
      c.menFact = 4;
      c.womenFact = 6;
      break;
    case 3:
      c.W = p.kW + p.C;
      c.M = p.kM * c.W;
      c.N = p.C * (2 + p.kM) + p.kM * p.kW + p.kW;
      c.womenFact = 6;
      break;
    default:
      c.W = p.kW * p.C;
      c.M = p.kM + c.W;
      c.N = p.C * (1 + 2 * p.kW) + p.kM;
      c.menFact = 4;
      break;
  }
  return c;
}

// Maps the asked code to its quantity: 1 gives people, 2 men and 3 women, and any other code gives
// the children.
int AskedValue(const Party& p, const Counts& c) {
  switch (p.asked) {
    case 1: return c.N;
    case 2: return c.M;
    case 3: return c.W;
    default: return p.C;
  }
}

class Vnk28 final : public shell::LetterAnswerFrame {
 public:
  Vnk28() : LetterAnswerFrame(28, Generation::B) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;
  // The values themselves, plain: every one is a whole number.
  std::string NumberText(double value) const override { return Format(value); }

 private:
  std::string FactLine(int fact) const;
  void StoreDerivation();

  Party party;
  Counts counts;
  int noneDraw = 0;
  // Number of derivation lines held in text. Explain resets it to 0 before each derivation.
  int lineCount = 0;
};

void Vnk28::TypeSetUp() {
  explanation = {.lines = 24};
  display::gWrapWidth = 37;
  answerLayout = {};
  waitRow = 18;
  initEachProblem = false;  // it runs after the first four draws
  KeepValuesIn(gProblemsState.vnk28);
}

void Vnk28::Generate() {
  DrawNumbers(5, 5);
  party.kM = static_cast<int>(R[1]) + 2;
  party.kW = static_cast<int>(R[2]) + 2;
  DrawDistinctNumbers(6);
  // C combines the first two entries of the six-item distinct draw, each read before the next
  // draw.
  party.C = 5 * (P[1] - 1) + P[2] + 1;
  DrawDistinctNumbers(4);
  party.form = P[1];
  // The correct value sits in slot 1 because PartyChoiceValues puts the asked quantity first.
  keyIndex = 1;
  DrawDistinctNumbers(4);
  party.asked = P[1];
  InitAnswerChoices();
  separationStep = 4;
  textChoices = false;
  DrawNumbers(5, 9);
  noneDraw = static_cast<int>(R[1]);

  text[1] = "There are";
  text[2] = " people at the party.";
  text[3] = " times as many men as women.";
  text[4] = " more men than women.";
  text[5] = " times as many women as children.";
  text[6] = " more women than children.";
  text[7] = " children at the party.";
  counts = CountsOf(party);
  // Entry 0 is unused. Each word has a blank at both ends, and PoseQuestion collapses the double
  // blank that follows "How many ".
  static const std::array<const char*, 5> kAskedWord = {"", " people ", " men ", " women ", " children "};
  text[8] = kAskedWord[static_cast<size_t>(party.asked)];
  const std::array<double, 6> values = PartyChoiceValues(party);
  for (size_t i = 1; i <= 4; ++i) V[i] = values[i];
  // When noneDraw is 0, the key becomes "none of the above", although the four slots still hold
  // the drawn values.
  if (noneDraw == 0) keyWord = KeyWord::NoneOfTheAbove;
}

// Fact numbers follow the asked codes: 1 is the total, 2 the men comparison, 3 the women
// comparison and 4 the children. Skipping the fact equal to party.asked therefore leaves out
// exactly the asked quantity.
std::string Vnk28::FactLine(int fact) const {
  switch (fact) {
    case 1: return text[1] + Str(counts.N) + text[2];
    case 2: return text[1] + Str(party.kM) + text[counts.menFact];
    case 3: return text[1] + Str(party.kW) + text[counts.womenFact];
    default: return text[1] + Str(party.C) + text[7];
  }
}

void Vnk28::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("The guests at a party consist of a number of men, women, and children.");
  display::PrintLine();
  for (int fact = 1; fact <= 4; ++fact)
    if (fact != party.asked) display::PrintRichTextNarrow(FactLine(fact));
  display::PrintLine();
  display::PrintRichTextNarrow(platform::Replace("How many " + text[8] + "are at the party?", "  ", " "));
}

// Writes the derivation into text[1..lineCount] and overwrites the fact sentences, so it must run
// only after Explain has printed the facts and reset lineCount. Case 3 uses menTimes, which is
// true for forms 1 and 3 where M = kM·W, to write N = W + kM W + C. The other forms get N = W +
// (kM + W) + C.
void Vnk28::StoreDerivation() {
  const Party& p = party;
  const bool menTimes = p.form == 1 || p.form == 3;
  // Pre-increment puts the first stored line in text[1].
  auto store = [this](const std::string& line) { text[static_cast<size_t>(++lineCount)] = line; };
  switch (p.asked) {
    case 1:
      store("There are" + Str(counts.W) + " women and" + Str(counts.M) + " men.");
      store("Adding up the number of men, women and children at the party, there are");
      store(Str(counts.N) + " people at the party.");
      break;
    case 2:
      store("There are" + Str(counts.W) + " women.");
      store("Adding up the number of women and children at the party, then subtracting");
      store("from the total number of people at the party, there are" + Str(counts.M) + " men.");
      break;
    case 3: {
      const std::string X3 = menTimes ? Str(p.kM) + "W." : Str(p.kM) + " + W.";
      const std::string X4 = menTimes ? "W +" + Str(p.kM) + "W" : "W + (" + Str(p.kM) + " + W )";
      store("");
      store("Let W = number of women.");
      store("The number of men is" + X3);
      store("The total number of people is:" + Str(counts.N) + " = " + X4 + " +" + Str(p.C));
      store("Solving for W, there are" + Str(counts.W) + " women.");
      break;
    }
    // When children are asked, every form writes W and M in terms of C. In form 1 with kM 3 and kW
    // 2, women are 2C, men 6C, and the total is (2 + 6 + 1)C.
    default: {
      const std::string kM = Str(p.kM), kW = Str(p.kW);
      std::string Y3, Y4, Y5;
      switch (p.form) {
        case 1:
          Y3 = kW + "C.";
          Y4 = Str(p.kM * p.kW) + "C.";
          Y5 = "(" + kW + " +" + Str(p.kM * p.kW) + " + 1 )C.";
          break;
        case 2:
          Y3 = kW + " + C.";
          Y4 = kM + " +" + kW + " + C.";
          Y5 = "(" + kW + " + C ) + (" + kM + " +" + kW + " + C ) + C.";
          break;
        case 3:
          Y3 = kW + " + C.";
          Y4 = kM + " (" + kW + " + C ).";
          Y5 = "(" + kW + " + C ) +" + kM + " (" + kW + " + C ) + C.";
          break;
        default:
          Y3 = kW + "C.";
          Y4 = kM + " +" + kW + "C.";
          Y5 = kW + "C + (" + kM + " +" + kW + "C ) + C.";
          break;
      }
      store("");
      store("Let C = number of children.");
      store("The number of women is" + Y3);
      store("The number of men is" + Y4);
      store("The total number of people is:" + Str(counts.N) + " = " + Y5);
      store("Solving for C, there are" + Str(p.C) + " children.");
      break;
    }
  }
}

void Vnk28::Explain() {
  display::ExpSetTextPos(1, 1);
  display::ExpPrintLine("It is given that:");
  BlankLine();
  for (int fact = 1; fact <= 4; ++fact)
    if (fact != party.asked) display::ExpPrintLine(FactLine(fact));
  // text[1] is cleared only after the facts are printed, because FactLine starts every fact with
  // it.
  lineCount = 0;
  text[1] = "";
  BlankLine();
  display::ExpPrintLine("Therefore:");
  BlankLine();
  StoreDerivation();
  for (int i = 1; i <= lineCount; ++i) display::ExpPrintLine(text[static_cast<size_t>(i)]);
}

}  // namespace
}  // namespace vnk28

// Example: an asked value of 4 gives 4, 14, 6 and 54. fabs keeps the third choice from going
// negative when the value is below 10. Entries 0 and 5 stay 0.
std::array<double, 6> PartyChoiceValues(const Party& p) {
  const double v = vnk28::AskedValue(p, vnk28::CountsOf(p));
  return {0, v, v + 10, std::fabs(v - 10), v + 50, 0};
}

void GenerateProblemType28(int problemType) { vnk28::Vnk28().Run(problemType); }

}  // namespace problems
