#pragma once
#include <string>

namespace problems {

// A power written with single carets ("X^12", "X^(Y+Z)": a caret raises the digits or the
// bracket that follows it) as two aligned plain lines: the raised characters above their bases.
struct ExponentLines {
  std::string exponent, base;
};
ExponentLines SplitExponentLines(const std::string& powerText);

}  // namespace problems
