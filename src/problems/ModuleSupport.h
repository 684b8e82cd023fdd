#pragma once
// Small helpers several problem modules draw or print with, kept in one place.
#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/canvas/Canvas.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace problems {

// Int(k * Rnd): a whole number 0..k-1.
inline int Draw(int k) { return static_cast<int>(std::floor(k * static_cast<double>(platform::Rnd()))); }

// Three decimals with halves rounded up, on the signed value: Int(1000x + 0.5) / 1000.
inline double RoundThousandths(double x) { return std::floor(1000 * x + 0.5) / 1000; }

inline const std::string kDot = "\xF8";        // the multiplication dot
inline const std::string kHardBlank = "\xFF";  // a blank that never breaks a line
inline const std::string kReturn = "\r";       // a line break inside a text
inline const std::string kSquare = "\x91";     // the superscript 2
inline const std::string kBar = "\xDB";        // the absolute-value bar
inline const std::string kAngle = "\xD9";      // the angle sign

// What a stored page shows, in words a screen reader says: a line at the top of each row of the
// picture that holds one (pixels from the picture's top).
using PageWords = std::vector<platform::Transcript::PictureLine>;

// A stored heading picture (number 2..5) in the explanation's heading box, read as its words.
void ShowStoredHeading(int heading);
// An explanation worked out once for every problem of a type: stored heading picture number
// heading over stored page number page, which a screen reader reads as words.
void ShowStoredExplanation(int heading, int page, PageWords words);

// An empty paragraph of the explanation.
inline void BlankLine() { display::ExpPrintParagraph(""); }

// A number after a word: one blank whatever its sign ("is 5", "is -1"), where Str would glue a
// minus sign to the word ("is-1").
inline std::string SpacedNumber(int x) { return " " + display::NumToText(x); }

// A number's digits as Str writes them, without the sign or the blank before them: 3, .5, 1.667.
inline std::string Digits(double x) { return platform::Str(x).substr(1); }

// Divides numerator and denominator by each of the factors 2..lastFactor as long as both allow it.
inline void ReduceByFactors(int& num, int& den, int lastFactor) {
  for (int f = 2; f <= lastFactor; ++f)
    while (num % f == 0 && den % f == 0) {
      num /= f;
      den /= f;
    }
}

// Appends the term c times letter to a sum's text, leaving out a term of 0: "-" before a negative
// term, "+" before a positive one that does not open the text, and the digits of c unless it is
// 1 before a letter.
inline void AppendTerm(std::string& text, int c, const std::string& letter) {
  if (c == 0) return;
  if (c < 0)
    text += "-";
  else if (!text.empty())
    text += "+";
  if (std::abs(c) != 1 || letter.empty()) text += platform::Format(std::abs(c));
  text += letter;
}

// A choice text without the line break that ends it.
inline std::string WithoutBreak(const std::string& text) {
  return !text.empty() && text.back() == '\r' ? text.substr(0, text.size() - 1) : text;
}

// "None of" over "the above" in box 5, for boxes too narrow to take it on one line.
inline void PrintNoneOfTheAboveOnTwoLines() {
  display::gAnswerYOffset = 0;
  display::SetAnswerFont(5, "Times New Roman", true, 18);
  display::LocateAnswerCell(5, 1.6, 4.2);
  display::PrintAnswerText(5, "None of");
  display::LocateAnswerCell(5, 2.8, 4.2);
  display::PrintAnswerText(5, "the above");
  display::ResetAnswerFont(5);
}

}  // namespace problems
