// The symbol table: how each symbol is drawn and how it is read.
#include "platform/Symbols.h"

#include <array>

namespace platform {

namespace {

// clang-format off
constexpr Stroke kTriangle[] = {{1, 22, 8, 6}, {8, 6, 15, 22}, {15, 22, 1, 22}};
// BarredO takes the letter from its shape, so the one stroke here is only the bar across it, on
// row 15.
constexpr Stroke kThetaBar[] = {{4, 15, 12, 15}};
// Two strokes on the adjacent rows 10 and 11 make a bar two pixels thick; kPlus repeats the pair
// and adds two upright columns.
constexpr Stroke kMinus[] = {{5, 10, 13, 10}, {5, 11, 13, 11}};
// The two slanted strokes meet at (13, 11) to form the angle, and the third, on row 21, is the
// line beneath. kLessEqual mirrors this, meeting at (1, 11).
constexpr Stroke kGreaterEqual[] = {{1, 5, 13, 11}, {1, 17, 13, 11}, {1, 21, 13, 21}};
constexpr Stroke kLessEqual[] = {{1, 11, 13, 5}, {1, 11, 13, 17}, {1, 21, 13, 21}};
// Each stroke starts where the last one ended, so the three make one connected line whose end
// reaches row 0.
constexpr Stroke kRadical[] = {{1, 10, 4, 8}, {4, 8, 9, 22}, {9, 22, 15, 0}};
// Rows 14 to 16 make the bar. The two blocks of three short strokes, on rows 8 to 10 and 21 to 23,
// are the dots above and below it.
constexpr Stroke kDivide[] = {{2, 14, 14, 14}, {2, 15, 14, 15}, {2, 16, 14, 16}, {7, 8, 10, 8}, {7, 9, 10, 9},
                              {7, 10, 10, 10}, {7, 21, 10, 21}, {7, 22, 10, 22}, {7, 23, 10, 23}};
constexpr Stroke kCross[] = {{3, 11, 12, 19}, {3, 19, 12, 11}};
constexpr Stroke kPlus[] = {{5, 10, 13, 10}, {5, 11, 13, 11}, {8, 6, 8, 15}, {9, 6, 9, 15}};
constexpr Stroke kPlusMinus[] = {{1, 12, 13, 12}, {7, 5, 7, 21}, {1, 21, 13, 21}};
constexpr Stroke kAngle[] = {{1, 21, 12, 5}, {1, 21, 12, 21}};
constexpr Stroke kBar[] = {{7, 6, 7, 25}, {8, 6, 8, 25}, {9, 6, 9, 25}};
constexpr Stroke kNotEqual[] = {{12, 5, 2, 22}, {1, 11, 13, 11}, {1, 16, 13, 16}};
// Four stacked strokes, columns 5 to 9, fill a small block at mid-height.
constexpr Stroke kDot[] = {{5, 14, 9, 14}, {5, 15, 9, 15}, {5, 16, 9, 16}, {5, 17, 9, 17}};
// Rows 8 to 10 form the top bar, columns 3 to 5 and 10 to 12 the two legs, and the two blocks on
// rows 20 to 22 the feet.
constexpr Stroke kPi[] = {{1, 8, 15, 8}, {1, 9, 15, 9}, {1, 10, 15, 10}, {3, 10, 3, 22}, {4, 10, 4, 22},
                          {5, 10, 5, 22}, {10, 10, 10, 22}, {11, 10, 11, 22}, {12, 10, 12, 22}, {2, 20, 7, 20},
                          {2, 21, 7, 21}, {2, 22, 7, 22}, {9, 20, 14, 20}, {9, 21, 14, 21}, {9, 22, 14, 22}};
// FilledBox uses only the first stroke's corners, so this stroke stands for the rectangle from (4,
// 12) to (11, 19), not for a line.
constexpr Stroke kSquare[] = {{4, 12, 11, 19}};

using S = SymbolShape;
using R = SymbolRole;
// Each row sets exactly one of sign and words and leaves the other null. Shapes drawn without
// strokes pass an empty span. Each code appears only once, while several codes share the words
// "times".
constexpr std::array kSymbols = {
    // The figures of the engine's own codes.
    Symbol{127, S::Lines,      2, kTriangle,     nullptr, "triangle",                    R::Prefix},
    Symbol{129, S::BarredO,    3, kThetaBar,     nullptr, "theta",                       R::Operand},
    Symbol{130, S::Lines,      1, kMinus,        "-",     nullptr,                       R::Operator},
    Symbol{131, S::Lines,      3, kGreaterEqual, nullptr, "is greater than or equal to", R::Relation},
    Symbol{132, S::Lines,      3, kLessEqual,    nullptr, "is less than or equal to",    R::Relation},
    Symbol{133, S::Lines,      3, kRadical,      nullptr, "square root of",              R::Prefix},
    Symbol{134, S::Lines,      1, kDivide,       nullptr, "divided by",                  R::Operator},
    Symbol{141, S::Lines,      3, kCross,        nullptr, "times",                       R::Operator},
    Symbol{157, S::Lines,      1, kPlus,         "+",     nullptr,                       R::Operator},
    Symbol{191, S::Lines,      3, kPlusMinus,    nullptr, "plus or minus",               R::Operator},
    Symbol{216, S::RaisedO,    1, {},            nullptr, "degrees",                     R::Operand},
    Symbol{217, S::Lines,      3, kAngle,        nullptr, "angle",                       R::Prefix},
    Symbol{219, S::Lines,      1, kBar,          "|",     nullptr,                       R::Operator},
    Symbol{221, S::Lines,      3, kNotEqual,     nullptr, "is not equal to",             R::Relation},
    Symbol{248, S::Lines,      1, kDot,          nullptr, "times",                       R::Operator},
    Symbol{249, S::Pi,         1, kPi,           nullptr, "pi",                          R::Operand},
    Symbol{253, S::FilledBox,  1, kSquare,       nullptr, "square",                      R::Prefix},
    Symbol{255, S::Blank,      1, {},            " ",     nullptr,                       R::Operator},
    // Characters of the code page the font draws, which read ambiguously letter by letter.
    Symbol{0xB0, S::FontLetter, 1, {},           nullptr, "degrees",                     R::Operand},
    Symbol{0xB1, S::FontLetter, 1, {},           nullptr, "plus or minus",               R::Operator},
    Symbol{0xB2, S::FontLetter, 1, {},           "^2",    nullptr,                       R::Operand},
    Symbol{0xB3, S::FontLetter, 1, {},           "^3",    nullptr,                       R::Operand},
    Symbol{0xB7, S::FontLetter, 1, {},           nullptr, "times",                       R::Operator},
    Symbol{0xBC, S::FontLetter, 1, {},           " 1/4",  nullptr,                       R::Operand},
    Symbol{0xBD, S::FontLetter, 1, {},           " 1/2",  nullptr,                       R::Operand},
    Symbol{0xBE, S::FontLetter, 1, {},           " 3/4",  nullptr,                       R::Operand},
    Symbol{0xD7, S::FontLetter, 1, {},           nullptr, "times",                       R::Operator},
    Symbol{0xF7, S::FontLetter, 1, {},           nullptr, "divided by",                  R::Operator},
};
// clang-format on

}  // namespace

// A linear scan of the 28 rows; a code that is not listed, negative ones included, gives null.
const Symbol* FindSymbol(int code) {
  for (const Symbol& s : kSymbols)
    if (s.code == code) return &s;
  return nullptr;
}

// False both for unlisted codes and for FontLetter rows, which the font draws. A Blank row counts
// as drawn even though it leaves its cell empty.
bool IsDrawnSymbol(int code) {
  const Symbol* s = FindSymbol(code);
  return s != nullptr && s->shape != SymbolShape::FontLetter;
}

}  // namespace platform
