// The speakable side of the engine: what it says beside what it draws, in the speech markup a
// picture box reads in words (platform/MathSpeech.h).
#include "display/Engine.h"
#include "display/Internal.h"
#include "platform/MathSpeech.h"
#include "platform/Surface.h"

#include <cctype>

namespace display {

// Speech is held from construction to destruction, so it stays held even if the drawing returns
// early or throws.
HeldSpeech::HeldSpeech(platform::Surface& box) : box_(box) { box_.Transcript().HoldSpeech(); }
HeldSpeech::~HeldSpeech() { box_.Transcript().ReleaseSpeech(); }

// Walks the text once. Colour escapes are skipped, and caret pairs collect an exponent that goes
// through ExponentMarkup. A backtick pair becomes root speech, tildes become quotes and line ends
// become blanks. An unclosed exponent is still emitted at the end.
std::string SpeechMarkup(const std::string& text) {
  std::string out, exponent;
  bool inExponent = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    std::string piece(1, ch);
    if (ch == '\\' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1]))) {
      ++i;  // a colour escape
      continue;
    }
    if (ch == '^') {
      if (inExponent) out += platform::ExponentMarkup(exponent);
      exponent.clear();
      inExponent = !inExponent;
      continue;
    }
    if (ch == '`') {
      const size_t close = text.find('`', i + 1);
      // An unmatched backtick is kept as itself.
      if (close != std::string::npos) {
        piece = " " + RootSpeech(text.substr(i + 1, close - i - 1)) + " ";
        i = close;
      }
    } else if (ch == '~') {
      piece = "\"";
    } else if (ch == '\r' || ch == '\n') {
      piece = " ";
    }
    (inExponent ? exponent : out) += piece;
  }
  if (inExponent) out += platform::ExponentMarkup(exponent);
  return out;
}

// The drawing makes no speech; only the linear text is said, at (x, y) over one pixel's width.
void DrawReadAs(platform::Surface& box, int x, int y, const std::string& linear, const std::function<void()>& draw) {
  {
    HeldSpeech held(box);
    draw();
  }
  box.Say(x, y, x + 1, linear);
}

std::string FractionSpeech(const std::string& num, const std::string& den) {
  return platform::FractionMarkup(SpeechMarkup(num), SpeechMarkup(den));
}

std::string RootSpeech(const std::string& radicand) { return platform::RootMarkup(SpeechMarkup(radicand)); }

}  // namespace display
