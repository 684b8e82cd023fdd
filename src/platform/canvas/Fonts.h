#pragma once
// The classic fonts: a classic face name through one substitution table, drawn as the classic
// platform drew it.
#include <string>

class QFont;

namespace platform {

// The installed face that stands in for a classic face name.
std::string FaceFor(const std::string& classicName);
// A font as the classic platform drew it: whole-pixel size, no kerning, full hinting, aliased.
QFont MakeFont(const std::string& classicName, double points, bool bold, bool italic = false, bool underline = false,
               bool strikeout = false);
// How far the printable characters (codes 32 to 126) of a MakeFont font move the pen when drawn
// on a picture of the given device pixel ratio, in logical pixels: the least and the most.
struct CharacterAdvances {
  double narrowest = 0;
  double widest = 0;
};
CharacterAdvances MeasureCharacterAdvances(const std::string& classicName, double points, bool bold, double ratio);

}  // namespace platform
