// Small stateless helpers: number texts, random choices, divisors, rounding, field formatting.
#include "display/Engine.h"
#include "platform/Numbers.h"
#include "platform/Random.h"
#include "platform/Text.h"

#include <cmath>

namespace display {

using platform::Len;

namespace {
// Removes one leading blank, if there is one, from the number's text; an empty text passes through
// unchanged.
std::string DropLeadingBlank(const std::string& s) { return !s.empty() && s[0] == ' ' ? s.substr(1) : s; }
}  // namespace

std::string NumToText(double x) { return DropLeadingBlank(platform::Str(x)); }
std::string NumToText(float x) { return DropLeadingBlank(platform::Str(x)); }
std::string NumToText(int x) { return DropLeadingBlank(platform::Str(x)); }

void SwapStrings(std::string& a, std::string& b) { a.swap(b); }

// Rounds hi with CInt and swaps the bounds when lo is the larger. It then scales a Rnd value by hi
// - lo + 1, floors it and adds lo: with lo 1, hi 6 and r 0.5 that is floor(3) + 1 = 4.
int RandomInRange(double lo, double hi) {
  hi = platform::CInt(hi);
  if (lo > hi) {
    const double t = lo;
    lo = hi;
    hi = platform::CInt(t);
  }
  const float r = platform::Rnd();
  return static_cast<int>(std::floor((hi - lo + 1) * static_cast<double>(r)) + lo);
}

// Right-aligns text in the field between the template's first two backslashes (InStr counts from
// 1) and pads it to the template's width; a longer text is cut to the field. For "x\...\y": p1 2,
// p2 6, width 5, so "42" gives one blank, "   42", one blank.
std::string FormatInField(const std::string& templ, const std::string& text) {
  int p1 = platform::InStr(templ, "\\");
  int p2 = p1 > 0 ? platform::InStr(p1 + 1, templ, "\\") : 0;
  if (p1 == 0 || p2 == 0) {
    // A template without its two backslashes is one field as wide as the template.
    p1 = 1;
    p2 = std::max(1, Len(templ));
  }
  const int width = p2 - p1 + 1;
  const std::string field = Len(text) > width ? platform::Left(text, width) : platform::Space(width - Len(text)) + text;
  return platform::Space(p1 - 1) + field + platform::Space(Len(templ) - p2);
}

// Euclid's algorithm on the CInt-rounded values, giving 0 when either is zero. C++ remainders take
// the dividend's sign, so 6 and -4 give 2 but -6 and 4 give -2.
int GreatestCommonDivisor(double a, double b) {
  if (a == 0 || b == 0) return 0;
  int x = platform::CInt(a), y = platform::CInt(b);
  if (y == 0) return 0;
  int r = x % y;
  while (r != 0) {
    x = y;
    y = r;
    r = x % y;
  }
  return y;
}

void ReduceFraction(double& num, double& den) {
  if (num == 0 && den != 0) {
    // Zero over anything is 0/1: a zero denominator would print as 0/0.
    num = 0;
    den = 1;
    return;
  }
  const int g = GreatestCommonDivisor(num, den);
  if (g == 0) {
    num = 0;
    den = 0;
    return;
  }
  // Dividing by a possibly negative g and then moving the sign to the numerator keeps the
  // denominator positive: 6/-4 has g 2, then 3/-2, then -3/2.
  num = num / g;
  den = den / g;
  const double s = (num < 0) != (den < 0) ? -1 : 1;
  num = std::fabs(num) * s;
  den = std::fabs(den);
}

std::string RemoveChars(std::string s, const std::string& charSet) {
  std::string out;
  out.reserve(s.size());
  for (char c : s)
    if (charSet.find(c) == std::string::npos) out.push_back(c);
  return out;
}

int CountChar(const std::string& s, const std::string& ch) {
  if (ch.size() != 1) return 0;
  int n = 0;
  for (char c : s)
    if (c == ch[0]) ++n;
  return n;
}

// Items are 1-based: every pair among indexes 1..n is compared, item 0 is ignored, and n is
// clamped to the last index.
bool HasDuplicate(int n, const std::vector<std::string>& items) {
  const int last = std::min(n, static_cast<int>(items.size()) - 1);
  for (int i = 2; i <= last; ++i)
    for (int j = 1; j < i; ++j)
      if (items[static_cast<size_t>(i)] == items[static_cast<size_t>(j)]) return true;
  return false;
}

namespace {
// The double whose bits are 3FE0000035AFE535.
constexpr double kHalfUp = 0.5000001;
}  // namespace

// Rounds to three decimals with halves going up: 1.2345 gives floor(1234.5 + kHalfUp) = 1235, so
// 1.235.
double RoundTo3(double x) {
  const double step = std::pow(10.0, -3);
  return std::floor(x / step + kHalfUp) * step;
}

double RoundTo4(double x) {
  const double step = std::pow(10.0, -4);
  return std::floor(x / step + kHalfUp) * step;
}

}  // namespace display
