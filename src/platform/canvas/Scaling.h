#pragma once
// The scale a picture box draws in: twips, pixels, or a user scale set by two corners, read
// against the box's inner size in logical pixels, which the canvas keeps in step with its image.

namespace platform {

class Canvas;

enum class ScaleMode { User = 0, Twips = 1, Pixels = 3 };

class Scaling {
 public:
  void SetScaleMode(ScaleMode mode);
  ScaleMode GetScaleMode() const { return mode_; }
  // A user scale: (x1, y1) is the top-left corner, (x2, y2) the bottom-right; y may run upward.
  void Scale(double x1, double y1, double x2, double y2);
  double ScaleWidth() const;
  double ScaleHeight() const;
  double ToPxX(double x) const;
  double ToPxY(double y) const;
  double FromPxX(double px) const;
  double FromPxY(double py) const;
  // Units of this box's scale per pixel: how children of the box are placed.
  double UnitsPerPixel() const;

 private:
  friend class Canvas;
  ScaleMode mode_ = ScaleMode::Pixels;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;  // user scale
  int widthPx_ = 0, heightPx_ = 0;
};

}  // namespace platform
