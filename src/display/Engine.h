#pragma once
// The problem display engine: text screens, markup, symbols, notation, answer boxes, figures.
// Everything here draws on the controls of the loaded problem form frmVNK through
// platform::Surface. Rows and columns may be fractional; colours are &HBBGGRR longs.
#include "display/DisplayState.h"
#include "platform/Random.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class Surface;
}

namespace display {

// ---- Lesson panel: a 40-column text screen -------------------------------------------------
void SetTextPos(double row, double col);
void UpdateCellPos();
void PrintLine();
void PrintLine(const std::string& text);
void PrintText(const std::string& text);
void AdvanceLines();
void AdvanceLines(double n);
void SetLessonFont(const std::string& fontName, bool bold, double size);
void ResetLessonFont();
void SetLessonColor(long color);
void SetFontSize(double size);
void RestoreFontSize();

// ---- Explanation page and its heading box -------------------------------------------------
void ExpSetTextPos(double row, double col);
void ExpUpdateCellPos();
void ExpPrintLine();
void ExpPrintLine(const std::string& text);
// Clears a line of the page across its 40 columns, for a line written over in place: from the
// top of the tallest letters, which stand above the band a drawn string clears, down to that
// band's foot.
void ExpClearLine(double row);
void ExpPrintText(const std::string& text);
void ExpSetFontSize(double size);
void ExpRestoreFontSize();

// ---- Symbol glyphs and the segment renderers ----------------------------------------------
// True for the 18 codes drawn as figures on the lesson panel and the explanation page.
bool IsSymbolCode(int code);
void DrawString(const std::string& text);
void ExpDrawString(const std::string& text);
void DrawGalleryGlyph(int code, int x, int y, int style);
// Draws the figure of a symbol code in the 16 x 25 cell whose text origin is (x, y) of box, in
// its fore colour; pi is drawn with lines, as the answer boxes draw it.
void DrawSymbolFigure(platform::Surface& box, int code, int x, int y);
// Cuts a line into runs: (first, last) positions (1-based) and kind (0 plain, else the code).
struct TextRun {
  int first;
  int last;
  int kind;
};
std::vector<TextRun> CutIntoRuns(const std::string& text, bool (*isSymbol)(int));

// ---- Rich-text printer and markup ----------------------------------------------------------
void PrintRichText(std::string text);
void PrintRichTextInline(std::string text);
void PrintRichTextWidth(std::string text, int width);
void PrintRichTextNarrow(std::string text);
void ExpPrintRichText(std::string text);
void ExpPrintRichTextInline(std::string text);
void ExpPrintParagraph(const std::string& text);
// lines[1]..lines[n] (entry 0 unused) split at carriage returns, in order: at most 20 lines. A
// return that ends a line gives a last line of one blank.
std::vector<std::string> SplitLinesAtReturns(const std::vector<std::string>& lines, int n);
std::string ExpandExponentCodes(std::string s);

// ---- Numeric, string and form helpers ------------------------------------------------------
std::string NumToText(double x);
std::string NumToText(float x);
std::string NumToText(int x);
template <class T>
void SwapValues(T& a, T& b) {
  std::swap(a, b);
}
void SwapStrings(std::string& a, std::string& b);
int RandomInRange(double lo, double hi);
// a when the generator's next number is at least 0.5, else b.
template <class T>
T RandomOneOf(const T& a, const T& b) {
  return platform::Rnd() >= 0.5f ? a : b;
}
std::string FormatInField(const std::string& templ, const std::string& text);
int GreatestCommonDivisor(double a, double b);
void ReduceFraction(double& num, double& den);
std::string RemoveChars(std::string s, const std::string& charSet);
int CountChar(const std::string& s, const std::string& ch);
// items[1]..items[n] (entry 0 unused).
bool HasDuplicate(int n, const std::vector<std::string>& items);
double RoundTo3(double x);
double RoundTo4(double x);

// ---- Exponent runs and superscripts --------------------------------------------------------
void PrintSuperscript(const std::string& text, int size);
void ExpPrintSuperscript(const std::string& text, int size);
void ExpvqPrintExponentExpression(std::string text, int size);

// ---- Fractions and bars -------------------------------------------------------------------
void DrawFractionBar(double row, double col1, double col2, int thickness);
void DrawBar(double row, double col1, double col2, int thickness, long color);
void ExpDrawBar(double row, double col, double endCol, long color, double thickness);
void PrintFraction(const std::string& num, const std::string& den, std::optional<double> minWidth = std::nullopt,
                   std::optional<double> barOffset = std::nullopt);
void ExpPrintFraction(const std::string& num, const std::string& den, std::optional<double> minWidth = std::nullopt,
                      std::optional<double> rowOffset = std::nullopt);
// The numerator and the denominator of a fraction text (numerator, a bar line, denominator,
// joined by returns), trimmed; a text of fewer than 2 or more than 3 returns ends the program.
struct FractionParts {
  std::string numerator;
  std::string denominator;
};
FractionParts SplitFractionText(const std::string& text);

// ---- Radicals and shadowed headings --------------------------------------------------------
void DrawRadicalSign(double row, double col, double length);
void ExpDrawRadicalSign(double row, double col, double width);
void PrintRadicalExpression(std::string text, double offset = 0);
void ExpPrintRadicalExpression(std::string text, double offset = 0);
void PrintShadowText(int target, const std::string& text, double row, double col, const std::string& fontName,
                     bool bold, bool italic, double size, long color, long shadowColor, int depth, long restore);
void ExpPrintShadowText(const std::string& text, double y, double x, const std::string& fontName, bool bold,
                        bool italic, double size, long color, long shadowColor, int depth, long restore = 0);

// ---- Figures, graph boxes and stored pictures ----------------------------------------------
void PlaceGraph(double row, double col, double widthCols, double heightRows);
void PlaceGraph2D(int i, double row, double col, double widthCols, double heightRows);
void PlaceExpGraph(double row, double col, double widthCols, double heightRows);
void PlaceGalleryImage(int i, int galleryIndex, double row, double col, int borderStyle,
                       std::optional<double> coverFromPct = std::nullopt,
                       std::optional<long> coverColor = std::nullopt);
void ShowGalleryImage(int i);
void PrintOnGraph(double x, double y, const std::string& text);
// A letter at a corner of the graph box's figure, said with where it stands ("A at the top left").
void PrintCornerOnGraph(double x, double y, const std::string& letter);
// Says where a part of the graph box's figure stands, as it is drawn ("right angle at B").
void SayOnGraph(const std::string& words);
void PrintOnExpGraph(double x, double y, const std::string& text);
void PrintOnGraph2D(int i, double x, double y, const std::string& text);
void DrawCoordinatePlane(double x1, double y1, double x2, double y2, int axisLabels, int tickLabels);
void CopyFigureToExplanation(int source, double row, double col, int frame);

// ---- Answer boxes: layout, cursors and plain text ------------------------------------------
void picAnswerSetParameters(int layoutType, double row1, double col1, double col2, double col3, double widthCols,
                            double heightPx, double gapPx, std::optional<std::string> fontName = std::nullopt,
                            std::optional<double> fontSize = std::nullopt,
                            std::optional<double> yOffset = std::nullopt);
void ShowAnswerBoxes();
double RowOrColumnInTwips(const std::string& kind, double n);
void LocateAnswer(int i, int y, int x);
void LocateAnswerCell(int i, double row, double col);
void UpdateAnswerCell(int i);
void PrintAnswerText(int i, const std::string& text);
void PrintAnswerTextInline(int i, const std::string& text);
void SetAnswerFont(int i, const std::string& fontName, bool bold, double size);
void ResetAnswerFont(int i);

// ---- Answer-box notation -------------------------------------------------------------------
// True for the symbol codes drawn as figures in answer boxes (127 is an ordinary character).
bool IsAnswerSymbolCode(int code);
void DrawAnswerString(int i, const std::string& text);
void vqPrintExponentExpression(int i, std::string text, int size);
void PrintAnswerSuperscript(int i, const std::string& text, int size);
void SetAnswerFontSize(int i, double size);
void RestoreAnswerFontSize(int i);
void PrintAnswerFraction(int i, const std::string& num, const std::string& den,
                         std::optional<double> minWidth = std::nullopt);
void PrintAnswerFractionText(int i, const std::string& text, std::optional<double> minWidth = std::nullopt);
void DrawAnswerBar(int i, double row, double col1, double col2, int thickness);
void DrawAnswerRadicalSign(int i, double row, double col, double length);
void PrintAnswerRadicalExpression(int i, std::string text);

// ---- What a screen reader hears ------------------------------------------------------------
// Draws what draw() draws on box, read as linear, a line in linear notation ("(X" + Chr(141) +
// "Y)^(n+1)" is said "(X times Y) to the power n plus 1"), placed at (x, y) in the box's reading
// order: for notation a module lays out itself (a power whose exponents stand on the line above),
// whose meaning the pieces alone do not carry.
void DrawReadAs(platform::Surface& box, int x, int y, const std::string& linear, const std::function<void()>& draw);

}  // namespace display
