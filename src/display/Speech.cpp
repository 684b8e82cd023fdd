// The speakable side of the engine: how symbols, exponents, radicals and fractions read when they
// are written out linearly for a screen reader.
#include "display/Engine.h"
#include "display/Internal.h"
#include "platform/Surface.h"
#include "platform/Text.h"

#include <cctype>

namespace display {

using platform::CollapseBlanks;

HeldSpeech::HeldSpeech(platform::Surface& box) : box_(box) { box_.HoldSpeech(); }
HeldSpeech::~HeldSpeech() { box_.ReleaseSpeech(); }

std::string SpokenSymbol(int code) {
  // clang-format off
  switch (code) {
    case 127: return " triangle ";
    case 129: return " theta ";
    case 130: return "-";
    case 131: return " is greater than or equal to ";
    case 132: return " is less than or equal to ";
    case 133: return " square root of ";
    case 134: return " divided by ";
    case 141: return " times ";
    case 157: return "+";
    case 191: return " plus or minus ";
    case 216: return " degrees ";
    case 217: return " angle ";
    case 219: return "|";
    case 221: return " is not equal to ";
    case 248: return " times ";
    case 249: return " pi ";
    case 253: return " square ";
    case 255: return " ";
    default:  return std::string(1, static_cast<char>(code));
  }
  // clang-format on
}

namespace {

// A number or a single letter stands alone; anything more is read in parentheses.
bool Simple(const std::string& s) {
  if (s.size() == 1) return true;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i])) && s[i] != '.' && s[i] != ',') return false;
  return true;
}

std::string Grouped(const std::string& s) { return s.empty() || Simple(s) ? s : "(" + s + ")"; }

std::string Exponent(const std::string& e) {
  const std::string t = CollapseBlanks(e);
  return "^" + Grouped(t);
}

}  // namespace

std::string SpeakableMarkup(const std::string& text) {
  std::string out, exponent;
  bool inExponent = false;
  // After an exponent a letter or digit stands apart ("x^2 y"); a sign follows at once ("x^2+1").
  bool afterExponent = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const int code = static_cast<unsigned char>(ch);
    std::string piece;
    if (ch == '\\' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
      ++i;  // a colour escape
      continue;
    }
    if (ch == '^') {
      if (inExponent) {
        out += Exponent(exponent);
        afterExponent = true;
      }
      exponent.clear();
      inExponent = !inExponent;
      continue;
    }
    if (ch == '`') {
      const size_t close = text.find('`', i + 1);
      if (close != std::string::npos) {
        piece = " " + SpeakableRoot(text.substr(i + 1, close - i - 1)) + " ";
        i = close;
      }
    } else if (ch == '~') {
      piece = "\"";
    } else if (ch == '\r' || ch == '\n') {
      piece = " ";
    } else if (IsSymbolCode(code)) {
      piece = SpokenSymbol(code);
    } else {
      piece = std::string(1, ch);
    }
    if (inExponent) {
      exponent += piece;
      continue;
    }
    if (afterExponent && !piece.empty() && std::isalnum(static_cast<unsigned char>(piece[0]))) out += " ";
    afterExponent = false;
    out += piece;
  }
  if (inExponent) out += Exponent(exponent);
  return CollapseBlanks(out);
}

std::string SpeakableText(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const int code = static_cast<unsigned char>(ch);
    out += IsSymbolCode(code) ? SpokenSymbol(code) : std::string(1, ch);
  }
  return CollapseBlanks(out);
}

void DrawReadAs(platform::Surface& box, int x, int y, const std::string& linear, const std::function<void()>& draw) {
  {
    HeldSpeech held(box);
    draw();
  }
  box.Say(x, y, x + 1, linear);
}

std::string SpeakableFraction(const std::string& num, const std::string& den) {
  return Grouped(SpeakableMarkup(num)) + "/" + Grouped(SpeakableMarkup(den));
}

std::string SpeakableRoot(const std::string& radicand) {
  return "square root of " + Grouped(SpeakableMarkup(radicand));
}

}  // namespace display
