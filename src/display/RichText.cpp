// The rich-text printers: colour segments, line breaks, exponent runs and word wrap, for the
// lesson panel and the explanation page; the plain paragraph printer; the line splitter; and
// the exponent-code expander.
#include "display/Engine.h"
#include "display/Internal.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Text.h"

#include <array>

namespace display {

using platform::Chr;
using platform::InStr;
using platform::Left;
using platform::Len;
using platform::LTrim;
using platform::Mid;
using platform::Replace;
using platform::RTrim;

namespace {

// Colour segments and runs beyond these limits are left out.
constexpr size_t kMaxSegments = 20;
constexpr size_t kMaxRuns = 40;

// One window's printer: its flags, cursor, wrap width and drawing routines.
struct RichWindow {
  // Set to 1 while OuterPrint draws its segments, so nested PrintRich calls go to InnerPrint
  // instead of splitting colours again.
  int& busy;
  // Whether the text after the current piece follows without a blank; word wrap consults it when a
  // piece ends exactly at the wrap width.
  bool& glueNext;
  // The current colour segment's glue, handed on to the last exponent run of that segment.
  bool& glueSegment;
  int& supSegment;
  // Nonzero while printing inline; OuterPrint ends with a new line only when this was 0 at its
  // start.
  int& inlineFlag;
  int& x;
  int& y;
  int (*wrapWidth)();
  float (*column)();  // updates the cell position and returns the cursor's column
  void (*newline)();
  void (*drawPlain)(const std::string&);
  void (*drawSuperscript)(const std::string&);
  int (*cellWidth)();
  int (*marginX)();
  long (*defaultColor)();
  platform::Surface& (*surface)();
};

void PrintRich(RichWindow& w, std::string text);

void PrintRichInline(RichWindow& w, const std::string& text) {
  const int saved = w.inlineFlag;
  w.inlineFlag = 1;
  PrintRich(w, text);
  w.inlineFlag = saved;
}

// The letters b c g k m r w y z, in either case, pick the matching colour, and z picks zColor, the
// window's default. An unknown letter or NUL returns false and leaves color unchanged.
bool ColorOf(char letter, long zColor, long& color) {
  static const std::string letters = "bcgkmrwyz";
  using namespace platform;
  static const std::array<long, 8> colors = {kBlue, kCyan, kGreen, kBlack, kMagenta, kRed, kWhite, kYellow};
  const char lower = static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
  const auto pos = letters.find(lower);
  if (letter == 0 || pos == std::string::npos) return false;
  color = pos == 8 ? zColor : colors[pos];
  return true;
}

void OuterPrint(RichWindow& w, const std::string& text) {
  const long z = w.defaultColor();
  struct Seg {
    std::string text;
    long color;
  };
  std::vector<Seg> segs;
  // Splits the text into colour segments at backslash escapes: "\rab \gcd" gives red "ab " and
  // green "cd". Without a leading escape, the first segment takes the default colour.
  if (InStr(text, "\\") == 0) {
    segs.push_back({text, z});
  } else {
    size_t i = 0;
    long color = z;
    if (text[0] == '\\') {
      const char letter = text.size() > 1 ? text[1] : '\0';
      if (letter != '\0' && !ColorOf(letter, z, color)) platform::EndProgram(false);
      i = 2;
    }
    segs.push_back({std::string(), color});
    while (i < text.size()) {
      if (text[i] != '\\') {
        segs.back().text.push_back(text[i++]);
        continue;
      }
      // An escape whose letter is the last character (or a lone final backslash) does nothing.
      if (i + 1 >= text.size() - 1) break;
      long next;
      if (!ColorOf(text[i + 1], z, next)) platform::EndProgram(false);
      segs.push_back({std::string(), next});
      i += 2;
    }
  }
  if (segs.size() > kMaxSegments) segs.resize(kMaxSegments);

  // busy is set before the segments print, so PrintRichInline's calls reach InnerPrint.
  w.busy = 1;
  const int rememberedInline = w.inlineFlag;
  auto& box = w.surface();
  for (size_t k = 0; k < segs.size(); ++k) {
    box.SetForeColor(segs[k].color);
    // A segment is glued when the next one starts with anything but a blank; red "ab " is glued to
    // green "cd".
    w.glueNext = k + 1 < segs.size() && Left(segs[k + 1].text, 1) != " ";
    w.glueSegment = w.glueNext;
    PrintRichInline(w, segs[k].text);
  }
  // inlineFlag is 1 during the segments, so the remembered value decides whether a top-level call
  // ends its line.
  if (rememberedInline == 0) w.newline();
  w.busy = 0;
  w.glueNext = false;
  box.SetForeColor(w.defaultColor());
}

void InnerPrint(RichWindow& w, std::string t) {
  // Line breaks.
  for (int cr = InStr(t, "\r"); cr > 0; cr = InStr(t, "\r")) {
    const std::string before = Left(t, cr - 1);
    if (!before.empty()) PrintRichInline(w, before);
    w.newline();
    t = Mid(t, cr + 1);
    if (t.empty()) return;
  }
  // Exponent runs: each exponent character is a run, each stretch of other text one run.
  if (InStr(t, "^") > 0) {
    struct Run {
      std::string text;
      bool exponent;
    };
    std::vector<Run> runs;
    bool inExponent = false;
    // "x^2^+1" gives the runs "x", "2" (exponent) and "+1". Each run goes back through InnerPrint,
    // which wraps it with supSegment set.
    for (char ch : t) {
      if (ch == '^') {
        inExponent = !inExponent;
      } else if (inExponent) {
        runs.push_back({std::string(1, ch), true});
      } else if (!runs.empty() && !runs.back().exponent && !runs.back().text.empty()) {
        runs.back().text.push_back(ch);
      } else {
        runs.push_back({std::string(1, ch), false});
      }
    }
    if (runs.size() > kMaxRuns) runs.resize(kMaxRuns);
    for (size_t k = 0; k < runs.size(); ++k) {
      w.supSegment = runs[k].exponent ? 1 : 0;
      // The last run takes the segment's glue, so the wrap decision at its end sees how the next
      // colour segment starts.
      w.glueNext = k + 1 < runs.size() ? Left(runs[k + 1].text, 1) != " " : w.glueSegment;
      PrintRichInline(w, runs[k].text);
    }
    w.supSegment = 0;
    return;
  }
  // Word wrap.
  const int W = w.wrapWidth();
  while (!t.empty()) {
    const float c = w.column();
    const int n = Len(t);
    std::string piece, rest;
    bool broken = false;
    int L;
    bool whole = false;
    // n + c - 1 is the column of the text's last character. A glued text ending exactly at W is
    // not taken whole: L drops to W - 1, forcing a break at the last blank that fits.
    if (n + c - 1 == W && w.glueNext)
      L = W - 1;
    else if (n + c - 1 <= W)
      whole = true, L = W;
    else
      L = W;
    if (whole) {
      piece = t;
    } else {
      int found = 0;
      // A fractional column gives a fractional start, converted to a whole position as the
      // platform converts numbers (halves to even).
      for (int i = platform::CInt(L - c + 2); i >= 1; --i) {
        if (i <= n && t[static_cast<size_t>(i - 1)] == ' ') {
          found = i;
          break;
        }
      }
      if (found > 0) {
        piece = Left(t, found - 1);
        rest = LTrim(Mid(t, found + 1));
        broken = true;
      } else if (w.x > w.marginX()) {
        // No room on this line: continue on the next one.
        w.newline();
        continue;
      } else if (n <= W) {
        // A glued word exactly as wide as the line: a new line would not help, so print it.
        piece = t;
      } else {
        // A word longer than the line is cut hard at the line's end.
        piece = Left(t, W);
        rest = Mid(t, W + 1);
      }
    }
    if (w.supSegment == 1) {
      w.drawSuperscript(piece);
      // For a superscript, x advances here only by the width of the dropped blank.
      if (broken) w.x += w.cellWidth();
    } else {
      w.drawPlain(piece);
      // Plain pieces advance x by their characters, plus the blank removed at a break.
      w.x += (Len(piece) + (broken ? 1 : 0)) * w.cellWidth();
    }
    // After a break, the rest's first blank lies beyond the next pass's search start, so that pass
    // takes the no-room branch and begins a new line.
    t = rest;
  }
}

void PrintRich(RichWindow& w, std::string text) {
  // Tildes stand for double quotes.
  text = Replace(text, "~", "\"");
  // The first call from outside runs OuterPrint; calls made while it is busy run InnerPrint.
  if (w.busy != 1)
    OuterPrint(w, text);
  else
    InnerPrint(w, text);
}

RichWindow& LessonWindow() {
  // Binds the lesson panel's globals and routines once. It wraps at gLessonWrapWidth while
  // gLessonWrapOverride is 1, and at gScreenColumns otherwise.
  static RichWindow w{gLessonRichBusy,
                      gLessonGlueNext,
                      gLessonGlueSegment,
                      gLessonSupSegment,
                      gInline,
                      gLessonX,
                      gLessonY,
                      [] { return gLessonWrapOverride == 1 ? static_cast<int>(gLessonWrapWidth) : gScreenColumns; },
                      [] {
                        UpdateCellPos();
                        return gLessonCol;
                      },
                      [] {
                        // A new line returns x to the margin and moves y down one cell height.
                        gLessonX = gLessonMarginX;
                        gLessonY += gCellHeight;
                      },
                      [](const std::string& s) { DrawString(s); },
                      [](const std::string& s) { PrintSuperscript(s, 14); },
                      [] { return gCellWidth; },
                      [] { return gLessonMarginX; },
                      [] { return gLessonTextColor; },
                      []() -> platform::Surface& { return Lesson(); }};
  return w;
}

RichWindow& ExpWindow() {
  static RichWindow w{gExpRichBusy,
                      gExpGlueNext,
                      gExpGlueSegment,
                      gExpSupSegment,
                      gExpInline,
                      gExpX,
                      gExpY,
                      [] { return gWrapWidth; },
                      [] {
                        ExpUpdateCellPos();
                        return gExpCol;
                      },
                      [] {
                        gExpX = gExpMarginX;
                        gExpY += gExpLineHeight;
                      },
                      [](const std::string& s) { ExpDrawString(s); },
                      [](const std::string& s) { ExpPrintSuperscript(s, 14); },
                      [] { return gExpCharWidth; },
                      [] { return gExpMarginX; },
                      [] { return gExpTextColor; },
                      []() -> platform::Surface& { return Page(); }};
  return w;
}

}  // namespace

void PrintRichText(std::string text) { PrintRich(LessonWindow(), std::move(text)); }

void PrintRichTextInline(std::string text) { PrintRichInline(LessonWindow(), text); }

void PrintRichTextWidth(std::string text, int width) {
  // The override holds for this call only and is set to 0 afterwards, whatever it was before.
  gLessonWrapOverride = 1;
  gLessonWrapWidth = static_cast<float>(width);
  PrintRichText(std::move(text));
  gLessonWrapOverride = 0;
}

void PrintRichTextNarrow(std::string text) { PrintRichTextWidth(std::move(text), 38); }

void ExpPrintRichText(std::string text) { PrintRich(ExpWindow(), std::move(text)); }

void ExpPrintRichTextInline(std::string text) { PrintRichInline(ExpWindow(), text); }

// Prints without the rich printer, handling each text line on its own. Lines break at the last
// blank within the wrap width; each new line starts at x 8, 25 pixels lower.
void ExpPrintParagraph(const std::string& text) {
  std::string t = RTrim(text);
  if (InStr(t, "\r") > 0) {
    for (const auto& line : SplitAtReturns(t)) ExpPrintParagraph(line);
    return;
  }
  const int width = gWrapWidth < 1 ? 1 : gWrapWidth;
  while (Len(t) > width) {
    int found = 0;
    for (int i = width; i >= 1; --i)
      if (t[static_cast<size_t>(i - 1)] == ' ') {
        found = i;
        break;
      }
    if (found == 0) {
      // A word wider than the page is cut hard at the wrap width.
      ExpDrawString(Left(t, width));
      t = Mid(t, width + 1);
    } else {
      ExpDrawString(RTrim(Left(t, found - 1)));
      // Mid from found keeps the blank; LTrim then drops it and any blanks after it.
      t = LTrim(Mid(t, found));
    }
    gExpX = 8;
    gExpY += 25;
  }
  ExpDrawString(t);
  gExpX = 8;
  gExpY += 25;
}

std::vector<std::string> SplitLinesAtReturns(const std::vector<std::string>& lines, int n) {
  std::vector<std::string> split;
  auto store = [&split](const std::string& s) {
    // At most 20 lines; further lines are left out.
    if (split.size() < 20) split.push_back(s);
  };
  // lines is read 1-based: item 0 is skipped and at most n items are taken.
  for (int k = 1; k <= n && k < static_cast<int>(lines.size()); ++k) {
    std::string s = lines[static_cast<size_t>(k)];
    for (;;) {
      const int cr = InStr(s, "\r");
      if (cr == 0) {
        store(s);
        break;
      }
      // A return as the last character yields the text before it, then a line holding one blank.
      if (cr == Len(s)) {
        store(Left(s, cr - 1));
        store(" ");
        break;
      }
      store(Left(s, cr - 1));
      s = Mid(s, cr + 1);
    }
  }
  return split;
}

std::string ExpandExponentCodes(std::string s) {
  std::vector<std::pair<int, std::string>> table;
  // Codes 143 to 152 become the digits 0 to 9 in caret pairs; the other codes map to single
  // exponent characters.
  for (int d = 0; d <= 9; ++d) table.emplace_back(143 + d, "^" + std::to_string(d) + "^");
  table.insert(
      table.end(),
      {{153, "^m^"}, {154, "^n^"}, {155, "^p^"}, {156, "^.^"}, {157, "^+^"}, {130, "^-^"}, {179, "^(^"}, {180, "^)^"}});
  for (const auto& [code, run] : table) s = Replace(s, Chr(code), run);
  // Removing "^^" merges neighbouring runs: codes 145 and 146 give "^2^^3^", then "^23^".
  return Replace(s, "^^", "");
}

}  // namespace display
