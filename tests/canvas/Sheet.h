#pragma once
// A canvas as the canvas's tests use it: w x h logical pixels on white, in pixel scale, shown at a
// device pixel ratio the test chooses and may change (a move to another screen).
#include "platform/Palette.h"
#include "platform/canvas/Canvas.h"

#include <QColor>
#include <string>

namespace canvastest {

class Sheet : public platform::Canvas {
 public:
  Sheet(int w, int h, double ratio = 1.0) : ratio_(ratio) {
    ResizeImage(w, h);
    SetBackColor(platform::kWhite);
  }
  // The box resized, as its widget is: what is drawn stays.
  void Resize(int w, int h) { ResizeImage(w, h); }
  // Shown at another ratio: what is drawn is drawn again at it.
  void ShowAt(double ratio) {
    ratio_ = ratio;
    MatchRatio(true);
  }
  // How many logical pixels of the rectangle (corners included) read as the colour.
  int Count(int x1, int y1, int x2, int y2, long bgr) const {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if ((Point(x, y) & 0xFFFFFF) == (platform::FromBgr(bgr).rgb() & 0xFFFFFF)) ++n;
    return n;
  }
  bool All(int x1, int y1, int x2, int y2, long bgr) const {
    return Count(x1, y1, x2, y2, bgr) == (x2 - x1 + 1) * (y2 - y1 + 1);
  }

 protected:
  double WantedRatio() const override { return ratio_; }

 private:
  double ratio_;
};

// The logical pixels where two canvases' probes differ, as "(x,y)" (empty when none does).
inline std::string ProbesDiffer(const platform::Canvas& a, const platform::Canvas& b) {
  std::string out;
  for (int y = 0; y < a.InnerHeightPx(); ++y)
    for (int x = 0; x < a.InnerWidthPx(); ++x)
      if (a.Point(x, y) != b.Point(x, y)) out += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
  return out;
}

}  // namespace canvastest
