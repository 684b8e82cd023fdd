// The two transcripts of a canvas: the plain one, what was printed where, and the speakable one,
// read in rows as a screen reader says it.
#include "platform/canvas/Canvas.h"

#include "platform/Text.h"

#include <algorithm>
#include <cctype>

namespace platform {

void Canvas::Record(int x, int y, const std::string& text) { transcript_.push_back({x, y, text}); }

std::string Canvas::TranscriptText() const {
  std::vector<TranscriptEntry> entries = transcript_;
  std::stable_sort(entries.begin(), entries.end(), [](const TranscriptEntry& a, const TranscriptEntry& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
  });
  std::string out;
  int lastY = 0;
  bool first = true;
  for (const auto& e : entries) {
    if (!first && e.y != lastY) out += "\n";
    out += e.text;
    lastY = e.y;
    first = false;
  }
  return out;
}

namespace {

// Pieces further apart than this on one row are read with a blank between them.
constexpr int kGapPx = 6;

bool IsWordChar(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

// Characters of the code page that read ambiguously letter by letter.
std::string SpeakableChars(const std::string& text) {
  std::string out;
  for (char ch : text) {
    switch (static_cast<unsigned char>(ch)) {
      case 0xD7:
      case 0xB7: out += " times "; break;
      case 0xF7: out += " divided by "; break;
      case 0xB1: out += " plus or minus "; break;
      case 0xB0: out += " degrees "; break;
      case 0xB2: out += "^2 "; break;
      case 0xB3: out += "^3 "; break;
      case 0xBC: out += "1/4"; break;
      case 0xBD: out += "1/2"; break;
      case 0xBE: out += "3/4"; break;
      default: out += ch;
    }
  }
  return out;
}

// An exponent as it is read: "^2", "^n", or in parentheses when it is more than one term.
std::string ExponentText(const std::string& raw) {
  const std::string e = Trim(raw);
  const bool digits = !e.empty() && std::all_of(e.begin(), e.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (digits || e.size() == 1) return "^" + e;
  return "^(" + e + ")";
}

}  // namespace

void Canvas::Say(int x, int y, int end, const std::string& text) {
  if (speechHeld_ > 0 || text.empty()) return;
  speech_.push_back({x, y, end, text, false});
}

void Canvas::SayExponent(int x, int y, const std::string& text) {
  if (speechHeld_ > 0 || text.empty()) return;
  speech_.push_back({x, y, x + 1, text, true});
}

std::vector<std::string> Canvas::SpokenLines() const {
  std::vector<SpeechEntry> entries = speech_;
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SpeechEntry& a, const SpeechEntry& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < entries.size()) {
    const int y = entries[i].y;
    std::string line;
    int end = entries[i].x;
    bool afterExponent = false;
    while (i < entries.size() && entries[i].y == y) {
      const SpeechEntry& e = entries[i];
      std::string piece;
      if (e.exponent) {
        std::string run;
        int last = e.x;
        while (i < entries.size() && entries[i].y == y && entries[i].exponent) {
          run += entries[i].text;
          last = entries[i].end;
          ++i;
        }
        piece = ExponentText(run);
        if (e.x > end + kGapPx && !line.empty() && line.back() != ' ') line += ' ';
        line += piece;
        end = last;
        afterExponent = true;
        continue;
      }
      piece = SpeakableChars(e.text);
      const bool gap = e.x > end + kGapPx;
      if (!line.empty() && line.back() != ' ' && piece.front() != ' ' &&
          (gap || (afterExponent && IsWordChar(piece.front()))))
        line += ' ';
      line += piece;
      end = std::max(end, e.end);
      afterExponent = false;
      ++i;
    }
    line = CollapseBlanks(line);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

}  // namespace platform
