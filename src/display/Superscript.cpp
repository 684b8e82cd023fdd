// Exponent characters: printed one per cell at a smaller size, shifted by a fraction of a cell.
#include "display/Engine.h"
#include "display/Internal.h"
#include "display/Surfaces.h"
#include "platform/Program.h"
#include "platform/Text.h"

namespace display {

namespace {

// The cell an exponent character goes to, relative to the cursor cell (r, c).
void ShiftedCell(char ch, int size, double r, double c, double& row, double& col) {
  const double b = ch == 'p' ? 0.2 : 0.0;
  row = r;
  col = c;
  switch (size) {
    case 10:
      if (ch == '.')
        row = r - 0.1, col = c + 0.05;
      else
        row = r + 0.05, col = c + 0.05 + b;
      break;
    case 12: row = r - 0.3, col = c + b; break;
    case 14:
      if (ch == '.')
        row = r - 0.1, col = c + 0.05;
      else
        col = c + b;
      break;
    case 15: row = r - 0.1, col = c + b; break;
    default: break;
  }
}

// Shared by the lesson panel and the explanation page.
// Each character is read as part of an exponent, at the place it stands in its line, up to the cell
// after it where the line goes on.
template <class Update, class SetPos, class SetSize, class Print, class Restore, class Cursor>
void Superscript(const std::string& text, int size, Update update, SetPos setPos, SetSize setSize, Print print,
                 Restore restore, platform::Surface& box, Cursor cursor) {
  if (size < 10 || size > 15) platform::EndProgram(false);
  if (text.empty()) return;
  double R, C;
  update(R, C);
  for (size_t k = 1; k <= text.size(); ++k) {
    const char ch = text[k - 1];
    double r, c;
    update(r, c);
    int x, y;
    cursor(x, y);
    {
      HeldSpeech held(box);
      if (size != 11 && size != 13) {
        setSize(size);
        double row, col;
        ShiftedCell(ch, size, r, c, row, col);
        setPos(row, col);
      }
      print(std::string(1, ch));
      restore();
      setPos(R, C + static_cast<double>(k));
    }
    int end, endY;
    cursor(end, endY);
    box.SayExponent(x, y, end, std::string(1, ch));
  }
}

}  // namespace

void PrintSuperscript(const std::string& text, int size) {
  Superscript(
      text, size,
      [](double& r, double& c) {
        UpdateCellPos();
        r = gLessonRow;
        c = gLessonCol;
      },
      [](double r, double c) { SetTextPos(r, c); }, [](int s) { SetFontSize(s); },
      [](const std::string& s) { PrintText(s); }, [] { RestoreFontSize(); }, Lesson(),
      [](int& x, int& y) {
        x = gLessonX;
        y = gLessonY;
      });
}

void ExpPrintSuperscript(const std::string& text, int size) {
  Superscript(
      text, size,
      [](double& r, double& c) {
        ExpUpdateCellPos();
        r = gExpRow;
        c = gExpCol;
      },
      [](double r, double c) { ExpSetTextPos(r, c); }, [](int s) { ExpSetFontSize(s); },
      [](const std::string& s) { ExpPrintText(s); }, [] { ExpRestoreFontSize(); }, Page(),
      [](int& x, int& y) {
        x = gExpX;
        y = gExpY;
      });
}

void RequireCaretPairs(const std::string& text, const char* routine) {
  if (CountChar(text, "^") % 2 == 0) return;
  platform::MsgBox(std::string("An incorrect number of ^ characters appears in the string \r\nsupplied to SUB ") +
                   routine);
  platform::EndProgram(true);
}

void ExpvqPrintExponentExpression(std::string text, int size) {
  RequireCaretPairs(text, "ExpvqPrintExponentExpression");
  ForEachExponentChar(
      text, [size](const std::string& ch) { ExpPrintSuperscript(ch, size); },
      [](const std::string& ch) { ExpPrintText(ch); });
}

}  // namespace display
