// Problem type 23, area and perimeter: a parallelogram, a triangle or a rectangle with its area
// and one more fact; the student picks the asked dimension. The explanation turns the two facts
// into a quadratic and factors it.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <string>

namespace problems {

namespace vnk23 {
namespace {

using platform::Format;
using platform::Str;

// The letter that stands for a dimension in the explanation: "B", "A", "W" or "L".
std::string Initial(const std::string& word) { return platform::UCase(word.substr(0, 1)); }

// Draws six distinct numbers: two become the shape's dimensions d1 < d2 and four feed the decoy
// choices. The question gives the area and either a relation between the dimensions or the
// perimeter, and asks for one dimension.
class Vnk23 final : public shell::LetterAnswerFrame {
 public:
  Vnk23() : LetterAnswerFrame(23, Generation::A) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  // Shape 3 is a rectangle given by its perimeter; shapes 0 to 2 are given by a relation.
  bool Perimeter() const { return shape == 3; }
  std::string FormatPolynomial(int c2, int c1, int c0) const;

  // x[1] to x[4] feed the decoy choices, and x[5] and x[6] the dimensions.
  std::array<int, 7> x{};
  int shape = 0, relation = 0;
  int d1 = 0, d2 = 0;
  int asked = 2;
  double area = 0;
  std::string shapeWord, word1, word2, subject, fact;
};

void Vnk23::TypeSetUp() {
  explanation = {.lines = 22, .headingLines = 0};
  display::gWrapWidth = 38;
  answerLayout = {};
  letteredYOffset = 0;
  waitRow = 16;
  redrawOnRefusal = true;
}

void Vnk23::Generate() {
  DrawDistinctNumbers(6, 10);
  for (size_t i = 1; i <= 6; ++i) x[i] = static_cast<int>(R[i]) + 1;
  DrawNumbers(2, 4);
  shape = static_cast<int>(R[1]);
  relation = static_cast<int>(R[2]);

  // A triangle's stated area is half the product, but Explain still works with the whole product
  // d1·d2 and shows the /2 in its area formula.
  area = static_cast<double>(x[5]) * x[6];
  if (shape == 1) {
    shapeWord = "triangle";
    area /= 2;
  } else {
    shapeWord = shape == 0 ? "parallelogram" : "rectangle";
  }
  if (shape >= 2) {
    word1 = "width";
    word2 = "length";
  } else {
    word1 = "base";
    word2 = "altitude";
  }
  // The smaller dimension is always d1 and word1 names it; a rectangle's width is the smaller.
  if (x[5] > x[6]) {
    std::swap(x[5], x[6]);
  } else if (shape < 2) {
    // When the draw already had x[5] as the smaller, a parallelogram or triangle names its
    // altitude as word1, so either the base or the altitude can be the smaller dimension.
    std::swap(word1, word2);
  }
  d1 = x[5];
  d2 = x[6];

  if (Perimeter()) {
    subject.clear();
    // With d1 3 and d2 7 the fact gives the perimeter as 2·(3 + 7) = 20.
    fact = "perimeter is" + Str(2 * (d1 + d2)) + ".";
  } else {
    std::string base;
    int delta = 0;
    // clang-format off
    switch (relation) {
      // delta is the subject less the named multiple of the other dimension. Relation 2 with d1 3
      // and d2 7 gives 7 − 6 = 1, "the length is 1 more than twice the width"; relation 0 gives 3
      // − 7, "4 less than the length". Only relations 2 and 3 can give 0, and their base starts
      // with a space, so the sentence still reads apart.
      case 0: subject = word1; base = "the " + word2; delta = d1 - d2; break;
      case 1: subject = word2; base = "the " + word1; delta = d2 - d1; break;
      case 2: subject = word2; base = " twice the " + word1; delta = d2 - 2 * d1; break;
      default: subject = word2; base = " three times the " + word1; delta = d2 - 3 * d1; break;
    }
    // clang-format on
    if (delta > 0)
      fact = Str(delta) + " more than " + base;
    else if (delta < 0)
      fact = Str(-delta) + " less than " + base;
    else
      fact = base;
    fact += ".";
  }

  DrawNumbers(1, 9);
  // Integer division pairs the draws: 1 and 2 give key 1, 7 and 8 give key 4, and a draw of 0
  // gives key 0, in which case no slot receives the answer.
  keyIndex = static_cast<int>(R[1] + 1) / 2;
  DrawNumbers(1, 2);
  // asked 2 asks for word1's dimension d1, and asked 3 for word2's d2.
  asked = static_cast<int>(R[1]) + 2;

  textChoices = false;
  separationStep = 0;  // the four values never repeat
  V.fill(0);
  for (size_t i = 1; i <= 4; ++i) V[i] = x[i];
  // Outside the perimeter case, slot 4 shows the dimension that was not asked, a decoy taken from
  // the shape itself, unless the key lands there.
  if (!Perimeter()) V[4] = asked == 2 ? d2 : d1;
  if (keyIndex >= 1) V[static_cast<size_t>(keyIndex)] = asked == 2 ? d1 : d2;
}

void Vnk23::PoseQuestion() {
  const std::string given = Perimeter() ? "the " + fact : "the " + subject + " is" + fact;
  const std::array<std::string, 4> lines = {
      "You are given a " + shapeWord + ".",
      "The area is" + Str(area) + ".",
      "You are also given that " + given,
      "What is the " + (asked == 2 ? word1 : word2) + "?\r",
  };
  display::SetTextPos(4, 1);
  for (const std::string& line : lines) {
    display::PrintRichTextNarrow(platform::Replace(line, "  ", " "));
    display::PrintLine("");
  }
}

// c2 L^2 + c1 L + c0 in letter L of the smaller dimension, without blanks; the square is the
// superscript code for 2.
std::string Vnk23::FormatPolynomial(int c2, int c1, int c0) const {
  const std::string letter = Initial(word1);
  const std::array<std::pair<int, std::string>, 3> terms = {std::pair{c2, letter + platform::Chr(145)},
                                                            std::pair{c1, letter}, std::pair{c0, std::string()}};
  std::string polynomial;
  for (const auto& [c, part] : terms) AppendTerm(polynomial, c, part);
  return polynomial;
}

void Vnk23::Explain() {
  const std::string L1 = Initial(word1);
  const std::string L2 = Initial(word2);
  // The other fact is written L2 = k·L1 + c. k is −1 for the perimeter, 1 for relations 0 and 1,
  // and 2 or 3 for those multiples; c is then d1 + d2 or d2 − k·d1.
  const int k = Perimeter() ? -1 : relation <= 1 ? 1 : relation;
  const int c = Perimeter() ? d1 + d2 : d2 - k * d1;
  const int product = d1 * d2;
  const std::string linear = FormatPolynomial(0, k, c);

  std::string prefix = "  ";
  // Relation 0 gives the smaller dimension in terms of the larger, so its prefix restates that
  // form before solving for L2.
  if (Perimeter())
    prefix = "have 2L + 2W =" + Str(2 * (d1 + d2)) + ", so ";
  else if (relation == 0)
    prefix = L1 + " = " + L2 + " - " + Format(d2 - d1) + ", or ";

  // Example with d1 3, d2 7 and relation 2: the linear form is 2W+1, the quadratic 2W²+W−21 = 0,
  // and it factors as (W−3)(2W+7). This works because (L1 − d1)(k·L1 + d2) expands to k·L1² + c·L1
  // − d1·d2.
  const std::array<std::string, 10> lines = {
      "Let " + L1 + " = " + word1 + ", and let " + L2 + " = " + word2 + ".  ",
      "The area of a " + shapeWord + " is " + L2 + L1 + (shape == 1 ? "/2." : "."),
      "So from area = " + Format(area) + " we get " + L2 + L1 + " = " + Str(product) + ".  ",
      Perimeter() ? "The perimeter formula is P = 2L + 2W, so we" : "The other statement, as a formula, is",
      prefix + L2 + " = " + linear + ".  ",
      "Substitute this into the area formula",
      "to get (" + linear + ")" + L1 + " = " + Str(product) + ".  ",
      "Rearrange to get " + FormatPolynomial(k, c, -product) + " = 0.",
      "Factoring, we have (" + FormatPolynomial(0, 1, -d1) + ")(" + FormatPolynomial(0, k, d2) + ") = 0.  ",
      "Solving we get " + L1 + " = " + Str(d1) + ", and " + L2 + " = " + linear + " = " + Str(d2) + ".",
  };
  display::ExpSetTextPos(2, 1);
  // Rows are placed 50 units apart, starting at 25.
  for (size_t i = 0; i < lines.size(); ++i)
    display::ExpPrintShadowText(display::ExpandExponentCodes(lines[i]), 25 + 50 * static_cast<double>(i), 16, "Arial",
                                true, false, 18, platform::kBlack, platform::kBlack, 0, 1);
}

}  // namespace
}  // namespace vnk23

void GenerateProblemType23(int problemType) { vnk23::Vnk23().Run(problemType); }

}  // namespace problems
