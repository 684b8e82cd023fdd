#pragma once
// Twips and point sizes as the original platform knew them.
#include <cmath>

namespace platform {

// Form layout values are twips, 15 to a pixel on this program's fixed 96-dpi grid.
inline constexpr int TwipsPerPixel = 15;
inline constexpr int TwipsPerPixelX = TwipsPerPixel;
inline constexpr int TwipsPerPixelY = TwipsPerPixel;

// The size in whole pixels that a point size gets at 96 dpi (20 pt -> 27 px).
inline int PointsToPixels(double points) { return static_cast<int>(std::nearbyint(points * 96.0 / 72.0)); }
// The point size that reads back after setting points (20 -> 20.25).
inline double SnapPoints(double points) { return PointsToPixels(points) * 0.75; }

}  // namespace platform
