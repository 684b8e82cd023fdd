#pragma once
// Pieces the engine's source files share among themselves.
#include <string>
#include <vector>

namespace display {

// Ends the program with the routine's message when text holds an odd number of carets.
void RequireCaretPairs(const std::string& text, const char* routine);

// Hands each character of text to exponent() or plain(); a caret switches between the two.
template <class Exponent, class Plain>
void ForEachExponentChar(const std::string& text, Exponent exponent, Plain plain) {
  bool inExponent = false;
  for (char ch : text) {
    if (ch == '^') {
      inExponent = !inExponent;
      continue;
    }
    if (inExponent)
      exponent(std::string(1, ch));
    else
      plain(std::string(1, ch));
  }
}

// Splits text at every carriage return (a final one gives a last, empty line); at most 10 lines.
std::vector<std::string> SplitAtReturns(const std::string& text);

// How a renderer draws pi: copied from the glyph sheet onto the lesson panel (1) or the
// explanation page (3), or drawn with lines in an answer box (0).
enum class PiStyle { AnswerLines = 0, Lesson = 1, Page = 3 };

}  // namespace display

namespace platform {
class Surface;
}

namespace display {
void DrawSymbolFigure(platform::Surface& box, int code, int x, int y, PiStyle pi);

// ---- What the engine says beside what it draws ----
// What a box is told to say is written in the speech markup of platform/MathSpeech.h, which the
// box reads in words when it is asked.
// A text in the engine's markup (carets around exponents, backticks around radicands, colour
// escapes, symbol codes) in the speech markup.
std::string SpeechMarkup(const std::string& text);
// A stacked fraction in the speech markup.
std::string FractionSpeech(const std::string& num, const std::string& den);
// A square root of a radicand in the speech markup.
std::string RootSpeech(const std::string& radicand);

// Keeps what a routine draws out of the box's speech while it lives, so that the routine can say
// the meaning of the whole once it is drawn.
class HeldSpeech {
 public:
  explicit HeldSpeech(platform::Surface& box);
  ~HeldSpeech();
  HeldSpeech(const HeldSpeech&) = delete;
  HeldSpeech& operator=(const HeldSpeech&) = delete;

 private:
  platform::Surface& box_;
};

}  // namespace display
