#pragma once
// Controls placed on forms as the original platform placed them: position and size in twips (or
// a picture box's units), classic fonts and colours on plain widgets.
#include "platform/canvas/Colours.h"
#include "platform/canvas/Fonts.h"
#include "platform/canvas/Units.h"

#include <string>

class QWidget;

namespace platform {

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

// The frame the classic window manager drew around a form's client area, in pixels.
inline constexpr int kClassicFrameWidthPx = 8;
inline constexpr int kClassicFrameHeightPx = 30;

// A container that places its children in units of its own, inside a border of its own (a picture
// box); any other container places them in twips from its edge.
class PlacesChildren {
 public:
  virtual double ChildUnitsPerPixel() const = 0;
  virtual int ChildBorderPx() const = 0;

 protected:
  ~PlacesChildren() = default;
};

}  // namespace platform
