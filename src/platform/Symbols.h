#pragma once
// The symbols the code page carries: for each code, the figure it is drawn as (strokes and pen in
// its cell) and how it is read. The display engine draws from this table (display/Glyphs) and the
// reader speaks from it (platform/MathSpeech); mend how a symbol looks or reads here.
#include <span>

namespace platform {

// How a symbol is drawn in its 16 x 25 cell.
enum class SymbolShape {
  Lines,       // straight strokes in the fore colour
  BarredO,     // the letter O with strokes across it
  RaisedO,     // a small O raised above the line
  Pi,          // strokes in an answer box, a copy from the glyph sheet elsewhere
  FilledBox,   // one filled rectangle, the first stroke's corners
  Blank,       // nothing: the cell stays empty
  FontLetter,  // an ordinary character of the font
};

// What a symbol is in a line of mathematics: something counted (pi), a sign between two of those
// (times), or a word before one (angle).
enum class SymbolRole { Operand, Operator, Relation, Prefix };

struct Stroke {
  int x1, y1, x2, y2;
};

struct Symbol {
  int code;
  SymbolShape shape;
  int pen;
  std::span<const Stroke> strokes;
  // The sign it stands for in linear notation ("-", "|"), or null when it is read as words.
  const char* sign;
  const char* words;
  SymbolRole role;
};

// The symbol of a code, or null for an ordinary character.
const Symbol* FindSymbol(int code);
// True for the codes drawn as figures rather than as letters of the font.
bool IsDrawnSymbol(int code);

}  // namespace platform
