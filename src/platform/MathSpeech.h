#pragma once
// Mathematics as it is drawn and as it is spoken. One table of the symbols the code page carries
// (code, the figure it is drawn as, how it is read) and one reader that turns a line of drawn
// mathematics into the words a teacher would say: "3 over 7", "x squared", "negative 2",
// "square root of 5 x", "is less than or equal to". The display engine draws from the table and
// writes its speech in the markup below; a picture box reads its rows through the reader.
#include <span>
#include <string>
#include <string_view>

namespace platform {

// ---- The symbols ---------------------------------------------------------------------------------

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

// ---- The speech markup -----------------------------------------------------------------------------
// What a routine that knows the structure it draws says beside it: exponents, fractions and
// roots wrapped in control bytes that never stand in drawn text. Plain text between them is read
// as linear notation (a caret raises what follows, "/" is a fraction bar, "|x|" an absolute value).
std::string ExponentMarkup(const std::string& exponent);
std::string FractionMarkup(const std::string& numerator, const std::string& denominator);
std::string RootMarkup(const std::string& radicand);
constexpr char kExponentOpen = '\x01', kExponentClose = '\x02';
constexpr char kFractionOpen = '\x03', kFractionOver = '\x04', kFractionClose = '\x05';
constexpr char kRootOpen = '\x06', kRootClose = '\x07';
// Between pieces drawn apart on one row (the labels along a number line): read as a blank, and
// what follows it begins an expression of its own, so "-16", "-8" apart are both negative.
constexpr char kApart = '\x1F';

// ---- The reader ------------------------------------------------------------------------------------
// A line of mathematics (markup, symbol codes, linear notation, prose around it) in words.
std::string SpokenMath(std::string_view line);
// An exponent in words: "squared", "cubed", "to the power n plus 1", "to the power negative 2".
std::string SpokenExponent(std::string_view exponent);

}  // namespace platform
