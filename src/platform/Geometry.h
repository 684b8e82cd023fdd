#pragma once
// Colours, twips and fonts as the original platform knew them.
#include <string>

class QColor;
class QFont;
class QWidget;

namespace platform {

// Form layout values are twips, 15 to a pixel on this program's fixed 96-dpi grid.
inline constexpr int TwipsPerPixel = 15;
inline constexpr int TwipsPerPixelX = TwipsPerPixel;
inline constexpr int TwipsPerPixelY = TwipsPerPixel;

// Colours are 24-bit longs written &HBBGGRR, named in Palette.h.
QColor FromBgr(long bgr);
long ToBgr(const QColor& c);
// The 16-colour palette (QBColor): 11 is kCyan, 15 kWhite.
long QBColor(int n);

// The size in whole pixels that a point size gets at 96 dpi (20 pt -> 27 px).
int PointsToPixels(double points);
// The point size that reads back after setting points (20 -> 20.25).
double SnapPoints(double points);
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
// Gives a plain widget (label, button) a classic font.
void ApplyFont(QWidget* w, const std::string& classicName, double points, bool bold, bool italic = false);
void ApplyColors(QWidget* w, long backColor, long foreColor);

// Position and size of a control in its container's units: twips on a form, pixels inside a
// picture box working in pixels.
struct Bounds {
  double left = 0, top = 0, width = 0, height = 0;
};
void SetBounds(QWidget* w, const Bounds& b);
Bounds GetBounds(const QWidget* w);
// Units of the container per pixel (15 for a form, 1 for a pixel-scaled picture box).
double ContainerUnitsPerPixel(const QWidget* w);

}  // namespace platform
