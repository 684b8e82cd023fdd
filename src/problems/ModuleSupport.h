#pragma once
// Small helpers several problem modules draw or print with, kept in one place.
#include "display/Engine.h"
#include "platform/Random.h"

#include <cmath>
#include <string>

namespace problems {

// Int(k * Rnd): a whole number 0..k-1.
inline int Draw(int k) { return static_cast<int>(std::floor(k * static_cast<double>(platform::Rnd()))); }

// Three decimals with halves rounded up, on the signed value: Int(1000x + 0.5) / 1000.
inline double RoundThousandths(double x) { return std::floor(1000 * x + 0.5) / 1000; }

inline const std::string kDot = "\xF8";       // the multiplication dot
inline const std::string kHardBlank = "\xFF";  // a blank that never breaks a line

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
