// Problem type 17, averages of test scores: with a B at 80 percent correct, how many of a list
// of scores earn at least a B, what John must score on his next exam, or what percent of an
// exam's remaining questions he must answer (or did answer) correctly to get a B.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Frames.h"

#include <array>
#include <cmath>
#include <string>

namespace problems {

namespace vnk17 {
namespace {

using platform::Format;
using platform::Mid;
using platform::Str;

// Type 17's frame. Generate draws the exam, the scores and the answer values into V, with the
// right value in box 1. PoseQuestion prints the problem from those fields, and Explain rebuilds
// the working from the same fields, so both read the state Generate leaves.
class Vnk17 final : public shell::LetterAnswerFrame {
 public:
  Vnk17() : LetterAnswerFrame(17, Generation::B) {}

 protected:
  void TypeSetUp() override;
  void Generate() override;
  void PoseQuestion() override;
  void Explain() override;

 private:
  void PrintScores() const;
  int ScoreSum() const;
  int CountAtLeastB() const;

  // 1 counts the scores of at least B, 4 asks for the next exam's score, and any other value asks
  // for the percent on the remaining questions ("must" for 2, "did" otherwise).
  int variant = 0;
  int N = 0;  // questions on the exam
  int n = 0;  // scores listed
  // Scores sit at indices 1..n, and index 0 is unused; the arrays hold at most six scores,
  // matching the n == 6 case that draws a sixth score.
  std::array<int, 7> S{};
  int F = 0;                   // questions of the first part
  int p = 0;                   // John's percent correct on them
  bool beyondHundred = false;  // the true value was more than 100 and cut down
};

void Vnk17::TypeSetUp() {
  explanation = {.lines = 27};
  display::gWrapWidth = 37;
  answerLayout = {.row1 = 17.5, .width = 19, .gap = 15};
  rowValue = 15;
}

int Vnk17::ScoreSum() const {
  int sum = 0;
  for (size_t i = 1; i <= static_cast<size_t>(n); ++i) sum += S[i];
  return sum;
}

int Vnk17::CountAtLeastB() const {
  int count = 0;
  for (size_t i = 1; i <= static_cast<size_t>(n); ++i)
    if (S[i] >= 0.8 * N) ++count;
  return count;
}

void Vnk17::Generate() {
  textChoices = false;
  separationStep = 1;
  DrawDistinctNumbers(4);
  variant = P[1];
  // n is P[1] plus this offset, so for the same draw the counting variant lists two fewer scores
  // than the others.
  int offset = 3;
  if (variant == 1) {
    offset = 1;
    separationStep = 5;
  }
  DrawNumbers(5, -5);
  N = 50 + 10 * static_cast<int>(R[1]);
  DrawDistinctNumbers(3);
  n = P[1] + offset;
  // Scores run from N - 30 to N - 2: never more than the exam has questions.
  const int base = N - 30;

  // Five tens and five units come from DrawNumbers; a sixth score draws its own.
  std::array<int, 7> tens{}, units{};
  DrawNumbers(5, 3);
  for (size_t i = 1; i <= 5; ++i) tens[i] = 10 * static_cast<int>(R[i]);
  if (n == 6) tens[6] = 10 * Draw(3);
  DrawNumbers(5, 9);
  for (size_t i = 1; i <= 5; ++i) units[i] = static_cast<int>(R[i]);
  if (n == 6) units[6] = Draw(9);
  // Clearing first leaves every slot past n at 0 from one problem to the next.
  S.fill(0);
  for (size_t i = 1; i <= static_cast<size_t>(n); ++i) S[i] = base + tens[i] + units[i];

  DrawNumbers(5, N / 30);
  // The integer N / 30 sets the smallest first part: N = 90 gives F = 30 plus a multiple of 10
  // from R[1].
  F = 10 * (N / 30 + static_cast<int>(R[1]));
  DrawNumbers(5, 3);
  p = 50 + 10 * static_cast<int>(R[1]);
  DrawNumbers(5, 8);
  const int d = static_cast<int>(R[1]);

  keyIndex = 1;
  switch (variant) {
    case 1: {
      const int c = CountAtLeastB();
      // The boxes are filled with 0..4, then the true count c moves into box 1 and 0 takes the
      // place c held, so each of 0..4 shows once: c = 2 gives 2, 1, 0, 3, 4.
      for (size_t i = 1; i <= 5; ++i) V[i] = static_cast<double>(i) - 1;
      V[static_cast<size_t>(c) + 1] = 0;
      V[1] = c;
      break;
    }
    case 4: {
      const int sum = ScoreSum();
      // This is the score that makes the n + 1 exams average 80: n = 3 and a sum of 230 give 320 -
      // 230 = 90. The other boxes are that value as a fraction, that fraction scaled by N, and the
      // gap between 80n and the sum.
      V[1] = 80.0 * (n + 1) - sum;
      V[2] = V[1] / 100;
      V[3] = V[2] * N / 100;
      V[4] = std::fabs(80.0 * n - sum);
      break;
    }
    default:
      // This is the percent needed on the N - F remaining questions: N = 90, F = 30 and p = 60
      // give (7200 - 1800) / 60 = 90, with 60, 20 and 0.2 as the other boxes.
      V[1] = (80.0 * N - static_cast<double>(p) * F) / (N - F);
      V[2] = V[1] * (N - F) / N;
      V[3] = 80 - p;
      V[4] = (80.0 - p) / 100;
      break;
  }
  beyondHundred = V[1] > 100;
  if (beyondHundred) {
    // More than every question right: "None of the above", and the box shows 95.
    V[1] = 100;
    separationStep = -5;
    keyWord = KeyWord::NoneOfTheAbove;
  } else if (d == 0) {
    keyWord = KeyWord::NoneOfTheAbove;
  }
}

void Vnk17::PrintScores() const {
  // Every score but the last is followed by a comma, and the last one ends the line.
  for (size_t i = 1; i < static_cast<size_t>(n); ++i) display::PrintText(Format(S[i]) + ", ");
  display::PrintLine(Format(S[static_cast<size_t>(n)]));
}

void Vnk17::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintRichTextNarrow("In a physics class 80 percent correct is required for a grade of B.");
  display::PrintLine();
  // Variant 4 states no exam size, because its working averages the listed scores against 80
  // directly.
  if (variant != 4) {
    display::PrintLine("An exam had" + Str(N) + " questions.");
    display::PrintLine();
  }
  switch (variant) {
    case 1:
      display::PrintRichTextNarrow(Mid(Str(n), 2) + " students' scores (number correct) were:");
      display::PrintLine();
      PrintScores();
      display::PrintLine();
      display::PrintRichTextNarrow("How many received a grade of at least B?");
      display::PrintLine();
      break;
    case 4:
      display::PrintRichTextNarrow("John had these scores on the first" + Str(n) + " exams.");
      display::PrintLine();
      PrintScores();
      display::PrintLine();
      display::PrintRichTextNarrow("At least what percentage must he get on the next exam to receive a grade of B?");
      break;
    default: {
      const bool must = variant == 2;
      display::PrintRichTextNarrow("John answered" + Str(p) + " percent of the first" + Str(F) +
                                   " questions correctly.");
      display::PrintLine();
      display::PrintRichTextNarrow(std::string("At least what percent of the remaining questions ") +
                                   (must ? "must" : "did") + " he answer correctly if he " +
                                   (must ? "is to receive" : "received") + " a grade of B?");
      break;
    }
  }
}

void Vnk17::Explain() {
  // q is the number of questions needed for a B, kept in double: N = 90 gives 72.
  const double q = 0.8 * N;
  std::array<std::string, 10> line{};
  int last = 8;
  switch (variant) {
    case 1: {
      const int c = CountAtLeastB();
      line[2] = "Therefore, to get 80% correct the students must correctly answer:";
      line[3] = "   " + Mid(Str(N), 2) + kHardBlank + kDot + kHardBlank + "80/100 =" + Str(q) + " questions.";
      line[4] = "Since" + Str(c) + " of these scores is/are at least" + Str(q) + ", the answer is" + Str(c) + ".";
      last = 5;
      break;
    }
    case 4: {
      const int sum = ScoreSum();
      // target - sum equals V[1] before any cut to 100, so the working shows the true score needed
      // even when the answer box falls back to "None of the above".
      const int target = 80 * (n + 1);
      std::string scores;
      for (size_t i = 1; i <= static_cast<size_t>(n); ++i) scores += Str(S[i]) + " +";
      line[2] = "Here average = 80 and # of problems=" + Str(n + 1) + ", so the right side = 80" + kHardBlank + kDot +
                kHardBlank + Mid(Str(n + 1), 2) + " =" + Str(target) + ".";
      line[3] = "Let X = score on last test.  Then our equation is:";
      line[4] = "   " + Mid(scores, 2) + " X =" + Str(target) + ".";
      line[5] = "Therefore, X =" + Str(target) + " -" + Str(sum) + " =" + Str(target - sum);
      if (beyondHundred)
        line[6] = "So John would need" + Str(target - sum) +
                  " on the next exam, but no exam score can be more than 100: a B cannot be reached, so "
                  "the answer is \"None of the above\".";
      else
        line[6] = "So John must score at least" + Str(target - sum) + " on the next exam to average 80.";
      last = 7;
      break;
    }
    default: {
      const double firstRight = static_cast<double>(p) * F / 100;
      line[2] = "Therefore, to get 80% correct John must correctly answer:";
      line[3] = "   " + Mid(Str(N), 2) + kHardBlank + kDot + kHardBlank + "80/100 =" + Str(q) + " of the questions.";
      line[4] = "On the first" + Str(F) + ", John must have answered" + Str(F) + kHardBlank + kDot + kHardBlank +
                Mid(Str(p), 2) + "/100 =" + Str(firstRight) + " correctly,";
      line[5] = "so the number correct on the remaining problems must be" + Str(q - firstRight) + ".";
      line[6] = "Hence the percentage on the remaining problems is:";
      line[7] = "percent = (# right / # of probs)" + kDot + "100";
      // This is the same percent V[1] held before any cut: with N = 90, F = 30 and p = 60 it gives
      // (72 - 18) / 60 * 100 = 90.
      line[8] = "        = (" + Str(q - firstRight) + " /" + Str(N - F) + ")" + kHardBlank + kDot + kHardBlank +
                "100 = " + Format(display::RoundTo3(100 * (q - firstRight) / (N - F)));
      if (beyondHundred) {
        line[9] = "More than 100 percent cannot be reached, so the answer is \"None of the above\".";
        last = 9;
      }
      break;
    }
  }

  display::ExpSetTextPos(1, 1);
  display::ExpPrintParagraph("The general formula to use in this problem is:");
  BlankLine();
  if (variant == 4) {
    display::ExpPrintParagraph(" score1+score2+...+scorelast = ");
    display::ExpPrintParagraph("    (average)" + kDot + "(# of problems).");
  } else {
    display::ExpPrintParagraph("# right =");
    display::ExpPrintLine("  (# of problems)" + kDot + "(% required for B/100)");
  }
  // Lines are printed from index 2 up to last, each after a blank line, so line[1] is never
  // printed.
  for (size_t i = 2; i <= static_cast<size_t>(last); ++i) {
    BlankLine();
    display::ExpPrintParagraph(line[i]);
  }
}

}  // namespace
}  // namespace vnk17

// Each call builds a new Vnk17, so its fields start from their initializers.
void GenerateProblemType17(int problemType) { vnk17::Vnk17().Run(problemType); }

}  // namespace problems
