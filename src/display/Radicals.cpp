// Radicals (a radicand between backticks under a drawn radical sign) and shadowed headings.
#include "display/Engine.h"
#include "display/Internal.h"
#include "display/Surfaces.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/Program.h"
#include "platform/Text.h"

namespace display {

using platform::Chr;
using platform::Len;
using platform::PixelRound;
using platform::Surface;

namespace {

// The text before an opening backtick and the radicand inside that pair; text after the last pair
// has an empty radicand.
struct RadicalPart {
  std::string outside;
  std::string radicand;
};

// Cuts a text at its backtick pairs; an odd number of backticks ends the program.
std::vector<RadicalPart> CutRadicals(const std::string& text) {
  // Once the count is even, every opening backtick has a closing one, so close is never npos.
  // "a`b`c" cuts into {"a", "b"} and {"c", ""}.
  if (CountChar(text, "`") % 2 != 0) platform::EndProgram(false);
  std::vector<RadicalPart> parts;
  size_t p = 0;
  for (;;) {
    const size_t open = text.find('`', p);
    if (open == std::string::npos) break;
    const size_t close = text.find('`', open + 1);
    parts.push_back({text.substr(p, open - p), text.substr(open + 1, close - open - 1)});
    p = close + 1;
  }
  if (p < text.size()) parts.push_back({text.substr(p), std::string()});
  return parts;
}

// Each radical is read as "square root of" its radicand, where its sign stands.
template <class PrintPart, class Cell, class Sign, class SetPos, class Cursor>
void PrintRadicals(const std::string& text, double offset, PrintPart printPart, Cell cell, Sign sign, SetPos setPos,
                   Surface& box, Cursor cursor) {
  // For a radicand, the routine records the cell and the pixel cursor and draws the sign offset
  // columns left of the cell, L + offset long. It prints the radicand one column right of the
  // cell, then says its root speech over the pixels it spanned.
  for (const auto& part : CutRadicals(text)) {
    if (!part.outside.empty()) printPart(part.outside);
    if (!part.radicand.empty()) {
      double r, c;
      cell(r, c);
      int x0, y0, x1, y1;
      cursor(x0, y0);
      {
        HeldSpeech held(box);
        // Carets are not drawn, so the bar's length counts only the radicand's visible characters.
        const double L = Len(RemoveChars(part.radicand, "^"));
        sign(r, c - offset, L + offset);
        setPos(r, c + 1);
        printPart(part.radicand);
      }
      cursor(x1, y1);
      box.Say(x0, y0, x1, " " + RootSpeech(part.radicand) + " ");
    }
  }
}

struct HeadingSizes {
  double full, exponent, point;
};

// Size 24 gives an exponent size of nearbyint(15.84) = 16 and a decimal-point size of
// nearbyint(19.2) = 19.
HeadingSizes SizesFor(double size) { return {size, std::nearbyint(size * 0.66), std::nearbyint(size * 0.8)}; }

void SetHeadingFont(Surface& s, const std::string& fontName, bool bold, bool italic, double size) {
  s.SetFontName(fontName.empty() ? "Times New Roman" : fontName);
  s.SetFontBold(bold);
  s.SetFontItalic(italic);
  s.SetFontSize(size);
}

// Draws the heading and its shadow copies at (x, y); exponent runs stand raised at the smaller size.
void DrawHeading(Surface& s, const std::string& text, int x, int y, const HeadingSizes& sizes, long color,
                 long shadowColor, int depth) {
  const bool carets = text.find('^') != std::string::npos;
  // Copy i lands i pixels left of and below (x, y). Copies 0..depth-1 use shadowColor and the
  // last, drawn on top, uses color, so depth 0 draws a single copy in color at (x, y).
  for (int i = 0; i <= depth; ++i) {
    s.SetForeColor(i < depth ? shadowColor : color);
    if (!carets) {
      s.TextOutPx(x - i, y + i, text);
      continue;
    }
    double cx = x - i;
    bool exponent = false;
    for (char ch : text) {
      if (ch == '^') {
        exponent = !exponent;
        continue;
      }
      // Inside an exponent, a point takes the point size and other characters the exponent size.
      // cx is rounded after each character, so the next one starts on a whole pixel.
      s.SetFontSize(!exponent ? sizes.full : (ch == '.' ? sizes.point : sizes.exponent));
      const std::string one(1, ch);
      s.TextOutPx(PixelRound(cx), y + i, one);
      cx = PixelRound(cx + s.TextWidthPx(one));
    }
  }
}

int CentredX(Surface& s, const std::string& text, const HeadingSizes& sizes) {
  // With carets, the width is measured on the caret-free text at full size, and one cell width is
  // added to the centred position.
  if (text.find('^') == std::string::npos) return PixelRound((s.InnerWidthPx() - s.TextWidthPx(text)) / 2.0);
  s.SetFontSize(sizes.full);
  return PixelRound((s.InnerWidthPx() - s.TextWidthPx(RemoveChars(text, "^"))) / 2.0) + gCellWidth;
}

}  // namespace

// Prints character 133 at the cell, then draws a bar 3 thick in the lesson text colour, 0.6 rows
// up and from 0.9 columns right of col to col + length.
void DrawRadicalSign(double row, double col, double length) {
  SetTextPos(row, col);
  PrintLine(Chr(133));
  DrawBar(row - 0.6, col + 0.9, col + length, 3, gLessonTextColor);
}

void ExpDrawRadicalSign(double row, double col, double width) {
  ExpSetTextPos(row, col);
  ExpPrintLine(Chr(133));
  ExpDrawBar(row - 0.6, col + 0.9, col + width, platform::kBlack, 3);
}

// Text without backticks goes straight to the inline rich printer. Otherwise PrintRadicals gets
// the lesson panel's printer, cell position, sign, text position and pixel cursor.
void PrintRadicalExpression(std::string text, double offset) {
  if (text.find('`') == std::string::npos) {
    PrintRichTextInline(text);
    return;
  }
  PrintRadicals(
      text, offset, [](const std::string& s) { PrintRichTextInline(s); },
      [](double& r, double& c) {
        UpdateCellPos();
        r = gLessonRow;
        c = gLessonCol;
      },
      [](double r, double c, double len) { DrawRadicalSign(r, c, len); }, [](double r, double c) { SetTextPos(r, c); },
      Lesson(), [](int& x, int& y) { x = gLessonX, y = gLessonY; });
}

void ExpPrintRadicalExpression(std::string text, double offset) {
  if (text.find('`') == std::string::npos) {
    ExpvqPrintExponentExpression(text, 14);
    return;
  }
  PrintRadicals(
      text, offset, [](const std::string& s) { ExpvqPrintExponentExpression(s, 14); },
      [](double& r, double& c) {
        ExpUpdateCellPos();
        r = gExpRow;
        c = gExpCol;
      },
      [](double r, double c, double len) { ExpDrawRadicalSign(r, c, len); },
      [](double r, double c) { ExpSetTextPos(r, c); }, Page(), [](int& x, int& y) { x = gExpX, y = gExpY; });
}

void PrintShadowText(int /*target*/, const std::string& text, double row, double col, const std::string& fontName,
                     bool bold, bool italic, double size, long color, long shadowColor, int depth, long /*restore*/) {
  const HeadingSizes sizes = SizesFor(size);
  // col -1 asks for centring; any other col outside 1..40, or a depth outside 0..3, ends the
  // program.
  if (col != -1 && (col < 1 || col > 40)) platform::EndProgram(false);
  if (depth < 0 || depth > 3) platform::EndProgram(false);
  Surface& s = Lesson();
  SetHeadingFont(s, fontName, bold, italic, size);
  // Columns count from 1 and rows from 2, so col 1 on row 2 lands on the lesson margins; for col
  // -1 this x is replaced by the centred one.
  int x = PixelRound((col - 1) * gCellWidth + gLessonMarginX);
  const int y = PixelRound((row - 2) * gCellHeight + gLessonMarginY);
  if (col == -1) x = CentredX(s, text, sizes);
  {
    // The shadow copies are drawn, the heading is read once.
    HeldSpeech held(s);
    DrawHeading(s, text, x, y, sizes, color, shadowColor, depth);
  }
  // The whole heading, exponents included, is spoken at (x, y) over one pixel's width.
  s.Say(x, y, x + 1, SpeechMarkup(text));
  s.Refresh();
  // SetHeadingFont changed the panel's font, so the lesson font is put back.
  ResetLessonFont();
}

void ExpPrintShadowText(const std::string& text, double y, double x, const std::string& fontName, bool bold,
                        bool italic, double size, long color, long shadowColor, int depth, long /*restore*/) {
  const HeadingSizes sizes = SizesFor(size);
  // x is a pixel position; the callers pass 16, or -1 to centre.
  if (x != -1 && (x < 1 || x > 40)) platform::EndProgram(false);
  if (depth < 0 || depth > 3) platform::EndProgram(false);
  Surface& s = Page();
  SetHeadingFont(s, fontName, bold, italic, size);
  // Unlike PrintShadowText, x and y are pixels used directly, and the page's font is not reset
  // afterwards.
  const int px = x == -1 ? CentredX(s, text, sizes) : PixelRound(x);
  {
    HeldSpeech held(s);
    DrawHeading(s, text, px, PixelRound(y), sizes, color, shadowColor, depth);
  }
  s.Say(px, PixelRound(y), px + 1, SpeechMarkup(text));
  s.Refresh();
}

}  // namespace display
