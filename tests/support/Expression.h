#pragma once
// The value of an expression as a lesson or an answer box prints it, for tests that judge a
// problem by what the student sees rather than by the module's own arithmetic.
#include <map>
#include <optional>
#include <string>

namespace kwtest {

// Reads text with the given letter values: whole numbers, letters, brackets, "+", "-" (also in
// front, as a sign), "/", the dot of a product, "^" raising a number, a letter or a bracket, and
// factors side by side multiplying ("CL/(F-G)", "3X"); products and quotients go left to right.
// Blanks are ignored. Nothing when the text is not such an expression or names another letter.
std::optional<double> ExpressionValue(const std::string& text, const std::map<char, double>& letters);

}  // namespace kwtest
