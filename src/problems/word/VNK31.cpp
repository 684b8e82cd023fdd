// Problem type 31, letters for numbers: a library lists how many books of six kinds it holds,
// some counts as numbers and some as letters. The student matches a worded sum or difference of
// two kinds with its expression in letters and numbers, or the other way round.
#include "problems/Entries.h"

#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "problems/ModuleSupport.h"
#include "shell/Cycle.h"
#include "shell/Frames.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace problems {

namespace vnk31 {
namespace {

using display::ExpPrintParagraph;
using display::NumToText;

constexpr char kBreak = '\r';

// Rows 8 and 9 stand for a comic strip's title and a children's author's pen name: names made
// up for the program. No word is longer than 9 characters, so that a two-digit count, the word
// and " books" leave a blank before the second column of the two-column list.
const std::array<const char*, 12> kBookCategories = {"",         "algebra", "prayer",    "physics",
                                                     "pet-care", "biology", "self-help", "computer",
                                                     "Gribble",  "Pindle",  "tax",       "sci fi"};

// A count read as a number: a letter reads as 0, and every number is at least 1.
bool IsNumber(const std::string& count) { return platform::Val(count) != 0; }

class Vnk31 final : public shell::IndexAnswerFrame {
 public:
  Vnk31() : IndexAnswerFrame(31) {}

 protected:
  void Start() override;
  void TypeSetUp() override;
  void NewProblem() override;
  void PoseQuestion() override;
  void PrintChoice(int box, int choice) override;
  void Explain() override;

 private:
  void LoadBookCategories();
  void BuildPlusPairs();
  void BuildMinusPairs();
  bool MeaningForm() const { return variant >= 4; }
  const std::string& Word(int line) const {
    return bookCategories[static_cast<size_t>(lineRow[static_cast<size_t>(line)])];
  }
  const std::string& Count(int line) const { return count[static_cast<size_t>(line)]; }

  std::array<std::string, 12> bookCategories{};
  std::array<int, 7> lineRow{};            // lines 1..6: category rows
  std::array<std::string, 7> count{};      // lines 1..6: a number or the line's letter
  std::array<int, 6> first{}, second{};    // pairs 1..5: their lines
  std::array<std::string, 6> wordForm{};   // pairs 1..5: the sum or difference in words
  std::array<std::string, 6> countForm{};  // pairs 1..5: the same in counts and letters
  std::array<std::string, 6> questionText{};
  int variant = 1;
  std::string question;
};

void Vnk31::Start() { LoadBookCategories(); }

void Vnk31::LoadBookCategories() {
  for (size_t row = 1; row <= 11; ++row) bookCategories[row] = kBookCategories[row];
}

void Vnk31::TypeSetUp() {
  explanation = {.lines = 42};
  display::gWrapWidth = 38;
}

void Vnk31::BuildPlusPairs() {
  for (size_t i = 1; i <= 5; ++i) {
    const std::string& a = Count(first[i]);
    const std::string& b = Count(second[i]);
    wordForm[i] += std::string(" plus") + kBreak + "   the number of " + Word(second[i]) + " books" + kBreak;
    countForm[i] = IsNumber(a) && IsNumber(b) ? NumToText(platform::Val(a) + platform::Val(b)) : a + " + " + b;
  }
}

void Vnk31::BuildMinusPairs() {
  for (size_t i = 1; i <= 5; ++i) {
    const std::string& a = Count(first[i]);
    const std::string& b = Count(second[i]);
    wordForm[i] += std::string(" minus") + kBreak + "   the number of " + Word(second[i]) + " books" + kBreak;
    countForm[i] = IsNumber(a) && IsNumber(b) ? NumToText(platform::Val(a) - platform::Val(b)) : a + " - " + b;
    if (a == b) countForm[i] = "0";
  }
}

void Vnk31::NewProblem() {
  for (;;) {
    const std::vector<int> rows = shell::DrawPermutation(11, 6);
    for (size_t i = 1; i <= 6; ++i) {
      lineRow[i] = rows[i];
      // "A" marks a count that will be a number; otherwise the line's letter, "B".."G".
      count[i] = std::string(1, static_cast<char>(65 + static_cast<int>(i) * Draw(2)));
    }
    const std::vector<int> numbers = shell::DrawPermutation(20, 6);
    keyIndex = platform::Rnd() < 0.2 ? 5 : 1;
    for (size_t i = 1; i <= 6; ++i)
      if (count[i] == "A") count[i] = NumToText(numbers[i]);

    const std::vector<int> firsts = shell::DrawPermutation(6, 5);
    for (size_t i = 1; i <= 5; ++i) first[i] = firsts[i];
    // The asked pair names one line twice only one time in five; no two pairs are each other's
    // reverse.
    for (;;) {
      const std::vector<int> seconds = shell::DrawPermutation(6, 5);
      for (size_t i = 1; i <= 5; ++i) second[i] = seconds[i];
      const float r = platform::Rnd();
      const auto k = static_cast<size_t>(keyIndex);
      if (first[k] == second[k] && r < 0.8) continue;
      bool reversed = false;
      for (size_t i = 1; i <= 4; ++i)
        for (size_t j = i + 1; j <= 5; ++j) reversed = reversed || (first[i] == second[j] && first[j] == second[i]);
      if (!reversed) break;
    }

    for (size_t i = 1; i <= 5; ++i) wordForm[i] = "The number of " + Word(first[i]) + " books";
    do variant = Draw(6);
    while (variant == 0 || variant == 3);
    if (variant == 1 || variant == 4)
      BuildPlusPairs();
    else
      BuildMinusPairs();
    std::vector<std::string> forms(countForm.begin(), countForm.end());
    if (!display::HasDuplicate(5, forms)) break;
  }

  shell::SetAnswerBoxFontSize(MeaningForm() ? 5 : 2);
  const std::string& asked = countForm[static_cast<size_t>(keyIndex)];
  if (MeaningForm()) {
    choiceText = wordForm;
    question = "If x is " + asked + ", then x represents which" + kBreak + "of the following?";
    rowValue = 11;
    answerLayout = {.arrangement = BoxArrangement::OneColumn,
                    .row1 = 12.5,
                    .col2 = 23,
                    .col3 = 29,
                    .width = 34,
                    .height = 55,
                    .gap = 9};
  } else {
    for (size_t i = 1; i <= 5; ++i) {
      choiceText[i] = countForm[i];
      questionText[i] = "   " + wordForm[i].substr(0, wordForm[i].size() - 1);
    }
    question = std::string("What is equivalent to the following:") + kBreak + kBreak +
               questionText[static_cast<size_t>(keyIndex)] + "?";
    rowValue = 17;
    answerLayout = {.row1 = 18, .col1 = 3, .col2 = 23, .col3 = 29, .height = 45, .gap = 18};
  }
  // Box 5 takes the offset that the four boxes' printing left.
  offsetCarriesToNextBox = true;
}

void Vnk31::PoseQuestion() {
  display::SetTextPos(4, 1);
  display::PrintLine("A library contains the following:");
  double row = 6, column = 1;
  for (int i = 1; i <= 6; ++i) {
    display::SetTextPos(row, column);
    display::PrintLine(Count(i) + " " + Word(i) + " books");
    ++row;
    // The meaning form lists the kinds in two columns of three.
    if (MeaningForm() && i == 3) {
      row = 6;
      column = 20;
    }
  }
  display::PrintLine("");
  display::PrintLine(question);
}

void Vnk31::PrintChoice(int box, int choice) {
  const std::string& text = choiceText[static_cast<size_t>(choice)];
  if (!MeaningForm()) {
    display::gAnswerYOffset = -3;
    display::LocateAnswer(box, 12, 55);
    display::vqPrintExponentExpression(box, display::ExpandExponentCodes(text), 14);
    return;
  }
  // The word form on two lines in a smaller font.
  const int cut = platform::InStr(text, std::string(1, kBreak));
  const std::string line1 = platform::Left(text, cut - 1);
  const std::string line2 = platform::Trim(display::RemoveChars(platform::Mid(text, cut + 1), std::string(1, kBreak)));
  display::SetAnswerFontSize(box, 15);
  display::LocateAnswer(box, 5, 55);
  display::gAnswerYOffset = 0;
  display::vqPrintExponentExpression(box, display::ExpandExponentCodes(line1), 14);
  display::LocateAnswer(box, 26, 55);
  display::gAnswerYOffset = 0;
  display::vqPrintExponentExpression(box, display::ExpandExponentCodes(line2), 14);
  display::RestoreAnswerFontSize(box);
}

void Vnk31::Explain() {
  const std::string q = "\"";
  const auto k = static_cast<size_t>(keyIndex);
  display::ExpSetTextPos(2, 1);
  const std::string& example = bookCategories[static_cast<size_t>(Draw(11) + 1)];
  ExpPrintParagraph("A number can be expressed in many ways. Among these are in words (as in " + q + "the number of " +
                    example + " books" + q + "), in a numeral, and in a letter.");
  BlankLine();
  ExpPrintParagraph(
      "Letters are used for many reasons.  In some cases a letter represents an unknown number, and in some others "
      "it might be a number that is changing.");
  BlankLine();
  ExpPrintParagraph(
      "In this problem you are told how many books of various types there are in a library.  For some types of "
      "books, you are not given an explicit amount, but instead a letter is used to represent how many of that type "
      "of book there are.");
  BlankLine();
  ExpPrintParagraph("In the problem it is said that:");
  BlankLine();
  for (int i = 1; i <= 6; ++i) ExpPrintParagraph("the number of " + Word(i) + " books is " + Count(i));
  BlankLine();
  ExpPrintParagraph("By substituting the value given for how many there are of a certain book, we can see that:");
  BlankLine();
  if (!MeaningForm()) {
    ExpPrintParagraph("   " + countForm[k]);
    BlankLine();
    ExpPrintParagraph("is equivalent to ");
    BlankLine();
    ExpPrintParagraph(platform::Replace(questionText[k], "   ", ""));
    BlankLine();
  } else {
    ExpPrintParagraph(platform::Replace(wordForm[k], "   ", ""));
    ExpPrintParagraph("is equivalent to " + countForm[k] + ".");
    BlankLine();
  }
  if (keyIndex == 5) ExpPrintParagraph("So the answer was " + q + "None of the above" + q + ".");
}

}  // namespace
}  // namespace vnk31

void GenerateProblemType31(int problemType) { vnk31::Vnk31().Run(problemType); }

}  // namespace problems
