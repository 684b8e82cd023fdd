#pragma once
// Mathematics as it is spoken: one reader that turns a line of drawn mathematics into the words a
// teacher would say: "3 over 7", "x squared", "negative 2", "square root of 5 x", "is less than or
// equal to". It reads symbol codes by the symbol table (platform/Symbols.h). The display engine
// writes its speech in the markup below; a picture box reads its rows through the reader.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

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
// A line of mathematics (markup, symbol codes, linear notation, prose around it) in words. Where the
// line is one row of a text, the rows before and after it tell how a word at either end goes on.
std::string SpokenMath(std::string_view line, std::string_view rowBefore = {}, std::string_view rowAfter = {});
// The rows of one text in words, each read with the rows before and after it. A row of
// mathematics alone that another follows ends with kRowSeparator, a pause between the items of a
// list (a column of numbers).
std::vector<std::string> SpokenRows(const std::vector<std::string>& rows);
constexpr char kRowSeparator = ',';

}  // namespace platform
