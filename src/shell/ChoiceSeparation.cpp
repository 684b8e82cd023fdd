#include "shell/ChoiceSeparation.h"

#include "platform/Numbers.h"
#include "platform/Text.h"

#include <cctype>
#include <cmath>

namespace shell {

namespace {

// Where the leading number of a choice text ends: from, just past its sign, equals to when the
// text has no leading number (a formula such as "x+1").
struct LeadingNumber {
  size_t lead = 0, from = 0, to = 0;
  bool Present() const { return to > from; }
};

LeadingNumber FindLeadingNumber(const std::string& s) {
  LeadingNumber n;
  size_t p = s.find_first_not_of(' ');
  if (p == std::string::npos) return {s.size(), s.size(), s.size()};
  n.lead = p;
  if (s[p] == '-' || s[p] == '+') ++p;
  n.from = p;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  if (p < s.size() && s[p] == '.') ++p;
  while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
  n.to = s.substr(n.from, p - n.from) == "." ? n.from : p;
  return n;
}

// A repeated text choice with its leading number raised by 10 and the rest (a unit) kept:
// "20 degrees" becomes "30 degrees", " 7" becomes " 17". Without a leading number it becomes the
// signed form of 10; the frame draws such a problem again before it is shown.
std::string RaisedKeepingUnit(const std::string& s) {
  const LeadingNumber n = FindLeadingNumber(s);
  if (!n.Present()) return platform::Str(10.0);
  std::string number = platform::Str(platform::Val(s.substr(n.lead, n.to - n.lead)) + 10);
  if (number[0] == ' ') number.erase(0, 1);
  return s.substr(0, n.lead) + number + s.substr(n.to);
}

// A plain number becomes its signed form + 10, a number with more after it keeps the rest.
std::string RaisedByTen(const std::string& s) {
  const LeadingNumber n = FindLeadingNumber(s);
  if (n.Present() && s.find_first_not_of(' ', n.to) != std::string::npos) return RaisedKeepingUnit(s);
  return platform::Str(platform::Val(s) + 10);
}

}  // namespace

void SeparateValues(ValueSeparation rule, std::array<double, 6>& V, int keyIndex, bool keyIsE, double step) {
  if (rule == ValueSeparation::None) return;
  // A step of 0 would never move a repeated value apart; one whole unit does.
  if (step == 0) step = 1;
  const auto key = static_cast<size_t>(keyIndex);
  const double W = key >= 1 && key <= 5 ? V[key] : 0;
  auto near = [](double a, double b, bool inclusive) {
    const double d = std::fabs(a - b);
    return inclusive ? d <= 0.01 : d < 0.01;
  };
  if (rule == ValueSeparation::UntilClear) {
    if (keyIsE && key >= 1 && key <= 5) V[key] = W + step;
    for (size_t i = 1; i <= 4; ++i) {
      if (i == key) continue;
      // The others stay put while V(i) moves one way, so it clears them after finitely many
      // moves; only a step too small to change V(i) at all could stall it.
      for (;;) {
        bool clash = near(V[i], W, false);
        for (size_t j = 1; j <= 4 && !clash; ++j)
          if (j != i && near(V[i], V[j], false)) clash = true;
        if (!clash || V[i] + step == V[i]) break;
        V[i] += step;
      }
    }
    return;
  }
  bool trueMoved = false;
  for (;;) {
    for (int pass = 0; pass < 3; ++pass)
      for (size_t i = 1; i <= 4; ++i) {
        if (i == key) continue;
        for (size_t j = 1; j <= 4; ++j) {
          if (j == i) continue;
          if (near(V[i], V[j], true) || near(V[i], W, true)) V[i] += step;
        }
      }
    if (rule == ValueSeparation::ThreePassesThenKeySlot && keyIsE && !trueMoved && key >= 1 && key <= 5) {
      V[key] += step;
      trueMoved = true;
      continue;
    }
    break;
  }
}

void SeparateTexts(TextSeparation rule, std::array<std::string, 11>& texts, int keyIndex) {
  const auto key = static_cast<size_t>(keyIndex);
  // Texts that differ only by blanks read alike in the boxes.
  auto same = [&texts](size_t i, size_t j) { return platform::Trim(texts[i]) == platform::Trim(texts[j]); };
  switch (rule) {
    case TextSeparation::None: return;
    case TextSeparation::RaiseLaterKeepingUnit:
      // Each slot but the key against the slots before it and against the key, until no two
      // boxes read alike.
      for (bool moved = true; moved;) {
        moved = false;
        for (size_t i = 1; i <= 4; ++i) {
          if (i == key) continue;
          for (size_t j = 1; j <= 4; ++j)
            if (j != i && (j < i || j == key) && same(i, j)) {
              texts[i] = RaisedKeepingUnit(texts[i]);
              moved = true;
            }
        }
      }
      return;
    case TextSeparation::RaiseByTen:
      for (size_t i = 1; i <= 4; ++i) {
        if (i == key) continue;
        for (size_t j = 1; j <= 4; ++j)
          if (j != i && same(i, j)) {
            texts[i] = RaisedByTen(texts[i]);
            j = 0;
          }
      }
      return;
  }
}

bool SeparationLosesAFormula(TextSeparation rule, const std::array<std::string, 11>& texts, int keyIndex) {
  std::array<std::string, 11> separated = texts;
  SeparateTexts(rule, separated, keyIndex);
  for (size_t i = 1; i <= 4; ++i)
    if (separated[i] != texts[i] && !FindLeadingNumber(texts[i]).Present()) return true;
  return false;
}

}  // namespace shell
