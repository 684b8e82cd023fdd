// The scale of a picture box: twips, pixels or a user scale, against the box's size in pixels.
#include "platform/canvas/Scaling.h"

#include "platform/canvas/Units.h"

#include <cmath>

namespace platform {

// Leaving the user scale resets its origin to 0, 0 but keeps its width and height, so a later
// SetScaleMode(User) reads the old extent from a zero origin.
void Scaling::SetScaleMode(ScaleMode mode) {
  mode_ = mode;
  if (mode != ScaleMode::User) {
    left_ = 0;
    top_ = 0;
  }
}

// A negative extent flips an axis: Scale(0, 10, 100, 0) gives height -10, so ToPxY(10) is 0 and
// ToPxY(0) is the box's full height.
void Scaling::Scale(double x1, double y1, double x2, double y2) {
  mode_ = ScaleMode::User;
  left_ = x1;
  top_ = y1;
  width_ = x2 - x1;
  height_ = y2 - y1;
}

// A box 100 px wide reads as 1500 twips; the user scale returns its stored width, which may be
// negative.
double Scaling::ScaleWidth() const {
  switch (mode_) {
    case ScaleMode::Twips: return widthPx_ * static_cast<double>(TwipsPerPixelX);
    case ScaleMode::Pixels: return widthPx_;
    default: return width_;
  }
}

double Scaling::ScaleHeight() const {
  switch (mode_) {
    case ScaleMode::Twips: return heightPx_ * static_cast<double>(TwipsPerPixelY);
    case ScaleMode::Pixels: return heightPx_;
    default: return height_;
  }
}

// With left 0, width 200 on a 400 px box, x = 50 maps to 100 px; a zero user width yields 0
// instead of dividing.
double Scaling::ToPxX(double x) const {
  switch (mode_) {
    case ScaleMode::Twips: return x / TwipsPerPixelX;
    case ScaleMode::Pixels: return x;
    default: return width_ == 0 ? 0 : (x - left_) * widthPx_ / width_;
  }
}

double Scaling::ToPxY(double y) const {
  switch (mode_) {
    case ScaleMode::Twips: return y / TwipsPerPixelY;
    case ScaleMode::Pixels: return y;
    default: return height_ == 0 ? 0 : (y - top_) * heightPx_ / height_;
  }
}

double Scaling::FromPxX(double px) const {
  switch (mode_) {
    case ScaleMode::Twips: return px * TwipsPerPixelX;
    case ScaleMode::Pixels: return px;
    default: return widthPx_ == 0 ? 0 : left_ + px * width_ / widthPx_;
  }
}

double Scaling::FromPxY(double py) const {
  switch (mode_) {
    case ScaleMode::Twips: return py * TwipsPerPixelY;
    case ScaleMode::Pixels: return py;
    default: return heightPx_ == 0 ? 0 : top_ + py * height_ / heightPx_;
  }
}

// Only the width's magnitude counts, so a flipped axis still gives a positive step; 1.0 before the
// box has a width.
double Scaling::UnitsPerPixel() const {
  switch (mode_) {
    case ScaleMode::Twips: return TwipsPerPixelX;
    case ScaleMode::Pixels: return 1.0;
    default: return widthPx_ == 0 ? 1.0 : std::fabs(width_) / widthPx_;
  }
}

}  // namespace platform
